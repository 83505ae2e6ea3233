// The application shell driven headless through whole runs of the program.
#include <fcntl.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <optional>

#include "app/app.h"
#include "platform/errors.h"
#include "support/headless.h"

namespace {

using testing_support::Headless;
using testing_support::HeadlessTest;
using testing_support::TempDir;

// Most tests here play a key script through the whole program and then judge what is left behind:
// screen dumps, beeps, files on disk and the shell's flags. A script that runs out of keys ends
// the run and leaves one more dump than it asked for. Where a script is not enough, a test calls
// the error trap directly, brings its own key input or file system, or starts the real binary as a
// user who may not write.
struct ShellTest : HeadlessTest {};

TEST_F(ShellTest, FirstMenuShowsTheF1F10StripOnlyOnce) {
  Headless& h = start("{dump}5");
  auto shown = dumps();
  // The script asks for one dump and running out of keys adds the second, so shown[0] is the first
  // menu and shown[1] the menu after option 5.
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_NE(shown[0].find(" F1 - End"), std::string::npos);
  EXPECT_NE(shown[0].find("F10 - Instructions"), std::string::npos);
  EXPECT_EQ(shown[1].find("F10 - Instructions"), std::string::npos);
  EXPECT_EQ(h.input.beeps(), 0);
}

TEST_F(ShellTest, TheTitleIsNeverSeenHalfDrawn) {
  Headless& h = start("", true);
  int title_screens = 0;
  for (const auto& shown : h.input.shown) {
    // The shade character takes three bytes in UTF-8, so a top row of 40 of them puts the first
    // newline at byte 120. A screen of another width or with another top row is passed over.
    if (shown.find('\n') != 40 * std::string("\u2591").size()) continue;  // 80 columns
    ++title_screens;
    EXPECT_NE(shown.find("REELCHRONICLE"), std::string::npos);
    EXPECT_NE(shown.find("ver 3.05"), std::string::npos);
  }
  // The text changes in the first pass only, as the shaded chain grows one cell a step.
  EXPECT_GE(title_screens, 18) << "the animation shows its steps";
}

TEST_F(ShellTest, StartUpCreatesTheThreeFilesEmptyAndEndsIn80Columns) {
  Headless& h = start("");
  // The spelling counts on a case-sensitive file system, including the mixed case of the second
  // name.
  for (const char* name : {"REELCHRN.DAT", "REELCHR2.Dat", "REELCHR3.DAT"}) {
    ASSERT_TRUE(std::filesystem::exists(dir.file(name))) << name;
  }
  EXPECT_EQ(h.screen.columns(), 80);
  EXPECT_TRUE(h.program.store.title_file.is_open());
  EXPECT_TRUE(h.keyboard.is_enabled(1));
  EXPECT_TRUE(h.keyboard.is_enabled(10));
  EXPECT_FALSE(h.program.shell.FirstMenu);
}

TEST_F(ShellTest, F2TwiceLeavesTheScreenAsItWas) {
  start("{dump}{F2}{dump}{F2}{dump}");
  auto shown = dumps();
  // Three dumps from the script and one from the end of the keys.
  ASSERT_EQ(shown.size(), 4u);
  EXPECT_NE(shown[0], shown[1]);
  EXPECT_EQ(shown[0], shown[2]);
  EXPECT_FALSE(run->program.shell.KeyStripShown);
}

TEST_F(ShellTest, KeyStripComesBackAtTheNextMenu) {
  start("{F2}5{dump}");
  auto shown = dumps();
  EXPECT_TRUE(run->program.shell.KeyStripShown);
  EXPECT_NE(shown[0].find("F7 - Show Last Viewed"), std::string::npos);
}

TEST_F(ShellTest, F2OverAScreenThatDroppedTheStripShowsItWithoutOldRows) {
  // Option 7 clears the screen for its prompt and does not draw the strip again.
  start("{F2}7{dump}{F2}{dump}{F2}{dump}");
  // The strip was turned on at the menu and option 7 wiped it, so the F2 after the first dump has
  // to draw it, not take it away. The F2 after that must give back exactly the screen of shown[0].
  auto shown = dumps();
  ASSERT_GE(shown.size(), 3u);
  EXPECT_EQ(shown[0].find("F7 - Show Last Viewed"), std::string::npos);
  EXPECT_NE(shown[1].find("F7 - Show Last Viewed"), std::string::npos);
  EXPECT_EQ(shown[1].find("Enter Nunber"), std::string::npos) << "no menu rows pasted back";
  EXPECT_EQ(shown[2], shown[0]);
  EXPECT_FALSE(run->program.shell.KeyStripShown);
}

TEST_F(ShellTest, F6WorksOncePerRunThenBeeps) {
  Headless& h = start("{F6}{F6}5{F6}", true);
  // The filter is still on after three presses: the later ones only beep and do not switch it
  // back.
  EXPECT_TRUE(h.program.shell.AdultFilter);
  EXPECT_TRUE(h.input.showed("F6 OPTION ENTERED"));
  EXPECT_EQ(h.input.beeps(), 2);  // the second F6 at the first menu and the one at the next
}

TEST_F(ShellTest, F10WorksOnlyAtTheFirstMenu) {
  Headless& first = start("{F10}");
  EXPECT_EQ(first.input.beeps(), 0);
  Headless& later = start("5{F10}");
  EXPECT_EQ(later.input.beeps(), 1);
}

TEST_F(ShellTest, TheMenuSwitchesOffWhatAnOperationCutShortLeftOn) {
  // The program is only set up here. The keys are played by app::run below, so the traps can be
  // armed first, as a broken-off operation would leave them.
  Headless& h = headless("{F3}{F4}{F5}{F7}{F8}{F9}{PgUp}{PgDn}{F2}{dump}");
  int runs = 0;
  for (int trap : {3, 4, 5, 7, 8, 9, platform::trap::PageUp, platform::trap::PageDown}) {
    h.keyboard.bind(trap, [&runs] { ++runs; });
    h.keyboard.enable(trap);
  }
  h.keyboard.hold_for_window();  // a window left open by the error trap
  app::run(h.program);
  EXPECT_EQ(runs, 0);
  // The eight armed keys each beep as ordinary keys, while F2 is the ninth key and adds no beep.
  EXPECT_EQ(h.input.beeps(), 8);
  EXPECT_TRUE(h.program.shell.KeyStripShown) << "F2 works again";
}

TEST_F(ShellTest, NonDigitKeysAtTheMenuBeep) {
  Headless& h = start("{Up}x{Enter}{F3}{F12}");
  // One beep for each of the five keys, function keys without a trap at the menu included.
  EXPECT_EQ(h.input.beeps(), 5);
}

TEST_F(ShellTest, ZeroAndF1EndTheProgramAndCloseTheFiles) {
  for (const char* script : {"0", "{F1}"}) {
    Headless& h = start(script);
    EXPECT_TRUE(h.input.finished()) << script;
    EXPECT_EQ(h.input.dumps(), 0) << script;  // ended by itself, not by running out of keys
    EXPECT_FALSE(h.program.store.title_file.is_open()) << script;
    EXPECT_EQ(h.row_text(5), std::string(80, ' ')) << script;
  }
}

TEST_F(ShellTest, KeysAfterTheEndAreNotRead) {
  Headless& h = start("0123");
  // The 0 ends the run with 1, 2 and 3 still unread.
  EXPECT_FALSE(h.input.finished());
}

TEST_F(ShellTest, ADataFileThatCannotBeCreatedGivesTheWarningThenTheMenu) {
  // A directory under the file's name cannot be opened for writing, which makes the failure happen
  // for root too.
  std::filesystem::create_directory(dir.file("REELCHR3.DAT"));
  Headless& h = start("{dump}", true);
  EXPECT_TRUE(h.input.showed("WARNING !!!"));
  EXPECT_FALSE(h.input.showed("The Printer is not responding"));
  EXPECT_NE(dumps()[0].find("F10 - Instructions"), std::string::npos);
  EXPECT_EQ(h.input.beeps(), 2);
  // The failure of one file does not close the title file, which did open.
  EXPECT_TRUE(h.program.store.title_file.is_open());
  EXPECT_FALSE(h.program.store.purchase_file.is_open());
}

// The parameter is a device error number and whether the warning for it must carry the printer
// lines.
struct ErrorTrapTest : ::testing::TestWithParam<std::pair<int, bool>> {};

TEST_P(ErrorTrapTest, WarningScreenWithPrinterLinesOnlyWhenThePrinterDoesNotAnswer) {
  auto [number, printer_lines] = GetParam();
  TempDir dir;
  Headless h("", dir.path.string());
  // Colours unlike the trap's own, so that the checks at the end prove they were put back.
  h.screen.set_colour(15, 1);
  app::error_trap(h.program, platform::DeviceError{number});
  EXPECT_EQ(h.input.beeps(), 2);
  EXPECT_EQ(platform::background_of(h.screen.cell(12, 40).attr), 4);  // cleared to red
  if (printer_lines) {
    // row_text takes a row, then the first and last column, both included: 17 to 67 covers the 51
    // characters of this line.
    EXPECT_EQ(h.row_text(13, 17, 67), "The Printer is not responding. Check that it is on.");
    EXPECT_EQ(h.row_text(15, 15, 66), "If it is then there is a fault with the connections.");
    EXPECT_EQ(h.row_text(17, 13, 69), "      You are being returned to the program.             ");
    EXPECT_EQ(h.screen.cell(13, 17).attr, platform::attribute(14, 4));
  } else {
    EXPECT_EQ(h.row_text(13, 17, 65), "A problem has occurred that may have violated the");
  }
  EXPECT_EQ(h.screen.foreground(), 15);
  EXPECT_EQ(h.screen.background(), 1);
}

// 27 lies close to the two printer numbers but must give the general text, so the choice cannot be
// a range open upwards from 24.
INSTANTIATE_TEST_SUITE_P(Failures, ErrorTrapTest,
                         ::testing::Values(std::pair{24, true}, std::pair{25, true},
                                           std::pair{27, false}, std::pair{61, false}));

}  // namespace

