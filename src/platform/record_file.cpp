/*
 * Moves records by number between memory and a file, using positioned reads and writes so that no
 * file position is shared between calls. The FileSystem wrappers hand back -errno, and RecordFile
 * turns such a result into a DeviceError through fail. A RecordFile is opened first; open settles
 * the path and whether writing is allowed. Writes only mark the file as changed, and sync, which
 * close also runs, flushes on those marks and clears them.
 */
#include "platform/record_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "platform/errors.h"

namespace platform {
namespace {

// Reads errno straight after the call, before another call can overwrite it: a missing file gives
// -1 with ENOENT and comes back as -ENOENT.
int result(int value) {
  return value < 0 ? -errno : value;
}
ssize_t result(ssize_t value) {
  return value < 0 ? -errno : value;
}

[[noreturn]] void fail(int negative_errno) {
  throw DeviceError{file_error_number(-negative_errno)};
}

// ASCII-only folding: names must not change meaning with the locale.
bool same_name(std::string_view a, std::string_view b) {
  // Only a to z move, by 32, so 'a' (97) meets 'A' (65); bytes above 127 must match exactly.
  auto fold = [](char ch) { return ch >= 'a' && ch <= 'z' ? char(ch - 32) : ch; };
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                            [&](char x, char y) { return fold(x) == fold(y); });
}

std::string join(const std::string& directory, const std::string& name) {
  if (directory.empty() || directory == ".") return name;
  return directory.back() == '/' ? directory + name : directory + "/" + name;
}

}  // namespace

