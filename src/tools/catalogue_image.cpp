/*
 * Loads the three catalogue files into memory as one snapshot and hands out single records from
 * it. A tool first calls ToolLock::take, which locks the catalogue and settles a change that was
 * cut off, and only then read_catalogue, so the snapshot holds no half-made change. A missing file
 * or record is no error here and reads as empty, while a failing device call is thrown as a
 * DeviceError, whose number error_text turns into words.
 */
#include <fcntl.h>

#include <cerrno>

#include "platform/errors.h"
#include "tools/internal.h"
#include "tools/tools.h"

namespace tools {
namespace {

FileImage read_file(platform::FileSystem& files, const std::string& directory,
                    const std::string& name, int record_length, int last_record) {
  FileImage image;
  image.name = name;
  image.record_length = record_length;
  image.last_record = last_record;
  std::string path = platform::RecordFile::resolve(files, directory, name);
  // O_DIRECTORY lets the open succeed only on a directory, which tells a directory standing in the
  // file's place from a missing file. Neither throws; the caller sees the flags.
  if (!files.is_regular_file(path)) {
    int dir = files.open(path, O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
    image.is_directory = dir >= 0;
    if (dir >= 0) files.close(dir);
    return image;
  }
  int fd = files.open(path, O_RDONLY | O_CLOEXEC, 0);
  // The file calls return a negated errno on failure, so the sign is turned before the number is
  // mapped.
  if (fd < 0) throw platform::DeviceError{platform::file_error_number(-fd)};
  image.exists = true;
  image.size = files.size(fd);
  // Only the records the program can read are kept; a file of any length costs no more.
  off_t wanted = std::min<off_t>(image.size, off_t{record_length} * last_record);
  // A failed size call gives a negative size; without the lower bound of 0 the cast would ask for
  // a huge buffer.
  image.bytes.resize(static_cast<std::size_t>(std::max<off_t>(wanted, 0)));
  std::size_t done = 0;
  // A failure is kept here rather than thrown at once, so that the descriptor is closed first.
  int failure = image.size < 0 ? static_cast<int>(image.size) : 0;
  while (failure == 0 && done < image.bytes.size()) {
    ssize_t got = files.pread(fd, image.bytes.data() + done, image.bytes.size() - done,
                              static_cast<off_t>(done));
    // An interrupted read delivered nothing, so the same offset is tried again.
    if (got == -EINTR) continue;
    if (got <= 0) {
      failure = got < 0 ? static_cast<int>(got) : 0;
      break;
    }
    done += static_cast<std::size_t>(got);
  }
  files.close(fd);
  if (failure < 0) throw platform::DeviceError{platform::file_error_number(-failure)};
  // If the file ended earlier than its size promised, the unread tail is cut off; left in, its
  // zeros would pass for NUL records.
  image.bytes.resize(done);
  return image;
}

}  // namespace

std::optional<std::string_view> FileImage::record(int n) const {
  if (n < 1 || n > records()) return std::nullopt;
  // Records count from 1: with a length of 100, record 3 covers bytes 200 to 299. The view points
  // into this image and must not outlive it.
  return std::string_view(bytes).substr(static_cast<std::size_t>(n - 1) * record_length,
                                        static_cast<std::size_t>(record_length));
}

store::TitleRecord CatalogueImage::title(int n) const {
  store::TitleRecord record;
  // A number outside the file leaves the default record, so callers need no range check.
  if (auto bytes = titles.record(n)) record.assign(*bytes);
  return record;
}

store::ExtendedRecord CatalogueImage::extended_record(int n) const {
  store::ExtendedRecord record;
  if (auto bytes = extended.record(n)) record.assign(*bytes);
  return record;
}

store::PurchaseRecord CatalogueImage::purchase(int n) const {
  store::PurchaseRecord record;
  if (auto bytes = purchases.record(n)) record.assign(*bytes);
  return record;
}

std::optional<std::string> CatalogueImage::description(const store::TitleRecord& title) const {
  // Only a title without a description gives nullopt; a link past the end of the extended file
  // still gives the text of a default record.
  if (!title.has_extended_description()) return std::nullopt;
  return extended_record(title.extended_record_number()).text();
}

CatalogueImage read_catalogue(platform::FileSystem& files, const std::string& directory) {
  using namespace store;
  return {read_file(files, directory, TitleFileName, TitleLength, LastTitleRecord),
          read_file(files, directory, ExtendedFileName, ExtendedLength, LastExtendedRecord),
          read_file(files, directory, PurchaseFileName, PurchaseLength, LastPurchaseRecord)};
}

std::optional<std::string> directory_in_place(const CatalogueImage& catalogue) {
  for (const FileImage* file : {&catalogue.titles, &catalogue.extended, &catalogue.purchases})
    if (file->is_directory) return file->name + " is a directory, not a catalogue file";
  return std::nullopt;
}

bool ToolLock::take(platform::FileSystem& files, const std::string& directory, std::ostream& err) {
  std::string path = platform::RecordFile::resolve(files, directory, store::TitleFileName);
  if (files.is_regular_file(path)) {
    // The lock is a member, so it lasts as long as the ToolLock. It comes before the recovery,
    // which could otherwise undo a change that a running program is still making.
    lock = std::make_unique<store::InstanceLock>(files, directory);
    if (lock->held_by_another()) {
      err << "reelchronicle: REELCHRONICLE is running on the catalogue in this directory; "
             "end it first\n";
      return false;
    }
  }
  return recover_catalogue(files, directory, err);
}

bool recover_catalogue(platform::FileSystem& files, const std::string& directory,
                       std::ostream& err) {
  try {
    switch (store::recover(files, directory)) {
      case store::Recovery::None:
        break;
      case store::Recovery::RolledBack:
        err << "reelchronicle: the last change to the catalogue was cut off; it has been undone\n";
        break;
      case store::Recovery::TornRemoved:
        err << "reelchronicle: the last change was cut off before it began; nothing to undo\n";
        break;
    }
    // All three outcomes leave a catalogue that can be read, so only a DeviceError makes the
    // caller stop.
    return true;
  } catch (const platform::DeviceError& failure) {
    err << "reelchronicle: the last change was cut off and cannot be undone ("
        << error_text(failure.number) << "); " << store::JournalFileName << " is kept for later\n";
    return false;
  }
}

std::string error_text(int number) {
  namespace error = platform::error;
  switch (number) {
    case error::BadFileNumber:
      return "Bad file number";
    case error::FileNotFound:
      return "File not found";
    case error::DeviceIoError:
      return "Device I/O error";
    case error::DiskFull:
      return "Disk full";
    case error::BadRecordNumber:
      return "Bad record number";
    case error::BadFileName:
      return "Bad file name";
    case error::PermissionDenied:
      return "Permission denied";
    case error::PathNotFound:
      return "Path not found";
    default:
      return "Path/File access error";
  }
}

}  // namespace tools