// Keys typed while the title runs: at its check points, before any wait.
struct TypingDuringTitle : platform::KeyInput {
  // Null until the first present. Until then read serves the later queue.
  const platform::TextScreen* screen = nullptr;
  std::deque<platform::KeyPress> during_title{{platform::function_key(1)}, {"2"}};
  std::deque<platform::KeyPress> later{{"0"}};
  int beeps = 0;
  void present(const platform::TextScreen& s) override { screen = &s; }
  std::optional<platform::KeyPress> read(bool waiting) override {
    // The title runs in 40 columns and the menu in 80, so the width of the last presented screen
    // tells which phase is asking.
    auto& keys = screen && screen->columns() == 40 ? during_title : later;
    if (keys.empty()) {
      // A wait with nothing left to give would never return, so it ends the program instead.
      if (waiting) throw platform::EndProgram{};
      return std::nullopt;
    }
    // Outside the title a mere poll gets no key. The 0 is thus kept for a real wait and cannot be
    // swallowed at a check point on the way to the menu.
    if (!waiting && &keys == &later) return std::nullopt;
    auto press = keys.front();
    keys.pop_front();
    return press;
  }
  // Pauses cost no time, so the whole title animation runs at once.
  void sleep(std::chrono::milliseconds) override {}
  void bell() override { ++beeps; }
};

