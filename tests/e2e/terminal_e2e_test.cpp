// The real program in a private tmux server: what a person at an 80x25 terminal sees and gets.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/catalogue.h"
#include "support/headless.h"
#ifdef REELCHRONICLE_HAVE_CUPS
#include "support/cups_lab.h"
#endif

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Runs a program with these arguments and returns what it printed, or nothing when it failed.
// The output goes through a file, not a pipe: the tmux server that new-session starts keeps
// the client's output open for as long as it runs.
std::optional<std::string> run(const std::vector<std::string>& args) {
  std::vector<char*> argv;
  for (const auto& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  std::FILE* out = std::tmpfile();
  if (out == nullptr) return std::nullopt;
  pid_t child = ::fork();
  if (child == 0) {
    // Whoever started the tests may have blocked or ignored signals; the tmux server must see
    // its children end, and the program must see the signals sent to it.
    sigset_t none;
    sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
    for (int signal : {SIGCHLD, SIGINT, SIGQUIT, SIGTERM, SIGHUP}) std::signal(signal, SIG_DFL);
    ::dup2(::fileno(out), STDOUT_FILENO);
    int null = ::open("/dev/null", O_RDWR);
    ::dup2(null, STDIN_FILENO);
    ::dup2(null, STDERR_FILENO);
    ::execvp(argv[0], argv.data());
    ::_exit(127);
  }
  int status = 0;
  if (child > 0) ::waitpid(child, &status, 0);
  std::string text;
  std::rewind(out);
  char buffer[4096];
  std::size_t got;
  while ((got = std::fread(buffer, 1, sizeof buffer, out)) > 0) text.append(buffer, got);
  std::fclose(out);
  if (child < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
  return text;
}

std::string quoted(const std::string& text) {
  std::string out = "'";
  for (char ch : text) out += ch == '\'' ? std::string("'\\''") : std::string(1, ch);
  return out + "'";
}

// One character cell of a captured pane with the colours tmux reports for it.
struct PaneCell {
  std::string ch;
  int foreground = 39;  // SGR numbers: 30-37, 90-97, 39 for the default
  int background = 49;
  bool bold = false;
};

void apply_sgr(const std::string& params, PaneCell& style) {
  std::stringstream in(params.empty() ? "0" : params);
  std::string item;
  while (std::getline(in, item, ';')) {
    int n = item.empty() ? 0 : std::stoi(item);
    if (n == 0) {
      style = PaneCell{};
    } else if (n == 1) {
      style.bold = true;
    } else if (n == 22) {
      style.bold = false;
    } else if ((n >= 30 && n <= 37) || (n >= 90 && n <= 97) || n == 39) {
      style.foreground = n;
    } else if ((n >= 40 && n <= 47) || n == 49) {
      style.background = n;
    }
  }
}

// A captured line (UTF-8 with SGR sequences) as cells, one per column. tmux sends a colour
// only where it changes, so the style goes on from the line before.
std::vector<PaneCell> cells_of(const std::string& line, PaneCell& style) {
  std::vector<PaneCell> cells;
  for (std::size_t i = 0; i < line.size();) {
    if (line[i] == '\x1b' && i + 1 < line.size() && line[i + 1] == '[') {
      auto end = line.find_first_of("ABCDEFGHJKSTfmnsu", i + 2);
      if (end == std::string::npos) break;
      if (line[end] == 'm') apply_sgr(line.substr(i + 2, end - i - 2), style);
      i = end + 1;
      continue;
    }
    if (static_cast<unsigned char>(line[i]) < 32) {  // SO/SI and the like take no column
      ++i;
      continue;
    }
    std::size_t length = 1;
    while (i + length < line.size() &&
           (static_cast<unsigned char>(line[i + length]) & 0xC0) == 0x80)
      ++length;
    PaneCell cell = style;
    cell.ch = line.substr(i, length);
    cells.push_back(cell);
    i += length;
  }
  return cells;
}

// The program's process: the child of the pane's shell.
std::optional<pid_t> child_of(pid_t parent) {
  for (const auto& entry : fs::directory_iterator("/proc")) {
    std::ifstream stat(entry.path() / "stat");
    std::string text;
    if (!std::getline(stat, text)) continue;
    auto close = text.rfind(')');
    if (close == std::string::npos) continue;
    std::istringstream rest(text.substr(close + 1));
    std::string state;
    pid_t ppid = 0;
    rest >> state >> ppid;
    if (ppid == parent) return static_cast<pid_t>(std::stol(entry.path().filename().string()));
  }
  return std::nullopt;
}

bool tmux_installed() {
  return run({"tmux", "-V"}).has_value();
}

// The program in a pane of its own tmux server, in a directory of its own. The pane stays
// after the program has ended, so its exit status and the terminal it left can be read.
class Pane {
 public:
  // `prepare` may put files into the program's directory before it starts; `arguments` go on
  // the program's command line as they stand.
  explicit Pane(const std::string& term = "", const std::string& locale = "C.UTF-8",
                const std::function<void(const std::string&)>& prepare = {},
                const std::string& arguments = "")
      : socket_(dir_.path.filename().string()) {
    if (prepare) prepare(dir_.path.string());
    std::ofstream(dir_.file("tmux.conf")) << "set -g remain-on-exit on\n";
    std::string command =
        "LANG=" + locale + " LC_ALL=" + locale + " " + (term.empty() ? "" : "TERM=" + term + " ") +
        quoted(REELCHRONICLE_BINARY) + " " + arguments + "; status=$?; stty -a > " +
        quoted(dir_.file("stty.txt")) + " 2>&1; exit $status";
    started_ = run({"tmux", "-L", socket_, "-f", dir_.file("tmux.conf"), "new-session", "-d", "-c",
                    dir_.path.string(), "-x", "80", "-y", "25", command})
                   .has_value();
    if (started_) socket_path_ = format("#{socket_path}");
  }
  ~Pane() {
    tmux({"kill-server"});
    // The server leaves its socket behind.
    std::error_code ignored;
    if (!socket_path_.empty()) fs::remove(socket_path_, ignored);
  }
  Pane(const Pane&) = delete;
  Pane& operator=(const Pane&) = delete;

  bool started() const { return started_; }

  std::optional<std::string> tmux(std::vector<std::string> args) {
    args.insert(args.begin(), {"tmux", "-L", socket_});
    return run(args);
  }
  void keys(const std::vector<std::string>& names) {
    std::vector<std::string> args = {"send-keys"};
    args.insert(args.end(), names.begin(), names.end());
    tmux(args);
  }
  void resize(int width, int height) {
    tmux({"resize-window", "-x", std::to_string(width), "-y", std::to_string(height)});
  }
  std::string format(const std::string& text) {
    auto out = tmux({"display-message", "-p", text});
    if (!out) return "";
    if (!out->empty() && out->back() == '\n') out->pop_back();
    return *out;
  }
  // The pane's rows (counted from 1) as cells.
  std::vector<std::vector<PaneCell>> rows() {
    std::vector<std::vector<PaneCell>> rows;
    auto text = tmux({"capture-pane", "-p", "-e"});
    if (!text) return rows;
    std::istringstream in(*text);
    std::string line;
    PaneCell style;
    while (std::getline(in, line)) rows.push_back(cells_of(line, style));
    return rows;
  }
  // The text of `length` columns from (row, col), both counted from 1.
  std::string text_at(int row, int col, int length) {
    auto all = rows();
    std::string out;
    if (row < 1 || row > static_cast<int>(all.size())) return out;
    const auto& cells = all[row - 1];
    for (int c = col; c < col + length && c <= static_cast<int>(cells.size()); ++c)
      out += cells[c - 1].ch;
    return out;
  }
  bool shows(const std::string& text) {
    for (const auto& cells : rows()) {
      std::string line;
      for (const auto& cell : cells) line += cell.ch;
      if (line.find(text) != std::string::npos) return true;
    }
    return false;
  }
  // The pane's process has ended and tmux has its exit status or signal.
  bool dead() {
    if (format("#{pane_dead}") != "1") return false;
    if (!format("#{pane_dead_status}#{pane_dead_signal}").empty()) return true;
    // The tmux server now and then misses the SIGCHLD of the pane's shell and never collects
    // its status; another SIGCHLD makes it look again.
    auto server = format("#{pid}");
    if (!server.empty()) ::kill(static_cast<pid_t>(std::stol(server)), SIGCHLD);
    return false;
  }
  // The terminal modes the pane's shell found after the program.
  std::string stty() { return testing_support::read_bytes(dir_.file("stty.txt")); }

 private:
  testing_support::TempDir dir_;
  std::string socket_;
  std::string socket_path_;
  bool started_ = false;
};

// Polls until the condition holds or the time is up.
bool eventually(const std::function<bool()>& condition, std::chrono::milliseconds limit = 10s) {
  auto end = std::chrono::steady_clock::now() + limit;
  while (std::chrono::steady_clock::now() < end) {
    if (condition()) return true;
    std::this_thread::sleep_for(20ms);
  }
  return condition();
}

bool menu_shown(Pane& pane, int top = 0, int left = 0) {
  return pane.text_at(24 + top, 51 + left, 18) == "F10 - Instructions" &&
         pane.text_at(24 + top, 20 + left, 9) == " F1 - End";
}

// The shell got its terminal back: canonical input, echo and signals, and the main screen.
void expect_terminal_given_back(Pane& pane) {
  std::istringstream modes(pane.stty());
  std::vector<std::string> words;
  for (std::string word; modes >> word;)
    words.push_back(word.back() == ';' ? word.substr(0, word.size() - 1) : word);
  for (const char* mode : {"icanon", "echo", "isig"})
    EXPECT_NE(std::find(words.begin(), words.end(), mode), words.end()) << mode << " in\n"
                                                                        << pane.stty();
  EXPECT_EQ(pane.format("#{alternate_on}"), "0");
}

// From the menu through the instructions' first three screens to their page 1. Escape and 0 is
// F10, as a terminal that keeps F10 for itself lets the user type it.
void open_instructions_at_page_one(Pane& pane) {
  pane.keys({"Escape", "0"});
  ASSERT_TRUE(eventually([&] { return pane.shows("Reelchronicle is a customized data base"); }));
  pane.keys({"a"});
  ASSERT_TRUE(eventually([&] { return pane.shows("If scanning seems slow"); }));
  pane.keys({"b"});
  ASSERT_TRUE(eventually([&] { return pane.shows("It is also wise to make back-up"); }));
  pane.keys({"c"});
  ASSERT_TRUE(eventually([&] { return pane.text_at(2, 68, 7) == "page 1 "; }));
}

class TerminalEndToEnd : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!tmux_installed()) GTEST_SKIP() << "tmux is not installed";
  }
};

