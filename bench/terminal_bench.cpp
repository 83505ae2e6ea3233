// Bytes the terminal layer sends for the screen changes a user sees, through the real layer
// into a pseudo-terminal (TERM=xterm-256color, UTF-8), against the tight encoding of the same
// change: cursor addressing and 16-colour SGR, each changed cell sent once, a gap of up to six
// unchanged cells sent again rather than jumped, a colour sent only when it changes, no repeat
// or erase. A key's change runs from one wait for a key to the next; the title animation (in
// its real two seconds) is held against the tight encoding of every one of its 880 refreshes,
// of which the layer shows about 60 a second. Counters: bytes sent over tight bytes.
#include <benchmark/benchmark.h>
#include <pty.h>
#include <unistd.h>

#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "app/app.h"
#include "platform/cp437.h"
#include "platform/keys.h"
#include "platform/terminal.h"
#include "platform/terminal_cells.h"
#include "store/store.h"

namespace {

namespace fs = std::filesystem;
using platform::Cell;
using platform::TextScreen;

// The other side of a pseudo-terminal that stands in for standard input and output while it
// lives: everything written to the terminal is counted, up to a marker byte (NUL, which the
// layer never sends).
class CountingTerminal {
 public:
  CountingTerminal() {
    winsize size{};
    size.ws_row = 25;
    size.ws_col = 80;
    ::openpty(&master_, &slave_, nullptr, nullptr, &size);
    saved_in_ = ::dup(STDIN_FILENO);
    saved_out_ = ::dup(STDOUT_FILENO);
    ::dup2(slave_, STDIN_FILENO);
    ::dup2(slave_, STDOUT_FILENO);
    reader_ = std::thread([this] { read_all(); });
  }
  ~CountingTerminal() {
    ::dup2(saved_in_, STDIN_FILENO);
    ::dup2(saved_out_, STDOUT_FILENO);
    ::close(saved_in_);
    ::close(saved_out_);
    ::close(slave_);
    reader_.join();
    ::close(master_);
  }
  // The bytes sent since the last call.
  std::size_t sent() {
    ::write(STDOUT_FILENO, "", 1);
    std::unique_lock lock(mutex_);
    marked_.wait(lock, [this] { return markers_ > 0; });
    --markers_;
    const std::size_t bytes = counted_;
    counted_ = 0;
    return bytes;
  }

 private:
  void read_all() {
    char buffer[65536];
    for (;;) {
      const ssize_t got = ::read(master_, buffer, sizeof buffer);
      if (got <= 0) return;
      std::lock_guard lock(mutex_);
      for (ssize_t i = 0; i < got; ++i) {
        if (buffer[i] == '\0') {
          ++markers_;
          marked_.notify_one();
        } else {
          ++counted_;
        }
      }
    }
  }

  int master_ = -1, slave_ = -1, saved_in_ = -1, saved_out_ = -1;
  std::thread reader_;
  std::mutex mutex_;
  std::condition_variable marked_;
  std::size_t counted_ = 0;
  int markers_ = 0;
};

// The tight encoding, with its own pen and cursor carried from change to change as a
// terminal carries them.
class TightEncoding {
 public:
  using Grid = TextScreen::Cells;

  std::size_t change(const Grid& after, std::optional<std::pair<int, int>> cursor) {
    std::size_t bytes = 0;
    for (int r = 0; r < 25; ++r) {
      for (int c = 0; c < 80; ++c) {
        const auto i = static_cast<std::size_t>(r * 80 + c);
        if (known_ && after[i] == shown_[i]) continue;
        if (row_ == r && col_ <= c && c - col_ <= 6) {
          for (int gap = col_; gap < c; ++gap)
            bytes += cell(after[static_cast<std::size_t>(r * 80 + gap)]);
        } else {
          bytes += move(r, c);
        }
        bytes += cell(after[i]);
        col_ = c + 1 < 80 ? c + 1 : -100;
        row_ = r;
      }
    }
    shown_ = after;
    known_ = true;
    if (cursor.has_value() != cursor_shown_) bytes += 6;  // \e[?25h or \e[?25l
    cursor_shown_ = cursor.has_value();
    if (cursor && (cursor->first != row_ || cursor->second != col_)) {
      bytes += move(cursor->first, cursor->second);
      row_ = cursor->first;
      col_ = cursor->second;
    }
    return bytes;
  }

 private:
  std::size_t move(int r, int c) {
    row_ = r;
    col_ = c;
    return std::to_string(r + 1).size() + std::to_string(c + 1).size() + 4;  // \e[R;CH
  }
  std::size_t cell(Cell cell) {
    std::size_t bytes = platform::utf8(platform::cp437_to_unicode(cell.ch)).size();
    const int fg = platform::foreground_of(cell.attr), bg = platform::background_of(cell.attr);
    const bool blink = platform::blinks(cell.attr);
    if (blink != blink_) bytes += blink ? 4 : 5;  // \e[5m, \e[25m
    if (fg != fg_) bytes += 5;                    // \e[3Xm or \e[9Xm
    if (bg != bg_) bytes += 5;                    // \e[4Xm
    fg_ = fg;
    bg_ = bg;
    blink_ = blink;
    return bytes;
  }

  Grid shown_{};
  bool known_ = false;
  int fg_ = -1, bg_ = -1;
  bool blink_ = false;
  int row_ = -1, col_ = -100;
  bool cursor_shown_ = true;
};

struct Tally {
  std::size_t sent = 0, tight = 0, changes = 0;
};

// Keys from a script, each with the name of the change it makes; the screen goes to the real
// terminal layer and to the tight encoding.
class MeasuredInput : public platform::KeyInput {
 public:
  MeasuredInput(std::vector<std::pair<std::string, std::string>> steps, CountingTerminal& pty,
                platform::Terminal& terminal)
      : steps_(std::move(steps)), pty_(pty), terminal_(terminal) {}