TEST(TitleSequence, KeysTypedMeanwhileWaitForTheMenuAndF1DoesNotEndIt) {
  TempDir dir;
  TypingDuringTitle input;
  platform::TextScreen screen;
  // The machine is put together by hand because Headless brings its own scripted input, which does
  // not tell the title from the menu.
  platform::Keyboard keyboard(input, screen);
  platform::Speaker speaker([&] { input.bell(); }, false);
  platform::FilePrinterSink sink(dir.file("LPT1.TXT"));
  platform::LinePrinter printer(sink);
  Program program(
      Machine{screen, keyboard, speaker, printer, platform::system_files(), dir.path.string()});
  app::run(program);
  // The title's check points did take both keys off the queue; the beep below shows that F1 was
  // kept for the menu and not lost.
  EXPECT_TRUE(input.during_title.empty());
  EXPECT_TRUE(input.later.empty()) << "the menu ended on 0 after taking the queued keys";
  EXPECT_EQ(input.beeps, 1);  // F1, disabled during the title, is an ordinary key at the menu
}

// Root may create files anywhere, so a read-only directory is played by the file interface.
struct ReadOnlyDirectory : platform::FileSystem {
  int open(const std::string& path, int flags, int mode) override {
    // Only the making of a new file is refused, with a negative errno as the result. A file that
    // already exists opens as usual.
    if ((flags & O_CREAT) && !is_regular_file(path)) return -EACCES;
    return FileSystem::open(path, flags, mode);
  }
};

TEST(ReadOnlyCatalogue, EveryFailureEndsAtTheWarningAndTheMenuNeverACrash) {
  TempDir dir;
  ReadOnlyDirectory files;
  Headless h("9y{dump}", dir.path.string(), files);
  app::run(h.program);
  EXPECT_TRUE(h.input.finished());
  EXPECT_FALSE(std::filesystem::exists(dir.file("REELCHRN.DAT")));
  EXPECT_EQ(h.input.beeps(), 2 + 1 + 2);  // start-up's trap; the reset's beep and its trap
  EXPECT_NE(h.dumps.str().find("VIDEO MENU"), std::string::npos);
}

