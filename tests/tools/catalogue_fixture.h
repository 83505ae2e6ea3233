#pragma once
// A catalogue directory for the tools: prepared by the real reset or written byte by byte, and
// the tools run on it with their output and exit status kept.
#include <fcntl.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <sstream>
#include <string>

#include "store/store.h"
#include "support/headless.h"
#include "tools/tools.h"

namespace tools_testing {

using testing_support::Files;
using testing_support::write_bytes;

// With fail_close, the first close of the title file opened for writing fails once the file is
// closed, as a network file system may fail one after the flushes.
struct TitleCloseFails : platform::FileSystem {
  bool fail_close = false;
  int open(const std::string& path, int flags, int mode) override {
    const int fd = FileSystem::open(path, flags, mode);
    if (path.ends_with(store::TitleFileName) && (flags & O_ACCMODE) == O_RDWR) title_fd = fd;
    return fd;
  }
  int close(int fd) override {
    const int status = FileSystem::close(fd);
    if (!fail_close || fd != title_fd) return status;
    fail_close = false;
    return -EIO;
  }

 private:
  int title_fd = -1;
};

struct ToolRun {
  int status = -1;
  std::string out, err;
};

struct Catalogue {
  testing_support::TempDir dir;

  std::string path(const std::string& name) const { return dir.file(name); }
  std::string directory() const { return dir.path.string(); }

  // The files as menu option 9 leaves them.
  void reset() const { testing_support::reset_catalogue(dir); }

  void write(const Files& files) const { testing_support::write_files(dir, files); }
  Files files() const { return testing_support::files_of(dir); }

  void write_import(const std::string& text, const std::string& name = "import.csv") const {
    write_bytes(path(name), text);
  }
  // Writes `text` as the file `name` in the catalogue's directory and imports it.
  ToolRun import_text(const std::string& text, const std::string& name = "import.csv",
                      tools::Format format = tools::Format::Csv,
                      platform::FileSystem& files = platform::system_files()) const {
    write_bytes(path(name), text);
    return import_file(path(name), format, files);
  }
  ToolRun import_file(const std::string& file, tools::Format format = tools::Format::Csv,
                      platform::FileSystem& files = platform::system_files()) const {
    std::ostringstream out, err;
    int status = tools::import_catalogue(files, directory(), file, format, out, err);
    return {status, out.str(), err.str()};
  }
  ToolRun export_as(tools::Format format = tools::Format::Csv) const {
    std::ostringstream out, err;
    int status = tools::export_catalogue(platform::system_files(), directory(), format, out, err);
    return {status, out.str(), err.str()};
  }
  ToolRun check(bool repair = false, platform::FileSystem& files = platform::system_files()) const {
    std::ostringstream out, err;
    int status = tools::check_catalogue(files, directory(), repair, out, err);
    return {status, out.str(), err.str()};
  }
};

// A title record in use with the given fields; every field not named is what the form stores
// for Enter alone.
inline store::TitleRecord title_record(const std::string& title) {
  store::TitleRecord record;
  record.set_status(store::InUseMarker);
  record.set_title(title);
  record.set_year("00");
  record.set_medium("O");
  record.set_classification("U");
  record.set_chroma("B");
  record.set_running_time("000");
  record.set_counter_index("0000");
  record.set_sound("M");
  record.set_noise_reduction("N");
  record.set_rating("NR");
  return record;
}

// The files of a reset catalogue, with `titles` placed into slots 1, 2, ...
inline Files reset_files_with(const std::vector<store::TitleRecord>& titles) {
  Files files;
  for (int n = 1; n <= store::LastTitleRecord; ++n)
    files.titles +=
        n <= static_cast<int>(titles.size()) ? titles[n - 1].bytes() : store::TitleRecord{}.bytes();
  store::ExtendedRecord placeholder;
  placeholder.set_kind(store::PlaceholderKind);
  files.extended = placeholder.bytes();
  for (int n = 1; n <= store::LastPurchaseRecord; ++n)
    files.purchases += store::PurchaseRecord{}.bytes();
  return files;
}

}  // namespace tools_testing
