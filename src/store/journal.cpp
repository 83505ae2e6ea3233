#include "store/journal.h"

#include <fcntl.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <functional>
#include <string_view>

#include "platform/errors.h"
#include "store/store.h"

namespace store {
namespace {

using platform::DeviceError;
using platform::FileSystem;
using platform::RecordFile;

// The data files by their number in the journal, 1 to 3.
constexpr std::array<const char*, 3> DataFiles = {TitleFileName, ExtendedFileName,
                                                  PurchaseFileName};
constexpr std::string_view FrameMagic = "RCJ1";
constexpr std::size_t FrameHeader = 12;    // magic, payload length, checksum
constexpr std::size_t PayloadHeader = 17;  // file number, old length, offset
constexpr int RecordLimit = 32767;         // the highest record number a file is written at

void check(long status) {
  if (status < 0) throw DeviceError{platform::file_error_number(static_cast<int>(-status))};
}

std::uint32_t crc32(std::string_view bytes) {
  std::uint32_t crc = 0xFFFFFFFFu;
  for (unsigned char byte : bytes) {
    crc ^= byte;
    for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

void put_number(std::string& out, std::uint64_t value, int width) {
  for (int k = 0; k < width; ++k) out += static_cast<char>((value >> (8 * k)) & 0xFF);
}

std::uint64_t number_at(std::string_view bytes, std::size_t at, int width) {
  std::uint64_t value = 0;
  for (int k = width - 1; k >= 0; --k)
    value = (value << 8) | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(k)]);
  return value;
}

// One frame: the old bytes at `offset` of data file `number`, with the file's old length.
std::string frame(int number, off_t old_size, off_t offset, std::string_view bytes) {
  std::string payload;
  put_number(payload, static_cast<std::uint64_t>(number), 1);
  put_number(payload, static_cast<std::uint64_t>(static_cast<std::int64_t>(old_size)), 8);
  put_number(payload, static_cast<std::uint64_t>(offset), 8);
  payload += bytes;
  std::string out(FrameMagic);
  put_number(out, payload.size(), 4);
  put_number(out, crc32(payload), 4);
  return out + payload;
}

struct Frame {
  int number;
  off_t old_size;
  off_t offset;
  std::string_view bytes;
};

// The whole frames from the start of the journal; reading stops at the first that is cut off,
// fails its checksum or says what this program never writes.
std::vector<Frame> read_frames(std::string_view journal) {
  std::vector<Frame> frames;
  std::array<std::int64_t, 3> old_sizes{-2, -2, -2};
  for (std::size_t at = 0; journal.size() - at >= FrameHeader;) {
    if (journal.substr(at, 4) != FrameMagic) break;
    const std::uint64_t length = number_at(journal, at + 4, 4);
    if (length < PayloadHeader || length > journal.size() - at - FrameHeader) break;
    std::string_view payload = journal.substr(at + FrameHeader, length);
    if (crc32(payload) != number_at(journal, at + 8, 4)) break;
    const int number = static_cast<int>(number_at(payload, 0, 1));
    const auto old_size = static_cast<std::int64_t>(number_at(payload, 1, 8));
    const std::uint64_t offset = number_at(payload, 9, 8);
    std::string_view bytes = payload.substr(PayloadHeader);
    if (number < 1 || number > 3 || old_size < -1) break;
    auto& known = old_sizes[static_cast<std::size_t>(number - 1)];
    if (known != -2 && known != old_size) break;
    if (!bytes.empty() && (old_size < 0 || offset > static_cast<std::uint64_t>(old_size) ||
                           bytes.size() > static_cast<std::uint64_t>(old_size) - offset))
      break;
    known = old_size;
    frames.push_back({number, static_cast<off_t>(old_size), static_cast<off_t>(offset), bytes});
    at += FrameHeader + length;
  }
  return frames;
}

std::string read_whole(FileSystem& files, const std::string& path) {
  int fd = files.open(path, O_RDONLY | O_CLOEXEC, 0);
  check(fd);
  off_t size = files.size(fd);
  std::string bytes(static_cast<std::size_t>(std::max<off_t>(size, 0)), '\0');
  long status = size < 0 ? size : 0;
  for (std::size_t done = 0; status == 0 && done < bytes.size();) {
    ssize_t got =
        files.pread(fd, bytes.data() + done, bytes.size() - done, static_cast<off_t>(done));
    if (got == -EINTR) continue;
    if (got < 0) status = got;
    if (got <= 0) {
      bytes.resize(done);
      break;
    }
    done += static_cast<std::size_t>(got);
  }
  files.close(fd);
  check(status);
  return bytes;
}

void write_all(FileSystem& files, int fd, std::string_view bytes, off_t offset) {
  for (std::size_t done = 0; done < bytes.size();) {
    ssize_t put = files.pwrite(fd, bytes.data() + done, bytes.size() - done,
                               offset + static_cast<off_t>(done));
    if (put == -EINTR) continue;
    check(put == 0 ? -ENOSPC : put);
    done += static_cast<std::size_t>(put);
  }
}

// A name made or removed in a directory is durable only once the directory is flushed. Some
// file systems can neither open nor flush a directory; they keep their names by other means.
void sync_directory(FileSystem& files, const std::string& directory) {
  int fd = files.open(directory.empty() ? "." : directory, O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
  if (fd < 0) return;
  int status = files.fsync(fd);
  files.close(fd);
  if (status != -EINVAL) check(status);
}

// Each data file of the frames back as the transaction found it.
void put_back(FileSystem& files, const std::string& directory, const std::vector<Frame>& frames) {
  for (int number = 1; number <= 3; ++number) {
    auto first = std::find_if(frames.begin(), frames.end(),
                              [&](const Frame& f) { return f.number == number; });
    if (first == frames.end()) continue;
    const std::string path =
        RecordFile::resolve(files, directory, DataFiles[static_cast<std::size_t>(number - 1)]);
    if (first->old_size < 0) {
      if (files.is_regular_file(path)) check(files.unlink(path));
      continue;
    }
    int fd = files.open(path, O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    check(fd);
    try {
      for (const Frame& f : frames)
        if (f.number == number) write_all(files, fd, f.bytes, f.offset);
      check(files.ftruncate(fd, first->old_size));
      check(files.fsync(fd));
    } catch (const DeviceError&) {
      files.close(fd);
      throw;
    }
    check(files.close(fd));
  }
  sync_directory(files, directory);
}

}  // namespace

Recovery recover(FileSystem& files, const std::string& directory) {
  const std::string path = RecordFile::resolve(files, directory, JournalFileName);
  if (!files.is_regular_file(path)) return Recovery::None;
  const std::string journal = read_whole(files, path);
  const std::vector<Frame> frames = read_frames(journal);
  // Removing the journal is the last step: a rollback cut off in turn is done again next time.
  if (!frames.empty()) put_back(files, directory, frames);
  check(files.unlink(path));
  sync_directory(files, directory);
  return frames.empty() ? Recovery::TornRemoved : Recovery::RolledBack;
}

Journal::Journal(FileSystem& files, std::string directory)
    : files_(files), directory_(std::move(directory)) {}

Journal::~Journal() {
  if (active()) files_.close(journal_fd_);
}

Journal::Kept& Journal::kept_for(RecordFile& file, std::string& frames) {
  auto named = std::find_if(DataFiles.begin(), DataFiles.end(),
                            [&](const char* name) { return file.name() == name; });
  if (named == DataFiles.end()) throw DeviceError{platform::error::BadFileName};
  const auto index = static_cast<std::size_t>(named - DataFiles.begin());
  // A file that cannot be written is refused before its journal is: there is nothing to undo.
  if (file.read_only()) throw DeviceError{platform::error::PermissionDenied};
  Kept& kept = kept_[index];
  if (!kept.file) {
    kept.file = &file;
    const off_t size = file.size();
    kept.old_size = file.created() && size == 0 ? -1 : size;
    kept.records.assign(RecordLimit + 1, false);
    // The old length goes in even when no old byte is ever needed.
    frames += frame(static_cast<int>(index) + 1, kept.old_size, 0, {});
  }
  return kept;
}

void Journal::keep(RecordFile& file, int first, int count) {
  guarded([&] { keep_records(file, first, count); });
}

void Journal::keep_all(RecordFile& file) {
  guarded([&] {
    keep_records(file, 1, RecordLimit);
    keep_tail(file);
  });
}

void Journal::guarded(const std::function<void()>& step) {
  try {
    step();
  } catch (const DeviceError&) {
    // What was marked kept may not be in the journal: the transaction cannot go on. The next
    // one, or the rollback, undoes it from what the journal holds.
    end_transaction();
    throw;
  }
}

void Journal::keep_records(RecordFile& file, int first, int count) {
  std::string frames;
  Kept& kept = kept_for(file, frames);
  const off_t length = file.record_length();
  const off_t old_size = std::max<off_t>(kept.old_size, 0);
  const int held = static_cast<int>(std::min<off_t>((old_size + length - 1) / length, RecordLimit));
  const int last = std::min(first + count - 1, held);
  for (int n = std::max(first, 1); n <= last;) {
    if (kept.records[static_cast<std::size_t>(n)]) {
      ++n;
      continue;
    }
    int end = n;
    while (end <= last && !kept.records[static_cast<std::size_t>(end)])
      kept.records[static_cast<std::size_t>(end++)] = true;
    const off_t from = (n - 1) * length;
    const off_t to = std::min<off_t>((end - 1) * length, old_size);
    const int number = static_cast<int>(&kept - kept_.data()) + 1;
    frames += frame(number, kept.old_size, from,
                    file.read_bytes(from, static_cast<std::size_t>(to - from)));
    n = end;
  }
  if (!frames.empty()) append(frames);
}

// Bytes past the last record number are never written, but a deleted file loses them too.
void Journal::keep_tail(RecordFile& file) {
  std::string frames;
  Kept& kept = kept_for(file, frames);
  const off_t tail = off_t{RecordLimit} * file.record_length();
  if (kept.old_size > tail && !kept.records[0]) {
    kept.records[0] = true;
    const int number = static_cast<int>(&kept - kept_.data()) + 1;
    frames += frame(number, kept.old_size, tail,
                    file.read_bytes(tail, static_cast<std::size_t>(kept.old_size - tail)));
  }
  if (!frames.empty()) append(frames);
}

void Journal::append(const std::string& frames) {
  const bool beginning = !active();
  if (beginning) {
    // A journal still here is an earlier step's that could not be undone at the time.
    recover(files_, directory_);
    int fd = files_.open(RecordFile::resolve(files_, directory_, JournalFileName),
                         O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    check(fd);
    journal_fd_ = fd;
    journal_size_ = 0;
  }
  write_all(files_, journal_fd_, frames, journal_size_);
  journal_size_ += static_cast<off_t>(frames.size());
  // The old bytes are on the disk before the first new byte is written over them.
  check(files_.fsync(journal_fd_));
  if (beginning) sync_directory(files_, directory_);
}

void Journal::end_transaction() {
  if (active()) files_.close(journal_fd_);
  journal_fd_ = -1;
  for (Kept& kept : kept_) kept = Kept{};
}

void Journal::commit() {
  if (!active()) return;
  for (Kept& kept : kept_)
    if (kept.file) kept.file->sync();
  check(files_.unlink(RecordFile::resolve(files_, directory_, JournalFileName)));
  end_transaction();
  sync_directory(files_, directory_);
}

void Journal::roll_back() {
  end_transaction();
  recover(files_, directory_);
}

}  // namespace store
