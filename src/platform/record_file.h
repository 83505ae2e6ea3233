#pragma once
// Files of fixed-length records addressed by number: record n lies at (n - 1) x length.
// Names are matched without regard to case. Every failure is a DeviceError.
#include <sys/types.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// The operating system's file calls, behind a face that tests can make fail. Calls return what
// the system calls return, with -errno in place of -1.
class FileSystem {
 public:
  virtual ~FileSystem() = default;
  virtual int open(const std::string& path, int flags, int mode);
  virtual ssize_t pread(int fd, void* buffer, size_t count, off_t offset);
  virtual ssize_t pwrite(int fd, const void* buffer, size_t count, off_t offset);
  // At the file's position: for the printer, which may be a pipe or a device.
  virtual ssize_t write(int fd, const void* buffer, size_t count);
  virtual int fdatasync(int fd);
  virtual int fsync(int fd);
  virtual int ftruncate(int fd, off_t length);
  virtual off_t size(int fd);
  virtual int flock(int fd, int operation);
  virtual int close(int fd);
  virtual int unlink(const std::string& path);
  // Names of the entries of a directory (empty when it cannot be read).
  virtual std::vector<std::string> list(const std::string& directory);
  virtual bool is_regular_file(const std::string& path);
};

FileSystem& system_files();

// The PC error number for an errno of a file call.
int file_error_number(int errno_value);

class RecordFile {
 public:
  RecordFile(FileSystem& files, std::string directory, std::string name, int record_length);
  ~RecordFile();
  RecordFile(const RecordFile&) = delete;
  RecordFile& operator=(const RecordFile&) = delete;

  // Opens the file, creating it empty when no file of that name (in any case) exists. A file
  // that may not be written opens read-only; every write to it then fails (Permission denied).
  void open();
  // Flushes what was written, then closes. Closing a closed file does nothing.
  void close();
  bool is_open() const { return fd_ >= 0; }

  // Record n, or nothing when the file does not hold the whole record (the end-of-file flag
  // is then set; a successful read clears it).
  std::optional<std::string> read(int n);
  bool end_of_file() const { return end_of_file_; }
  // Records first to first + count - 1 in one read: the bytes of as many of them, from the
  // first on, as the file holds whole (the end-of-file flag set when that is not all).
  std::string read_run(int first, int count);
  // Up to `count` bytes from `offset`, fewer where the file ends; the end-of-file flag is kept.
  std::string read_bytes(off_t offset, std::size_t count);
  // Stores exactly one record; writing past the end extends the file. A failed write that
  // would have grown the file leaves it at its old length.
  void write(int n, std::string_view record);
  // Stores whole records as records first, first + 1, ... in one write, as `write` does each.
  void write_run(int first, std::string_view records);
  // The number of whole records the file holds; a cut-off record at the end does not count.
  int whole_records();
  // The file's length in bytes.
  off_t size();
  // Makes what was written durable (fdatasync, or fsync when the size changed).
  void sync();
  // Cuts (or extends with NUL bytes) the file to `length` bytes.
  void truncate(off_t length);

  int record_length() const { return length_; }
  const std::string& name() const { return name_; }
  const std::string& path() const { return path_; }
  // Whether the last open made the file (it did not exist before).
  bool created() const { return created_; }
  // Whether the file could be opened for reading only; every write then fails.
  bool read_only() const { return read_only_; }

  // Deletes the file of that name (in any case); DeviceError when there is none.
  static void remove(FileSystem& files, const std::string& directory, const std::string& name);
  // The path of an existing file whose name matches `name` without regard to case, else the
  // path with `name` as written.
  static std::string resolve(FileSystem& files, const std::string& directory,
                             const std::string& name);

 private:
  off_t offset_of(int n) const;

  FileSystem& files_;
  std::string directory_;
  std::string name_;
  std::string path_;
  int length_;
  int fd_ = -1;
  bool end_of_file_ = false;
  bool read_only_ = false;
  bool written_ = false;
  bool grown_ = false;
  bool created_ = false;
};

}  // namespace platform
