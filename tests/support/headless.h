#pragma once
// A whole program run headless for tests: keys from a replay script, files in a temporary
// directory, the printer writing to a file there.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/app.h"
#include "platform/replay.h"
#include "program.h"

namespace testing_support {

// A fresh directory, removed with everything in it at the end of the test.
struct TempDir {
  std::filesystem::path path;
  TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "reel-XXXXXX").string();
    path = ::mkdtemp(pattern.data());
  }
  ~TempDir() {
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  std::string file(const std::string& name) const { return (path / name).string(); }
};

inline std::string read_bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

inline void write_bytes(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// The three data files of a catalogue directory, byte for byte.
struct Files {
  std::string titles, extended, purchases;
  friend bool operator==(const Files&, const Files&) = default;
};

inline Files files_of(const TempDir& dir) {
  return {read_bytes(dir.file("REELCHRN.DAT")), read_bytes(dir.file("REELCHR2.Dat")),
          read_bytes(dir.file("REELCHR3.DAT"))};
}

inline void write_files(const TempDir& dir, const Files& files) {
  write_bytes(dir.file("REELCHRN.DAT"), files.titles);
  write_bytes(dir.file("REELCHR2.Dat"), files.extended);
  write_bytes(dir.file("REELCHR3.DAT"), files.purchases);
}

// The files of `dir` as menu option 9 leaves them.
inline void reset_catalogue(const TempDir& dir) {
  store::Store store(platform::system_files(), dir.path.string());
  store.open_all();
  store::reset_files(store);
  store.close_all();
}

// The replay input that can also keep every distinct screen the program showed.
struct RecordingInput : platform::ReplayInput {
  using platform::ReplayInput::ReplayInput;
  bool recording = false;
  std::vector<std::string> shown;
  void present(const platform::TextScreen& screen) override {
    platform::ReplayInput::present(screen);
    if (!recording) return;
    std::string dump = platform::text_dump(screen);
    if (shown.empty() || shown.back() != dump) shown.push_back(dump);
  }
  bool showed(const std::string& utf8_text) const {
    for (const auto& dump : shown)
      if (dump.find(utf8_text) != std::string::npos) return true;
    return false;
  }
};

// The real program run in `dir` as a user runs it, with `script` as its standard input;
// `runner` is a command that runs it, as another user for instance.
struct ProgramRun {
  int status;
  std::string out, err;
};
inline ProgramRun run_program(const TempDir& dir, const std::string& arguments,
                              const std::string& script, const std::string& runner = "") {
  std::ofstream(dir.file("script"), std::ios::binary) << script;
  std::string command = "cd '" + dir.path.string() + "' && " + runner +
                        "'" REELCHRONICLE_BINARY "' " + arguments + " <script >out 2>err";
  int status = std::system(command.c_str());
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, read_bytes(dir.file("out")),
          read_bytes(dir.file("err"))};
}

struct Headless {
  explicit Headless(const std::string& script, const std::string& directory,
                    platform::FileSystem& files = platform::system_files())
      : input(platform::parse_key_script(script), dumps),
        keyboard(input, screen),
        speaker([this] { input.bell(); }, false,
                [this](std::string_view tune) { input.tune(tune); }),
        sink(directory + "/LPT1.TXT"),
        printer(sink),
        program(Machine{screen, keyboard, speaker, printer, files, directory}) {
    input.set_trace(&trace);
  }

  // The text of a row (code page 437 bytes), columns from..to inclusive.
  std::string row_text(int row, int from = 1, int to = 80) const {
    std::string text;
    for (int col = from; col <= to; ++col) text += static_cast<char>(screen.cell(row, col).ch);
    return text;
  }

  std::ostringstream dumps;
  std::ostringstream trace;  // beeps, tunes and pauses with their screens, as --trace writes them
  platform::TextScreen screen;
  RecordingInput input;
  platform::Keyboard keyboard;
  platform::Speaker speaker;
  platform::FilePrinterSink sink;
  platform::LinePrinter printer;
  Program program;
};

// A fresh directory and one headless program at a time in it.
struct HeadlessTest : ::testing::Test {
  TempDir dir;
  std::unique_ptr<Headless> run;
  // The whole program on `script`; `record` keeps every screen shown, for showed().
  Headless& start(const std::string& script, bool record = false,
                  platform::FileSystem& files = platform::system_files()) {
    Headless& h = headless(script, files);
    h.input.recording = record;
    app::run(h.program);
    return h;
  }

  Headless& headless(const std::string& script,
                     platform::FileSystem& files = platform::system_files()) {
    run = std::make_unique<Headless>(script, dir.path.string(), files);
    return *run;
  }
  // The text dumps the script asked for, in order, then the one made when the keys ran out.
  std::vector<std::string> dumps() const {
    std::vector<std::string> out;
    const std::string all = run->dumps.str();
    for (std::size_t at = 0; at < all.size();) {
      const auto end = all.find("--\n", at);
      out.push_back(all.substr(at, end - at));
      at = end + 3;
    }
    return out;
  }
};

}  // namespace testing_support