TEST_F(TerminalEndToEnd, TitleFillsTheWidthThenMenuTakesF2AndZero) {
  Pane pane;
  ASSERT_TRUE(pane.started());
  // The 40-column title: every cell two columns wide, the shade repeated, letters spaced.
  ASSERT_TRUE(eventually([&] {
    std::string shade;
    for (int i = 0; i < 80; ++i) shade += "\u2591";
    return pane.text_at(1, 1, 80) == shade &&
           pane.text_at(6, 27, 25) == "R E E L C H R O N I C L E";
  })) << pane.text_at(6, 1, 80);
  ASSERT_TRUE(eventually([&] { return menu_shown(pane); }));
  // PC white on blue: bright white (97) on blue (44), not on red (41).
  auto rows = pane.rows();
  const PaneCell& f10 = rows.at(23).at(50);
  EXPECT_EQ(f10.ch, "F");
  EXPECT_EQ(f10.foreground, 97);
  EXPECT_EQ(f10.background, 44);
  pane.keys({"F2"});
  // The key strip window covers the bottom rows.
  EXPECT_TRUE(eventually([&] {
    auto row = pane.text_at(24, 1, 80);
    return !row.empty() && row.find("F10 - Instructions") == std::string::npos;
  }));
  pane.keys({"0"});
  ASSERT_TRUE(eventually([&] { return pane.dead(); }));
  EXPECT_EQ(pane.format("#{pane_dead_status}"), "0");
  expect_terminal_given_back(pane);
}