int FileSystem::open(const std::string& path, int flags, int mode) {
  return result(::open(path.c_str(), flags, mode));
}
ssize_t FileSystem::pread(int fd, void* buffer, size_t count, off_t offset) {
  return result(::pread(fd, buffer, count, offset));
}
ssize_t FileSystem::pwrite(int fd, const void* buffer, size_t count, off_t offset) {
  return result(::pwrite(fd, buffer, count, offset));
}
ssize_t FileSystem::write(int fd, const void* buffer, size_t count) {
  return result(::write(fd, buffer, count));
}
int FileSystem::fdatasync(int fd) {
  return result(::fdatasync(fd));
}
int FileSystem::fsync(int fd) {
  return result(::fsync(fd));
}
int FileSystem::ftruncate(int fd, off_t length) {
  return result(::ftruncate(fd, length));
}
off_t FileSystem::size(int fd) {
  struct stat st {};
  if (::fstat(fd, &st) < 0) return -errno;
  return st.st_size;
}
int FileSystem::flock(int fd, int operation) {
  return result(::flock(fd, operation));
}
int FileSystem::close(int fd) {
  return result(::close(fd));
}
int FileSystem::unlink(const std::string& path) {
  return result(::unlink(path.c_str()));
}
std::vector<std::string> FileSystem::list(const std::string& directory) {
  std::vector<std::string> names;
  DIR* dir = ::opendir(directory.empty() ? "." : directory.c_str());
  if (!dir) return names;
  while (dirent* entry = ::readdir(dir)) names.emplace_back(entry->d_name);
  ::closedir(dir);
  std::sort(names.begin(), names.end());
  return names;
}
bool FileSystem::is_regular_file(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

FileSystem& system_files() {
  static FileSystem files;
  return files;
}

int file_error_number(int errno_value) {
  switch (errno_value) {
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
      return error::DiskFull;
    case EACCES:
    case EPERM:
    case EROFS:
    case ETXTBSY:
      return error::PermissionDenied;
    case ENOENT:
      return error::FileNotFound;
    case ENOTDIR:
      return error::PathNotFound;
    case ENAMETOOLONG:
      return error::BadFileName;
    case EIO:
      return error::DeviceIoError;
    case EBADF:
      return error::BadFileNumber;
    default:
      return error::PathFileAccessError;
  }
}

RecordFile::RecordFile(FileSystem& files, std::string directory, std::string name,
                       int record_length)
    : files_(files),
      directory_(std::move(directory)),
      name_(std::move(name)),
      length_(record_length) {}

// An exception leaving a destructor would end the program, so a failed last flush is dropped here;
// code that must know of it calls close itself.
RecordFile::~RecordFile() {
  try {
    close();
  } catch (const DeviceError&) {
    // Nothing is left to tell at this point; the records already written stay.
  }
}

std::string RecordFile::resolve(FileSystem& files, const std::string& directory,
                                const std::string& name) {
  std::string exact = join(directory, name);
  // The exact spelling wins and saves reading the directory. With only DATA and data present, a
  // request for Data takes DATA, since capitals sort first.
  if (files.is_regular_file(exact)) return exact;
  // Byte order makes the choice among several spellings the same on every run.
  for (const auto& entry : files.list(directory)) {
    if (same_name(entry, name) && files.is_regular_file(join(directory, entry)))
      return join(directory, entry);
  }
  return exact;
}

void RecordFile::open() {
  if (is_open()) return;
  path_ = resolve(files_, directory_, name_);
  // Asked before the O_CREAT open, after which the file would exist either way. The answer also
  // limits the read-only retry to files already there.
  bool existed = files_.is_regular_file(path_);
  int fd = files_.open(path_, O_RDWR | O_CREAT | O_CLOEXEC, 0666);
  // A catalogue on a write-protected medium, or without write permission, can still be looked
  // at: the first write then fails as any failed write does.
  read_only_ = existed && (fd == -EACCES || fd == -EROFS || fd == -EPERM);
  if (read_only_) fd = files_.open(path_, O_RDONLY | O_CLOEXEC, 0);
  if (fd < 0) fail(fd);
  fd_ = fd;
  // A new file's name is durable only once its directory is.
  if (!existed) {
    // Best effort: the open succeeds even when the directory cannot be opened or flushed.
    int dir =
        files_.open(directory_.empty() ? "." : directory_, O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
    if (dir >= 0) {
      files_.fsync(dir);
      files_.close(dir);
    }
  }
  end_of_file_ = false;
  written_ = grown_ = false;
  created_ = !existed;
}

void RecordFile::close() {
  if (!is_open()) return;
  int fd = fd_;
  std::exception_ptr failure;
  try {
    // A failure is kept rather than thrown at once, so the descriptor is still closed; it then
    // takes precedence over an error from the close itself.
    sync();
  } catch (const DeviceError&) {
    failure = std::current_exception();
  }
  // Cleared before anything can throw, so the destructor does not close the same number a second
  // time, when it may belong to another file.
  fd_ = -1;
  // Some file systems report a failed write only at the close.
  int status = files_.close(fd);
  if (failure) std::rethrow_exception(failure);
  // An interrupted close counts as done: Linux has already released the descriptor.
  if (status < 0 && status != -EINTR) fail(status);
}

off_t RecordFile::offset_of(int n) const {
  if (n < 1 || n > 32767) throw DeviceError{error::BadRecordNumber};
  // The cast comes before the multiplication, which therefore runs in off_t. With a length of 100,
  // record 3 starts at byte 200.
  return static_cast<off_t>(n - 1) * length_;
}

std::optional<std::string> RecordFile::read(int n) {
  std::string record = read_run(n, 1);
  if (end_of_file_) return std::nullopt;
  return record;
}

// Only the first number is range-checked; records past the end just shorten the result. A count of
// zero or less asks for no bytes and clears the end-of-file flag.
std::string RecordFile::read_run(int first, int count) {
  if (!is_open()) throw DeviceError{error::BadFileNumber};
  off_t offset = offset_of(first);
  std::string bytes = read_bytes(offset, static_cast<std::size_t>(std::max(count, 0)) * length_);
  // Example with length 100 and count 3: if 250 bytes are left, 250 is less than 300, so the flag
  // is set and the resize drops the last 50, leaving two records.
  end_of_file_ = bytes.size() < static_cast<std::size_t>(std::max(count, 0)) * length_;
  bytes.resize(bytes.size() - bytes.size() % static_cast<std::size_t>(length_));
  return bytes;
}

std::string RecordFile::read_bytes(off_t offset, std::size_t count) {
  if (!is_open()) throw DeviceError{error::BadFileNumber};
  std::string bytes(count, '\0');
  std::size_t done = 0;
  while (done < bytes.size()) {
    // One pread may deliver less than asked, so the loop goes on from done until a read of 0 bytes
    // marks the end of the file.
    ssize_t got = files_.pread(fd_, bytes.data() + done, bytes.size() - done,
                               offset + static_cast<off_t>(done));
    if (got == -EINTR) continue;
    if (got < 0) fail(static_cast<int>(got));
    if (got == 0) break;
    done += static_cast<std::size_t>(got);
  }
  bytes.resize(done);
  return bytes;
}

void RecordFile::write(int n, std::string_view record) {
  // A longer record is cut and a shorter one padded with blanks, which a later read returns as
  // part of the record.
  std::string bytes(record.substr(0, static_cast<std::size_t>(length_)));
  bytes.resize(static_cast<std::size_t>(length_), ' ');
  write_run(n, bytes);
}

void RecordFile::write_run(int first, std::string_view bytes) {
  if (!is_open()) throw DeviceError{error::BadFileNumber};
  if (read_only_) throw DeviceError{error::PermissionDenied};
  const auto count = static_cast<int>(bytes.size() / static_cast<std::size_t>(length_));
  if (count < 1 || bytes.size() % static_cast<std::size_t>(length_) != 0)
    throw DeviceError{error::BadRecordNumber};
  // Called for its range check alone, before any byte is written: two records starting at 32767
  // are refused whole.
  offset_of(first + count - 1);
  off_t offset = offset_of(first);
  off_t old_size = files_.size(fd_);
  if (old_size < 0) fail(static_cast<int>(old_size));
  std::size_t done = 0;
  while (done < bytes.size()) {
    ssize_t put = files_.pwrite(fd_, bytes.data() + done, bytes.size() - done,
                                offset + static_cast<off_t>(done));
    if (put == -EINTR) continue;
    // A pwrite that takes nothing sets no errno and is reported as a full disk. Only growth is
    // taken back; bytes already put inside the old length stay.
    if (put <= 0) {
      // Leave no partial record at the end of the file: readers would take it for a record.
      if (offset + static_cast<off_t>(bytes.size()) > old_size) files_.ftruncate(fd_, old_size);
      fail(put < 0 ? static_cast<int>(put) : -ENOSPC);
    }
    done += static_cast<std::size_t>(put);
  }
  written_ = true;
  if (offset + static_cast<off_t>(bytes.size()) > old_size) grown_ = true;
}

int RecordFile::whole_records() {
  // The division drops a cut-off record, 250 bytes of length 100 giving 2, and the cap is the
  // highest number offset_of accepts.
  return static_cast<int>(std::min<off_t>(size() / length_, 32767));
}

off_t RecordFile::size() {
  if (!is_open()) throw DeviceError{error::BadFileNumber};
  off_t size = files_.size(fd_);
  if (size < 0) fail(static_cast<int>(size));
  return size;
}

void RecordFile::sync() {
  if (!is_open() || !written_) return;
  int status = grown_ ? files_.fsync(fd_) : files_.fdatasync(fd_);
  // A failed flush is not retried: the kernel may have dropped the pages it could not write.
  written_ = grown_ = false;
  // The marks are already cleared, so a later sync or close does not report this failure again.
  if (status < 0) fail(status);
}

void RecordFile::truncate(off_t length) {
  if (!is_open()) throw DeviceError{error::BadFileNumber};
  if (read_only_) throw DeviceError{error::PermissionDenied};
  int status = files_.ftruncate(fd_, length);
  if (status < 0) fail(status);
  // The length may have changed, so the next sync must take the fsync path.
  written_ = grown_ = true;
}

void RecordFile::remove(FileSystem& files, const std::string& directory, const std::string& name) {
  std::string path = resolve(files, directory, name);
  int status = files.unlink(path);
  if (status < 0) fail(status);
}

}  // namespace platform
