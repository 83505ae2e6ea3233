// Loaded with LD_PRELOAD into the program under test: each write, flush and deletion of a
// catalogue file (its name starts with REELCHR) first sleeps a few milliseconds, so that a
// kill sent at a random moment lands inside them.
#include <dlfcn.h>
#include <strings.h>
#include <sys/types.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

namespace {

bool catalogue_name(const char* path) {
  const char* slash = std::strrchr(path, '/');
  return strncasecmp(slash ? slash + 1 : path, "REELCHR", 7) == 0;
}

void slow_down(int fd) {
  char link[64], path[4096];
  std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
  const ssize_t length = ::readlink(link, path, sizeof path - 1);
  if (length <= 0) return;
  path[length] = '\0';
  if (catalogue_name(path)) ::usleep(3000);
}

template <typename Function>
Function next(const char* name) {
  return reinterpret_cast<Function>(::dlsym(RTLD_NEXT, name));
}

}  // namespace

extern "C" {

ssize_t pwrite(int fd, const void* buffer, size_t count, off_t offset) {
  static auto real = next<ssize_t (*)(int, const void*, size_t, off_t)>("pwrite");
  slow_down(fd);
  return real(fd, buffer, count, offset);
}

ssize_t pwrite64(int fd, const void* buffer, size_t count, off_t offset) {
  static auto real = next<ssize_t (*)(int, const void*, size_t, off_t)>("pwrite64");
  slow_down(fd);
  return real(fd, buffer, count, offset);
}

int fsync(int fd) {
  static auto real = next<int (*)(int)>("fsync");
  slow_down(fd);
  return real(fd);
}

int fdatasync(int fd) {
  static auto real = next<int (*)(int)>("fdatasync");
  slow_down(fd);
  return real(fd);
}

int unlink(const char* path) {
  static auto real = next<int (*)(const char*)>("unlink");
  if (catalogue_name(path)) ::usleep(3000);
  return real(path);
}

}  // extern "C"