namespace {

// How a test runs the program as a user who may not write the catalogue: root writes anyway,
// so root runs it as nobody; nothing when that cannot be done.
std::optional<std::string> without_write_permission() {
  // An empty prefix means the program can run as the present user. Callers must tell it from
  // nullopt, which means that the test has to be skipped.
  if (::geteuid() != 0) return "";
  const std::string drop = "setpriv --reuid=nobody --regid=nogroup --clear-groups ";
  // The probe runs as nobody, so it fails both when setpriv is missing or refused and when nobody
  // cannot reach or execute the binary.
  if (std::system((drop + "test -x '" REELCHRONICLE_BINARY "' 2>/dev/null").c_str()) != 0)
    return std::nullopt;
  return drop;
}

}  // namespace

// Files the user may read but not write: the titles can be looked at, listed, printed,
// exported and checked; the first write ends at the warning, and not a byte changes.
TEST(ReadOnlyCatalogue, WithoutWritePermissionEverythingButAWriteWorks) {
  auto as_user = without_write_permission();
  if (!as_user) GTEST_SKIP() << "running as root, and setpriv cannot run the program as nobody";
  TempDir dir;
  // The catalogue is made and filled with full rights, before the files are write-protected.
  // Option 9 with Y creates it and 0 leaves.
  ASSERT_EQ(testing_support::run_program(dir, "--replay -", "9Y0").status, 0);
  std::ofstream(dir.file("in.csv")) << "title,year\nAlien,1979\nBrazil,1985\n";
  ASSERT_EQ(testing_support::run_program(dir, "import in.csv", "").status, 0);
  namespace fs = std::filesystem;
  fs::permissions(dir.path, fs::perms::all);  // the printer file and the trace may be made
  for (const char* name : {"REELCHRN.DAT", "REELCHR2.Dat", "REELCHR3.DAT"})
    fs::permissions(dir.file(name),
                    fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  // All three files joined into one string, so a single comparison at the end covers every run in
  // between.
  auto files = [&] {
    return testing_support::read_bytes(dir.file("REELCHRN.DAT")) +
           testing_support::read_bytes(dir.file("REELCHR2.Dat")) +
           testing_support::read_bytes(dir.file("REELCHR3.DAT"));
  };
  const std::string before = files();
  auto run = [&](const std::string& arguments, const std::string& keys = "") {
    return testing_support::run_program(dir, arguments, keys, *as_user);
  };
  auto trace = [&] { return testing_support::read_bytes(dir.file("trace")); };

  for (const char* looks :
       {"21{Enter}{F3}{F4} ", "21{Enter}{F7}{dump}", "3{Enter}{dump}x{dump}", "{F10}{dump}"}) {
    SCOPED_TRACE(looks);
    auto looked = run("--replay - --trace trace", looks);
    EXPECT_EQ(looked.status, 0) << looked.err;
    // Only the F10 script starts with a brace, and it shows the instructions. The others must show
    // the title.
    EXPECT_NE(looked.out.find(*looks == '{' ? "INTRODUCTION" : "ALIEN"), std::string::npos)
        << looked.out;
    EXPECT_EQ(trace().find("WARNING !!!"), std::string::npos) << "no failure on the way";
  }
  // Printed by F3 and F4 in the first script.
  EXPECT_NE(testing_support::read_bytes(dir.file("LPT1.TXT")).find("ALIEN"), std::string::npos);
  for (const char* writes :
       {"9Y", "21{Enter}{F9}{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}5{Enter}"}) {
    SCOPED_TRACE(writes);
    auto wrote = run("--replay - --trace trace", writes);
    // A failed write is no failure of the program here: the trap returns to the menu and the run
    // still ends with status 0. The import below reports 1 instead.
    EXPECT_EQ(wrote.status, 0) << wrote.err;
    EXPECT_NE(trace().find("WARNING !!!"), std::string::npos) << "the write reaches the trap";
  }
  auto exported = run("export");
  EXPECT_EQ(exported.status, 0) << exported.err;
  // Imported as Brazil, the title comes out in capitals under number 2, its place in the CSV.
  EXPECT_NE(exported.out.find("2,BRAZIL,"), std::string::npos);
  auto checked = run("check");
  EXPECT_EQ(checked.out, "the catalogue is sound\n");
  EXPECT_EQ(checked.status, 0);
  // An import stops at its first write and says that nothing changed.
  std::ofstream(dir.file("more.csv")) << "title\nCasino\n";
  auto imported = run("import more.csv");
  EXPECT_EQ(imported.status, 1);
  EXPECT_EQ(imported.err,
            "reelchronicle: the import failed (Permission denied); the catalogue is as it was\n");
  EXPECT_EQ(files(), before);
}