TEST_F(TerminalEndToEnd, EightColourTerminalShowsTheMenuAndEscapeOneEnds) {
  Pane pane("screen");
  ASSERT_TRUE(pane.started());
  ASSERT_TRUE(eventually([&] { return menu_shown(pane); }));
  // Bright white is white in bold on 8 colours.
  auto rows = pane.rows();
  const PaneCell& f10 = rows.at(23).at(50);
  EXPECT_EQ(f10.foreground, 37);
  EXPECT_TRUE(f10.bold);
  EXPECT_EQ(f10.background, 44);
  // Escape and 1 at once is F1, which ends the program.
  pane.keys({"Escape", "1"});
  ASSERT_TRUE(eventually([&] { return pane.dead(); }));
  EXPECT_EQ(pane.format("#{pane_dead_status}"), "0");
  expect_terminal_given_back(pane);
}

TEST_F(TerminalEndToEnd, PlainLocaleStillDrawsTheMenuAndWorks) {
  Pane pane("", "C");
  ASSERT_TRUE(pane.started());
  ASSERT_TRUE(eventually([&] { return menu_shown(pane) && pane.shows("VIDEO MENU"); }));
  pane.keys({"F2"});
  EXPECT_TRUE(eventually([&] { return pane.shows("F7 - Show Last Viewed"); }));
  pane.keys({"0"});
  ASSERT_TRUE(eventually([&] { return pane.dead(); }));
  EXPECT_EQ(pane.format("#{pane_dead_status}"), "0");
  expect_terminal_given_back(pane);
}

