/*
 * Runs the readers of outside input on arbitrary bytes and aborts the process when a result breaks
 * a promise. The catalogue targets lay files out in memory, hand them to the check and import
 * tools, and compare the whole set of files before and after a run. Only the text to import passes
 * through a real temporary file. The key script target calls its parser directly and judges the
 * keys or the error that come back.
 */
#include "fuzz/targets.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "platform/keys.h"
#include "store/store.h"
#include "tools/tools.h"

namespace fuzz {
namespace {

// A directory of files in memory, on a disk that never fails and never hangs.
class MemoryFiles : public platform::FileSystem {
 public:
  // Comparing this whole map with a copy, names and bytes, is how the targets notice that a run
  // has written something.
  std::map<std::string, std::string> files;  // by name

  // Failures come back as negative errno values. The path is looked up as given, so a file is
  // found only under the exact name it has in the map.
  int open(const std::string& path, int flags, int) override {
    if (flags & O_DIRECTORY) return -ENOTDIR;
    auto file = files.find(path);
    if (file == files.end()) {
      if (!(flags & O_CREAT)) return -ENOENT;
      file = files.emplace(path, "").first;
    }
    if (flags & O_TRUNC) file->second.clear();
    open_.push_back(path);
    // The first open gives 100, the second 101. Since close drops nothing from open_, a number is
    // never given twice in one object.
    return static_cast<int>(open_.size()) + 99;
  }
  ssize_t pread(int fd, void* buffer, size_t count, off_t offset) override {
    const std::string& bytes = file(fd);
    // This must come before the subtraction below, which would wrap round for an offset past the
    // end. Reading 5 bytes at offset 8 of a 10-byte file gives 2.
    if (offset >= static_cast<off_t>(bytes.size())) return 0;
    count = std::min(count, bytes.size() - static_cast<std::size_t>(offset));
    std::memcpy(buffer, bytes.data() + offset, count);
    return static_cast<ssize_t>(count);
  }
  ssize_t pwrite(int fd, const void* buffer, size_t count, off_t offset) override {
    std::string& bytes = file(fd);
    // A gap before the offset is filled with zeros: writing 4 bytes at offset 12 of a 10-byte file
    // makes it 16 long, bytes 10 and 11 being zero.
    if (bytes.size() < offset + count) bytes.resize(offset + count, '\0');
    std::memcpy(bytes.data() + offset, buffer, count);
    return static_cast<ssize_t>(count);
  }
  int fdatasync(int) override { return 0; }
  int fsync(int) override { return 0; }
  int ftruncate(int fd, off_t length) override {
    file(fd).resize(static_cast<std::size_t>(length), '\0');
    return 0;
  }
  off_t size(int fd) override { return static_cast<off_t>(file(fd).size()); }
  int flock(int, int) override { return 0; }
  int close(int) override { return 0; }
  int unlink(const std::string& path) override { return files.erase(path) ? 0 : -ENOENT; }
  std::vector<std::string> list(const std::string&) override {
    std::vector<std::string> names;
    for (const auto& [name, bytes] : files) names.push_back(name);
    return names;
  }
  bool is_regular_file(const std::string& path) override { return files.count(path) > 0; }

