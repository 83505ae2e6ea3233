#pragma once
// A disk for the printer file that takes `budget` more bytes and is then full: the write that
// reaches the budget is cut short, the next one fails with ENOSPC, as a filling tmpfs does.
#include <algorithm>
#include <cerrno>
#include <cstddef>

#include "platform/record_file.h"

namespace testing_support {

struct FillingDisk : platform::FileSystem {
  std::size_t budget;
  explicit FillingDisk(std::size_t bytes = 0) : budget(bytes) {}
  ssize_t write(int fd, const void* buffer, size_t count) override {
    if (budget == 0) return -ENOSPC;
    ssize_t put = FileSystem::write(fd, buffer, std::min(count, budget));
    if (put > 0) budget -= static_cast<std::size_t>(put);
    return put;
  }
};

}  // namespace testing_support