TEST_F(TerminalEndToEnd, SmallTerminalShowsANoticeUntilItIsLargeEnough) {
  Pane pane;
  ASSERT_TRUE(pane.started());
  ASSERT_TRUE(eventually([&] { return menu_shown(pane); }));
  pane.resize(60, 20);
  EXPECT_TRUE(eventually([&] { return pane.shows("of at least 80 columns by 25 rows."); }));
  EXPECT_FALSE(pane.shows("F10 - Instructions"));
  // A very small one gets a shorter notice, every line of it whole.
  pane.resize(30, 8);
  EXPECT_TRUE(eventually([&] { return pane.shows("80 columns, 25 rows."); }));
  EXPECT_TRUE(pane.shows("(It is 30 by 8.)"));
  // A larger terminal shows the screen in its middle.
  pane.resize(100, 31);
  EXPECT_TRUE(eventually([&] { return menu_shown(pane, 3, 10); }));
  EXPECT_FALSE(pane.shows("80 columns by 25 rows"));
  pane.resize(80, 25);
  EXPECT_TRUE(eventually([&] { return menu_shown(pane); }));
  EXPECT_FALSE(pane.dead());
}

TEST_F(TerminalEndToEnd, TerminationSignalEndsWithTheTerminalGivenBack) {
  Pane pane;
  ASSERT_TRUE(pane.started());
  ASSERT_TRUE(eventually([&] { return menu_shown(pane); }));
  auto shell = std::stol(pane.format("#{pane_pid}"));
  auto program = child_of(static_cast<pid_t>(shell));
  ASSERT_TRUE(program);
  ASSERT_EQ(::kill(*program, SIGTERM), 0);
  ASSERT_TRUE(eventually([&] { return pane.dead(); }));
  // The shell reports death by a signal as 128 plus its number.
  EXPECT_EQ(pane.format("#{pane_dead_status}"), std::to_string(128 + SIGTERM));
  expect_terminal_given_back(pane);
}

TEST_F(TerminalEndToEnd, EscapeZeroOpensTheInstructionsAndThePageKeysTurnThem) {
  Pane pane;
  ASSERT_TRUE(pane.started());
  ASSERT_TRUE(eventually([&] { return menu_shown(pane); }));
  ASSERT_NO_FATAL_FAILURE(open_instructions_at_page_one(pane));
  pane.keys({"PPage"});
  ASSERT_TRUE(eventually([&] { return pane.text_at(2, 68, 7) == "page 2 "; }));
  EXPECT_EQ(pane.text_at(7, 8, 16), "  PROGRAM TITLE:");
  pane.keys({"NPage"});
  ASSERT_TRUE(eventually([&] { return pane.text_at(2, 68, 7) == "page 1 "; }));
  pane.keys({"Escape"});
  ASSERT_TRUE(eventually([&] { return pane.shows("VIDEO MENU"); }));
  EXPECT_FALSE(pane.shows("F10 - Instructions"));
  pane.keys({"0"});
  ASSERT_TRUE(eventually([&] { return pane.dead(); }));
  EXPECT_EQ(pane.format("#{pane_dead_status}"), "0");
}