 private:
  // Turns the number back into an index, so 100 is the first name opened; `at` throws for a number
  // that open never gave.
  std::string& file(int fd) { return files[open_.at(static_cast<std::size_t>(fd - 100))]; }
  std::vector<std::string> open_;
};

// A plain function, so unlike assert it also works where NDEBUG is defined.
void require(bool promise, const char* what, const std::string& detail = "") {
  if (promise) return;
  std::fprintf(stderr, "broken promise: %s\n%s\n", what, detail.c_str());
  std::abort();
}

// Text that may reach a terminal: line ends, but no other control character.
bool terminal_safe(std::string_view text) {
  return std::none_of(text.begin(), text.end(), [](char ch) {
    // Plain char may be signed; without the cast a byte such as 0xC4 could be negative and count
    // as below 0x20.
    auto code = static_cast<unsigned char>(ch);
    return (code < 0x20 && ch != '\n') || code == 0x7F;
  });
}

struct Report {
  int status;
  std::string out, err;
};

Report check(MemoryFiles& files, bool repair) {
  std::ostringstream out, err;
  int status = tools::check_catalogue(files, ".", repair, out, err);
  return {status, out.str(), err.str()};
}

// The bytes of the three files as the reset makes them.
std::map<std::string, std::string> reset_catalogue() {
  std::string titles, purchases;
  for (int n = 1; n <= store::LastTitleRecord; ++n) titles += store::TitleRecord{}.bytes();
  for (int n = 1; n <= store::LastPurchaseRecord; ++n) purchases += store::PurchaseRecord{}.bytes();
  // The extended-description file is not empty after a reset: it holds this one record.
  store::ExtendedRecord placeholder;
  placeholder.set_kind(store::PlaceholderKind);
  return {{store::TitleFileName, titles},
          {store::ExtendedFileName, placeholder.bytes()},
          {store::PurchaseFileName, purchases}};
}

// The import file lies on the real disk, where import reads it.
class ImportFile {
 public:
  ImportFile() {
    // mkstemp writes the chosen name over the X's, so this must be a writable array, and the path
    // is copied only afterwards.
    char name[] = "/tmp/reel-fuzz-XXXXXX";
    fd_ = ::mkstemp(name);
    require(fd_ >= 0, "a temporary file for the import");
    path_ = name;
  }
  ~ImportFile() {
    ::close(fd_);
    ::unlink(path_.c_str());
  }
  const std::string& holding(std::string_view text) {
    // Emptied first, or a 20-byte input after one of 100 bytes would keep 80 old bytes at its end.
    require(::ftruncate(fd_, 0) == 0 &&
                ::pwrite(fd_, text.data(), text.size(), 0) == static_cast<ssize_t>(text.size()),
            "the import file written");
    return path_;
  }

 private:
  int fd_ = -1;
  std::string path_;
};

void import(std::string_view input, tools::Format format) {
  // Built once for the process, as a target is called over and over; each call starts from a fresh
  // copy.
  static const auto reset = reset_catalogue();
  static ImportFile file;
  MemoryFiles files;
  files.files = reset;
  std::ostringstream out, err;
  int status = tools::import_catalogue(files, ".", file.holding(input), format, out, err);
  require(terminal_safe(err.str()), "import's reasons free of control characters", err.str());
  if (status != 0) {
    require(files.files == reset, "a refused import writes nothing", err.str());
    return;
  }
  Report after = check(files, false);
  require(after.status == 0, "an imported catalogue is sound", after.out);
}

}  // namespace

void check_records(std::string_view input) {
  // Two bytes, low one first: 0x34 0x12 gives 0x1234. If the input ends before both are there, the
  // length is 0.
  auto length = [&](std::size_t at) {
    return input.size() < at + 2
               ? 0u
               : static_cast<unsigned char>(input[at]) |
                     static_cast<unsigned>(static_cast<unsigned char>(input[at + 1])) << 8;
  };
  std::size_t titles = length(0), extended = length(2);
  input.remove_prefix(std::min<std::size_t>(4, input.size()));
  MemoryFiles files;
  for (auto [name, wanted] :
       {std::pair{store::TitleFileName, titles}, std::pair{store::ExtendedFileName, extended},
        std::pair{store::PurchaseFileName, input.size()}}) {
    // A length may claim more than is left. With 10 bytes, and lengths 6 and 20, the files get 6,
    // 4 and 0 bytes. The purchase file's wanted size was taken before the others were cut off, so
    // it too is trimmed here.
    std::size_t taken = std::min(wanted, input.size());
    files.files[name] = std::string(input.substr(0, taken));
    input.remove_prefix(taken);
  }
  const auto before = files.files;
  Report first = check(files, false);
  require(files.files == before, "check alone writes nothing");
  require(terminal_safe(first.out + first.err), "check's report free of control characters");
  if (first.status == 0) return;
  check(files, true);
  Report repaired = check(files, false);
  // The status is not tested, since damage that cannot be mended may remain; only the offer to
  // mend must be gone.
  require(repaired.out.find("can be mended") == std::string::npos,
          "after a repair nothing is left to mend", first.out + "--\n" + repaired.out);
}

void import_csv(std::string_view input) {
  import(input, tools::Format::Csv);
}

void import_json(std::string_view input) {
  import(input, tools::Format::Json);
}

void read_key_script(std::string_view input) {
  try {
    // A dump item carries no key. Any exception other than ScriptError leaves the target uncaught.
    for (const platform::ScriptItem& item : platform::parse_key_script(input))
      require(item.dump ? item.key.empty()
                        : item.key.size() == 1 || (item.key.size() == 2 && item.key[0] == '\0'),
              "a key is one character, or NUL and a scan code");
  } catch (const platform::ScriptError& error) {
    require(terminal_safe(error.message), "the reason free of control characters", error.message);
  }
}

}  // namespace fuzz