  void present(const TextScreen& screen) override {
    screen_ = &screen;
    terminal_.present(screen);
    // The title animation, before the first wait, is counted refresh by refresh.
    if (label_ == "title animation") close_change();
  }
  std::optional<platform::KeyPress> read(bool waiting) override {
    if (!waiting) return std::nullopt;
    if (pending_.empty()) {
      // The layer shows the screen when the program waits; nobody types on the terminal.
      terminal_.read(true);
      close_change();
      if (next_ >= steps_.size()) throw platform::EndProgram{};
      label_ = steps_[next_].first;
      for (const auto& item : platform::parse_key_script(steps_[next_].second))
        if (!item.dump) pending_.push_back(item.key);
      ++next_;
    }
    platform::Key key = pending_.front();
    pending_.erase(pending_.begin());
    return platform::KeyPress{key};
  }
  // The pauses take their real time: the layer shows what a user would see.
  void sleep(std::chrono::milliseconds duration) override { terminal_.sleep(duration); }
  void bell() override {}

  std::map<std::string, Tally> tallies;

 private:
  void close_change() {
    if (screen_ == nullptr) return;
    const std::size_t sent = pty_.sent();
    std::optional<std::pair<int, int>> cursor;
    if (screen_->cursor_shown()) {
      const int scale = screen_->visible_columns() == 40 ? 2 : 1;
      cursor = {screen_->cursor_row() - 1, (screen_->cursor_col() - 1) * scale};
    }
    const std::size_t tight = tight_.change(
        platform::terminal_grid(screen_->visible(), screen_->visible_columns()), cursor);
    if (sent == 0 && tight == 0) return;
    Tally& t = tallies[label_];
    t.sent += sent;
    t.tight += tight;
    ++t.changes;
  }

  std::vector<std::pair<std::string, std::string>> steps_;
  std::size_t next_ = 0;
  std::vector<platform::Key> pending_;
  std::string label_ = "title animation";
  CountingTerminal& pty_;
  platform::Terminal& terminal_;
  const TextScreen* screen_ = nullptr;
  TightEncoding tight_;
};

// A catalogue of 100 titles, enough for several pages of option 4.
fs::path catalogue() {
  std::string pattern = (fs::temp_directory_path() / "reelbench-XXXXXX").string();
  fs::path dir = ::mkdtemp(pattern.data());
  std::ofstream titles(dir / store::TitleFileName, std::ios::binary);
  for (int n = 1; n <= store::LastTitleRecord; ++n) {
    store::TitleRecord record;
    if (n <= 100) {
      record.set_status(store::InUseMarker);
      record.set_title("TITLE " + std::to_string((n * 37) % 100) + " OF THE SHELF");
      record.set_artist("ARTIST " + std::to_string(n));
      record.set_rating("PG");
    }
    titles << record.bytes();
  }
  std::ofstream extended(dir / store::ExtendedFileName, std::ios::binary);
  store::ExtendedRecord placeholder;
  placeholder.set_kind(store::PlaceholderKind);
  extended << placeholder.bytes();
  std::ofstream purchases(dir / store::PurchaseFileName, std::ios::binary);
  for (int n = 1; n <= store::LastPurchaseRecord; ++n) purchases << store::PurchaseRecord{}.bytes();
  return dir;
}

void BM_TerminalBytes_vs_TightEncoding(benchmark::State& state) {
  const fs::path dir = catalogue();
  const std::string old_term = std::getenv("TERM") ? std::getenv("TERM") : "";
  ::setenv("TERM", "xterm-256color", 1);
  ::setenv("LC_ALL", "C.UTF-8", 1);
  std::map<std::string, Tally> tallies;
  for (auto _ : state) {
    CountingTerminal pty;
    {
      platform::Terminal terminal;
      pty.sent();  // what setting the terminal up sends
      std::vector<std::pair<std::string, std::string>> steps = {
          {"F2 strip on", "{F2}"},
          {"F2 strip off", "{F2}"},
          {"F2 strip on", "{F2}"},
          {"F2 strip off", "{F2}"},
          {"", "4"},
          {"", "{Enter}"},
          {"option 4 page", " "},
          {"option 4 page", " "},
          {"option 4 page", " "},
          {"", "   "},
          {"", "2"},
          {"", "7"},
          {"showing a title", "{Enter}"},
          {"", " "},
          {"", "2"},
          {"", "4"},
          {"showing a title", "{Enter}"},
          {"", " "},
      };
      MeasuredInput input(steps, pty, terminal);
      TextScreen screen;
      platform::Keyboard keyboard(input, screen);
      platform::Speaker speaker([] {}, false);
      platform::FilePrinterSink sink((dir / "LPT1.TXT").string());
      platform::LinePrinter printer(sink);
      Program program(
          Machine{screen, keyboard, speaker, printer, platform::system_files(), dir.string()});
      app::run(program);
      tallies = input.tallies;
    }
  }
  fs::remove_all(dir);
  if (old_term.empty()) {
    ::unsetenv("TERM");
  } else {
    ::setenv("TERM", old_term.c_str(), 1);
  }
  auto name = [](std::string label) {
    for (char& ch : label) ch = ch == ' ' ? '_' : ch;
    return label;
  };
  for (const auto& [label, t] : tallies) {
    if (label.empty()) continue;
    state.counters[name(label) + "_ratio"] = double(t.sent) / double(t.tight);
    if (label == "title animation") {
      state.counters["title_animation_bytes"] = double(t.sent);
      state.counters["title_animation_refreshes"] = double(t.changes);
    }
  }
}
BENCHMARK(BM_TerminalBytes_vs_TightEncoding)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