TEST_F(TerminalEndToEnd, KeysOfAnotherTerminalTypeAreDroppedWholeNotTyped) {
  // tmux sends Home as "Escape [ 1 ~", which xterm's description does not know.
  Pane pane("xterm-256color");
  ASSERT_TRUE(pane.started());
  ASSERT_TRUE(eventually([&] { return menu_shown(pane); }));
  ASSERT_NO_FATAL_FAILURE(open_instructions_at_page_one(pane));
  pane.keys({"Home"});
  pane.keys({"PPage"});
  ASSERT_TRUE(eventually([&] { return pane.text_at(2, 68, 7) == "page 2 "; }))
      << "the viewer is still open";
  pane.keys({"Escape"});
  ASSERT_TRUE(eventually([&] { return pane.shows("VIDEO MENU"); }));

  // In the title field Escape beeps and Home is nothing; Escape and 1 is still F1.
  pane.keys({"1"});
  ASSERT_TRUE(eventually([&] { return pane.shows("REELCHRONICLE - NEW TITLE ENTRY"); }));
  pane.keys({"a", "b", "Escape", "c", "Home", "d"});
  ASSERT_TRUE(eventually([&] { return pane.text_at(5, 25, 5) == "ABCD_"; }))
      << pane.text_at(5, 1, 80);
  pane.keys({"Escape", "1"});
  ASSERT_TRUE(eventually([&] { return pane.dead(); }));
  EXPECT_EQ(pane.format("#{pane_dead_status}"), "0");
}

TEST_F(TerminalEndToEnd, ATitleRecordedWithTheKeyboardIsShownByOptionTwo) {
  Pane pane;
  ASSERT_TRUE(pane.started());
  ASSERT_TRUE(eventually([&] { return menu_shown(pane); }));
  auto type = [&](const std::string& text) { pane.tmux({"send-keys", "-l", text}); };
  auto enter = [&](int times = 1) {
    for (int n = 0; n < times; ++n) pane.keys({"Enter"});
  };
  pane.keys({"1"});
  ASSERT_TRUE(eventually([&] { return pane.shows("REELCHRONICLE - NEW TITLE ENTRY"); }));
  type("  a trip to home");
  enter();
  ASSERT_TRUE(eventually([&] { return pane.text_at(5, 25, 14) == "A TRIP TO HOME"; }));
  type("Ridley Scott");
  enter();
  type("79");
  enter();
  type("v");
  enter();
  type("s");
  enter();
  ASSERT_TRUE(eventually([&] { return pane.shows("DATE TITLE PURCHASED/CREATED"); }));
  type("010291");
  enter();
  enter(3);
  type("12.50");
  enter();
  ASSERT_TRUE(eventually([&] { return !pane.shows("DATE TITLE PURCHASED/CREATED"); }));
  type("c");
  enter();
  type("120");
  enter();
  type("1:02");
  enter();
  type("s");
  enter();
  type("y");
  enter();
  type("pg");
  enter();
  type("A crew meets a beast.");
  enter();
  ASSERT_TRUE(eventually([&] { return pane.shows("EXTENDED PROGRAM DISPLAY"); }));
  type("2");
  ASSERT_TRUE(eventually([&] { return pane.shows("EXTENDED DESCRIPTION - HORIZONTAL"); }));
  type("The crew of a tug answers a call.");
  enter(4);
  ASSERT_TRUE(eventually([&] { return pane.shows("VIDEO MENU"); }));

  pane.keys({"2"});
  ASSERT_TRUE(eventually([&] { return pane.shows("Enter Title Number to be listed"); }));
  type("1");
  enter();
  ASSERT_TRUE(eventually([&] { return pane.shows("A TRIP TO HOME"); })) << pane.text_at(7, 1, 80);
  EXPECT_TRUE(pane.shows("Ridley Scott"));
  EXPECT_TRUE(pane.shows("A crew meets a beast."));
  EXPECT_TRUE(pane.shows("VHS Tape"));
  // A key moves on to the description's page.
  pane.keys({"Space"});
  EXPECT_TRUE(eventually([&] { return pane.shows("The crew of a tug answers a call."); }));
  pane.keys({"Escape", "1"});
  ASSERT_TRUE(eventually([&] { return pane.dead(); }));
  EXPECT_EQ(pane.format("#{pane_dead_status}"), "0");
}

