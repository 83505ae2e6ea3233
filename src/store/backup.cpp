/*
 * Copies the data files that have content to .bak files beside them. Missing and empty ones are
 * passed over, and copy_file moves the rest in chunks and flushes the copy. File calls report
 * errors as negative numbers, which fail turns into a DeviceError, so the first failure ends the
 * whole backup.
 */
#include <fcntl.h>

#include <cerrno>

#include "platform/errors.h"
#include "store/store.h"

namespace store {
namespace {

[[noreturn]] void fail(long status) {
  throw platform::DeviceError{platform::file_error_number(static_cast<int>(-status))};
}

// Copies a file byte for byte to `backup` and makes the copy durable.
void copy_file(platform::FileSystem& files, const std::string& from, const std::string& backup) {
  int in = files.open(from, O_RDONLY | O_CLOEXEC, 0);
  if (in < 0) fail(in);
  int out = files.open(backup, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (out < 0) {
    files.close(in);
    fail(out);
  }
  std::string chunk(1 << 16, '\0');
  long status = 0;
  for (off_t offset = 0;;) {
    ssize_t got = files.pread(in, chunk.data(), chunk.size(), offset);
    if (got == -EINTR) continue;
    if (got <= 0) {
      status = got;
      break;
    }
    // A write may take only part of the chunk: after 40000 of 65536 bytes, the next starts 40000
    // further on with 25536 left.
    for (ssize_t done = 0; done < got && status == 0;) {
      ssize_t put =
          files.pwrite(out, chunk.data() + done, static_cast<size_t>(got - done), offset + done);
      if (put == -EINTR) continue;
      // A write that takes nothing counts as a full disk; retrying it could loop forever.
      if (put <= 0)
        status = put < 0 ? put : -ENOSPC;
      else
        done += put;
    }
    if (status != 0) break;
    offset += got;
  }
  if (status == 0) status = files.fsync(out);
  // Both files are closed before fail throws, or the descriptors would leak.
  files.close(in);
  files.close(out);
  if (status < 0) fail(status);
}

}  // namespace

void Store::back_up() {
  for (const char* name : {TitleFileName, ExtendedFileName, PurchaseFileName}) {
    const std::string path = platform::RecordFile::resolve(files_, directory_, name);
    if (!files_.is_regular_file(path)) continue;
    // An empty file has nothing to keep, and its copy would replace one that has.
    int fd = files_.open(path, O_RDONLY | O_CLOEXEC, 0);
    if (fd < 0) fail(fd);
    const off_t size = files_.size(fd);
    files_.close(fd);
    if (size < 0) fail(size);
    if (size > 0) copy_file(files_, path, path + ".bak");
  }
}

}  // namespace store
