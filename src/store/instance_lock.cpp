#include <fcntl.h>
#include <sys/file.h>

#include <cerrno>

#include "store/store.h"

namespace store {

InstanceLock::InstanceLock(platform::FileSystem& files, const std::string& directory)
    : files_(files) {
  // The lock follows the file, not its name: every spelling of the name meets it.
  std::string path = platform::RecordFile::resolve(files, directory, TitleFileName);
  int fd = files.open(path, O_RDWR | O_CREAT | O_CLOEXEC, 0666);
  // A write-protected catalogue can still be locked through a read-only open.
  if (fd < 0) fd = files.open(path, O_RDONLY | O_CLOEXEC, 0);
  if (fd < 0) return;
  int status = files.flock(fd, LOCK_EX | LOCK_NB);
  if (status == 0) {
    fd_ = fd;
    return;
  }
  held_by_another_ = status == -EWOULDBLOCK;
  files.close(fd);
}

InstanceLock::~InstanceLock() {
  // Closing the descriptor releases the lock.
  if (fd_ >= 0) files_.close(fd_);
}

}  // namespace store