TEST_F(TerminalEndToEnd, OptionTwoShowsATitleAndF7ItsDetailsUntilF7Again) {
  Pane pane("", "C.UTF-8", [](const std::string& directory) {
    testing_support::Catalogue catalogue;
    testing_support::TitleFields title;
    title.title = "STAR WARS";
    title.artist = "George Lucas";
    title.rating = "PG";
    catalogue.titles = {{1, title}};
    catalogue.purchases = {{1, "010291123190 12.5   "}};
    catalogue.write(directory);
  });
  ASSERT_TRUE(pane.started());
  ASSERT_TRUE(eventually([&] { return menu_shown(pane); }));
  pane.keys({"2"});
  ASSERT_TRUE(eventually([&] { return pane.shows("Enter Title Number to be listed...? "); }));
  pane.keys({"1", "Enter"});
  ASSERT_TRUE(eventually([&] { return pane.text_at(4, 38, 9) == "STAR WARS"; }));
  EXPECT_EQ(pane.text_at(18, 63, 16), "Press Any Key To");
  pane.keys({"F7"});
  ASSERT_TRUE(eventually([&] { return pane.text_at(12, 24, 14) == "        $12.50"; }));
  EXPECT_EQ(pane.text_at(16, 29, 8), "01/02/91");
  pane.keys({"F7"});
  ASSERT_TRUE(eventually([&] { return !pane.shows("Origination Date"); }));
  EXPECT_EQ(pane.text_at(7, 36, 12), "George Lucas") << "the page is whole again";
  pane.keys({"x"});
  ASSERT_TRUE(eventually([&] { return pane.shows("VIDEO MENU"); }));
  pane.keys({"0"});
  ASSERT_TRUE(eventually([&] { return pane.dead(); }));
  EXPECT_EQ(pane.format("#{pane_dead_status}"), "0");
}

#ifdef REELCHRONICLE_HAVE_CUPS
TEST_F(TerminalEndToEnd, F1WhileAPrintoutIsWatchedEndsTheProgramAtOnceAndTheJobStays) {
  testing_support::CupsLab lab;
  if (!lab.start()) GTEST_SKIP() << lab.skip_reason();
  // An off-line printer: the job would be watched for the whole window.
  ASSERT_EQ(lab.run("echo offline-wait >" + lab.output_path() + ".mode"), 0);
  Pane pane(
      "", "C.UTF-8",
      [](const std::string& directory) {
        testing_support::Catalogue catalogue;
        testing_support::TitleFields title;
        title.title = "STAR WARS";
        catalogue.titles = {{1, title}};
        catalogue.write(directory);
      },
      "--printer cups:lp1");
  ASSERT_TRUE(pane.started());
  ASSERT_TRUE(eventually([&] { return menu_shown(pane); }));
  pane.keys({"6"});
  ASSERT_TRUE(eventually([&] { return pane.shows("Please Enter Type of Listing desired"); }))
      << pane.text_at(20, 1, 80);
  pane.keys({"Enter"});
  // The job is with the scheduler and the program watches it.
  ASSERT_TRUE(eventually([&] { return !lab.jobs_left().empty(); }));
  EXPECT_TRUE(pane.shows("SCANNING FILES...")) << "the listing's own screen, not a frozen one";
  EXPECT_FALSE(pane.shows("WARNING !!!"));
  pane.keys({"F1"});
  ASSERT_TRUE(eventually([&] { return pane.dead(); }, 2s)) << "F1 does not wait for the watch";
  EXPECT_EQ(pane.format("#{pane_dead_status}"), "0");
  // What was sent stays sent: the printer prints it once it is back.
  ASSERT_EQ(lab.run("echo ok >" + lab.output_path() + ".mode"), 0);
  ASSERT_TRUE(lab.wait_for_output(10));
  EXPECT_NE(lab.output().find("STAR WARS"), std::string::npos);
}
#endif

}  // namespace
