// The instructions behind F10 and their printout behind F5, driven through whole headless runs.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "app/app.h"
#include "help/help.h"
#include "platform/cp437.h"
#include "platform/errors.h"
#include "support/headless.h"

namespace {

using testing_support::Headless;
using testing_support::HeadlessTest;
using testing_support::read_bytes;

// One text dump, row by row, each row cut into its characters (UTF-8 sequences).
struct Dump {
  // A cell is a string and not a char because a box-drawing character takes several bytes; the
  // index in a row is thus the screen column less one.
  std::vector<std::vector<std::string>> rows;
  // Columns col to col + width - 1 of a row, counted from 1.
  std::string at(int row, int col, int width) const {
    std::string out;
    // Checked access: a dump with too few rows or columns throws and fails the test instead of
    // reading past the end.
    const auto& cells = rows.at(static_cast<std::size_t>(row - 1));
    for (int c = col; c < col + width; ++c) out += cells.at(static_cast<std::size_t>(c - 1));
    return out;
  }
  std::string row(int r) const { return at(r, 1, 80); }
  // Searches each row by itself, so text that runs on into the next row is not found. The dump
  // must have all 25 rows.
  bool has(const std::string& utf8) const {
    for (int r = 1; r <= 25; ++r)
      if (row(r).find(utf8) != std::string::npos) return true;
    return false;
  }
};

// A line "--" closes a dump, and rows after the last such line are dropped. The result has one
// entry for each dump finished, which is why the tests check its size before they index it.
std::vector<Dump> parse_dumps(const std::string& all) {
  std::vector<Dump> dumps;
  std::istringstream in(all);
  std::string line;
  Dump current;
  while (std::getline(in, line)) {
    if (line == "--") {
      dumps.push_back(current);
      current = {};
      continue;
    }
    std::vector<std::string> cells;
    for (std::size_t i = 0; i < line.size();) {
      // Bytes of the form 10xxxxxx continue a character. "┌" is the three bytes E2 94 8C and
      // becomes one cell.
      std::size_t length = 1;
      while (i + length < line.size() && (line[i + length] & 0xC0) == 0x80) ++length;
      cells.push_back(line.substr(i, length));
      i += length;
    }
    current.rows.push_back(cells);
  }
  return dumps;
}

std::string repeat(const std::string& keys, int count) {
  std::string out;
  for (int i = 0; i < count; ++i) out += keys;
  return out;
}

std::string blanks(int count) {
  return std::string(static_cast<std::size_t>(count), ' ');
}

// The form in which page and sheet numbers are expected: a space on either side, so 3 gives " 3 ".
std::string signed_form(int n) {
  return " " + std::to_string(n) + " ";
}

// Indexed by page from 1; entry 0 only fills the place. Pages hold 19 lines, so the starts go up
// by 19, except that pages 8 and 12 start one later: 115 + 19 is 134 and 192 + 19 is 211, the
// blank lines that no page shows.
constexpr int FirstLine[15] = {0, 1, 20, 39, 58, 77, 96, 115, 135, 154, 173, 192, 212, 231, 250};

// The help line as it stands on the screen from column 8: the rest of the row up to the
// window's edge is blank.
std::string shown_line(int number) {
  std::string text(help::help_line(number));
  // Padded before the conversion, while one byte is still one column; afterwards the length in
  // bytes may be greater than the width. No help line is longer than 72, so the count is not
  // negative.
  return platform::cp437_to_utf8(text + blanks(72 - static_cast<int>(text.size())));
}

// page must be 1 to 3. All three pages carry the same title, so a phrase from the text tells them
// apart.
bool is_intro(const Dump& d, int page) {
  const char* marks[] = {"Reelchronicle is a customized", "If scanning seems slow",
                         "It is also wise to make back-up"};
  return d.at(2, 37, 12) == "INTRODUCTION" && d.has(marks[page - 1]);
}

// Checks that the dump is help page `page` with its nineteen lines and its hints.
void expect_help_page(const Dump& d, int page) {
  SCOPED_TRACE("help page " + std::to_string(page));
  EXPECT_EQ(d.at(2, 37, 12), "INSTRUCTIONS");
  // The field is 11 columns wide for any page: 4 + 3 + 4 for page 9, 4 + 4 + 3 for page 10. The
  // blanks also show that no digit is left from the page before.
  EXPECT_EQ(d.at(2, 68, 11), "page" + signed_form(page) + blanks(page < 10 ? 4 : 3));
  for (int i = 0; i < 19; ++i)
    EXPECT_EQ(d.at(i + 3, 8, 72), shown_line(FirstLine[page] + i)) << "row " << i + 3;
  // The first page has no way back and the last no way on, so there the hint's place must be
  // blank, also when the page was reached from one that had the hint.
  EXPECT_EQ(d.at(22, 7, 20), page == 1 ? blanks(20) : "Page Down - Previous");
  EXPECT_EQ(d.at(22, 30, 14), page == 14 ? blanks(14) : "Page Up - Next");
  EXPECT_EQ(d.at(22, 50, 25), "Esc - Return to Main Menu");
}

bool is_menu(const Dump& d) {
  return d.has("VIDEO MENU") && d.has("1 - Create a New Entry File");
}

struct InstructionsTest : HeadlessTest {
  Headless& start(const std::string& script) { return HeadlessTest::start(script, true); }
  std::vector<Dump> dumps() const { return parse_dumps(run->dumps.str()); }
  std::string printout() const { return read_bytes(dir.file("LPT1.TXT")); }
};

TEST_F(InstructionsTest, ThreeIntroductionPagesThenHelpPageOne) {
  // The letters stand for any key; each turns one page, and the third opens the help.
  start("{F10}{dump}a{dump}b{dump}c{dump}");
  auto d = dumps();
  ASSERT_GE(d.size(), 4u);
  EXPECT_TRUE(is_intro(d[0], 1));
  EXPECT_TRUE(is_intro(d[1], 2));
  EXPECT_TRUE(is_intro(d[2], 3));
  expect_help_page(d[3], 1);
}

// On the first two pages every key turns the page; F5 is live only on the third.
class IntroductionKey : public InstructionsTest,
                        public ::testing::WithParamInterface<const char*> {};

TEST_P(IntroductionKey, TurnsTheFirstTwoPages) {
  std::string key = GetParam();
  // The key is pressed once on each of the first two pages, so a key that acts on only one of them
  // fails.
  Headless& h = start("{F10}" + key + "{dump}" + key + "{dump}");
  auto d = dumps();
  ASSERT_GE(d.size(), 2u);
  EXPECT_TRUE(is_intro(d[0], 2));
  EXPECT_TRUE(is_intro(d[1], 3));
  // The next checks matter for F5, F6 and F2: here they must turn the page and not print, set the
  // filter or show the key strip.
  EXPECT_FALSE(std::filesystem::exists(dir.file("LPT1.TXT")));
  EXPECT_FALSE(h.program.shell.AdultFilter);
  EXPECT_FALSE(h.program.shell.KeyStripShown);
  EXPECT_EQ(h.input.beeps(), 0);
}

INSTANTIATE_TEST_SUITE_P(Keys, IntroductionKey,
                         ::testing::Values("x", "5", "{Esc}", "{Enter}", "{F2}", "{F5}", "{F6}",
                                           "{PgUp}", "{PgDn}", "{Up}"));

TEST_F(InstructionsTest, F10IsNotStartedAgainInsideTheViewer) {
  start("{F10}{F10}{dump}");
  // Neither a restart nor a page turn: the second F10 leaves the first page standing, while the
  // keys of the test above would have gone on to the second.
  EXPECT_TRUE(is_intro(dumps().at(0), 1));
}

TEST_F(InstructionsTest, PageUpGoesForwardAndPageDownBackWithinOneToFourteen) {
  // Gives 17 dumps: pages 1 to 14, page 14 again after one Page Up too many, then page 1 after 13
  // steps back, and page 1 again after one more.
  std::string script = "{F10}abc" + repeat("{dump}{PgUp}", 13) + "{dump}{PgUp}{dump}" +
                       repeat("{PgDn}", 13) + "{dump}{PgDn}{dump}";
  start(script);
  auto d = dumps();
  ASSERT_GE(d.size(), 17u);
  for (int page = 1; page <= 14; ++page) expect_help_page(d[page - 1], page);
  expect_help_page(d[14], 14);  // Page Up on the last page
  expect_help_page(d[15], 1);
  expect_help_page(d[16], 1);  // Page Down on the first page
  // Colours of the hints and of the text.
  EXPECT_EQ(run->screen.cell(22, 50).attr, platform::attribute(14, 1));
  EXPECT_EQ(run->screen.cell(2, 68).attr, platform::attribute(15, 1));
  EXPECT_EQ(run->screen.cell(4, 9).attr, platform::attribute(15, 1));
}

TEST_F(InstructionsTest, OnAHelpPageOnlyPageKeysAndEscapeAct) {
  const std::string ignored =
      "x5 0{Enter}{BS}{Tab}{F2}{F3}{F4}{F5}{F6}{F7}{F8}{F9}{F10}{F11}{F12}{Up}{Down}{Left}"
      "{Right}{Home}{End}{Ins}{Del}";
  // Starts from page 2, which has a neighbour on both sides, so a key wrongly taken for either
  // page key would show.
  Headless& h = start("{F10}abc{PgUp}{dump}" + ignored + "{dump}{Esc}{dump}{F10}{dump}");
  auto d = dumps();
  ASSERT_GE(d.size(), 4u);
  expect_help_page(d[0], 2);
  // Compares the whole screen, so a key that drew anything at all would be noticed.
  EXPECT_EQ(d[1].rows, d[0].rows);
  EXPECT_TRUE(is_menu(d[2]));
  // None of the digits reached the menu: no choice was made, so F10 still works.
  EXPECT_TRUE(is_intro(d[3], 1));
  EXPECT_EQ(h.input.beeps(), 0);
  EXPECT_FALSE(h.program.shell.AdultFilter);
  EXPECT_FALSE(h.program.shell.KeyStripShown);
}

TEST_F(InstructionsTest, EscapeLeavesForTheMenuWhichStillTakesADigit) {
  start("{F10}abc{PgUp}{PgUp}{Esc}{dump}9{dump}");
  auto d = dumps();
  ASSERT_GE(d.size(), 2u);
  EXPECT_TRUE(is_menu(d[0]));
  EXPECT_FALSE(d[0].has("F10 - Instructions")) << "the first menu's hint is not drawn again";
  // The 9 was read as a menu choice, so the viewer left no key handling of its own behind.
  EXPECT_TRUE(d[1].has("YOU HAVE DECIDED TO DELETE ALL FILES"));
}

TEST_F(InstructionsTest, BackAtTheMenuTheKeysAreAsTheMenuHasThem) {
  Headless& h = start("{F10}abc{PgUp}{Esc}");
  // Trap numbers 1 to 10 are the function keys. F5 and the page keys belong to the viewer and must
  // be off again.
  for (int trap : {1, 2, 6, 10}) EXPECT_TRUE(h.keyboard.is_enabled(trap)) << trap;
  for (int trap : {5, platform::trap::PageUp, platform::trap::PageDown})
    EXPECT_FALSE(h.keyboard.is_enabled(trap)) << trap;
  // Outside 1 to 14, so no help page counts as shown once the viewer is left.
  EXPECT_EQ(h.program.help.page, 0);
}

TEST_F(InstructionsTest, F10AgainStartsAtTheFirstIntroductionPageAndHelpPageOne) {
  // The first visit ends on page 3, so a page number kept from it would show in the second dump.
  start("{F10}abc{PgUp}{PgUp}{Esc}{F10}{dump}abc{dump}");
  auto d = dumps();
  ASSERT_GE(d.size(), 2u);
  EXPECT_TRUE(is_intro(d[0], 1));
  expect_help_page(d[1], 1);
}

TEST_F(InstructionsTest, F10AfterAMenuChoiceBeepsAndShowsNothing) {
  // 9 followed by n chooses the reset and turns it down. The menu is back, but a choice has been
  // made, and that is what ends F10.
  Headless& h = start("9n{F10}{dump}");
  EXPECT_TRUE(is_menu(dumps().at(0)));
  EXPECT_FALSE(h.input.showed("INTRODUCTION"));
  EXPECT_EQ(h.input.beeps(), 2);  // the reset warning's and F10's
}

TEST_F(InstructionsTest, TheKeyStripIsBackAfterTheViewerAndF2TakesItAwayCleanly) {
  // This run visits the viewer too, so that the two menus compared below differ in nothing but the
  // key strip.
  start("{F10}abc{Esc}{dump}");
  Dump plain_menu = dumps().at(0);
  start("{F2}{F10}abc{PgUp}{Esc}{dump}{F2}{dump}");
  auto d = dumps();
  ASSERT_GE(d.size(), 2u);
  EXPECT_TRUE(d[0].has("F7 - Show Last Viewed"));
  EXPECT_TRUE(is_menu(d[0]));
  // Equal in every cell: F2 took the strip away and left no remains of it.
  EXPECT_EQ(d[1].rows, plain_menu.rows);
}

TEST_F(InstructionsTest, F6IsOffInsideTheViewerAndOnAgainAfterIt) {
  Headless& inside = start("{F10}{F6}{F6}{F6}{F6}{dump}{Esc}");
  expect_help_page(dumps().at(0), 1);  // three F6 turned the pages, the fourth did nothing
  EXPECT_FALSE(inside.program.shell.AdultFilter);
  EXPECT_FALSE(inside.input.showed("F6 OPTION ENTERED"));
  Headless& after = start("{F10}abc{Esc}{F6}");
  EXPECT_TRUE(after.program.shell.AdultFilter);
  Headless& filtered = start("{F6}{F10}abc{Esc}");
  // Leaving the viewer must not simply turn F6 on. It was disabled when the filter was set, and
  // the visit keeps it so.
  EXPECT_FALSE(filtered.keyboard.is_enabled(6)) << "the filter, once on, stays on";
}

TEST_F(InstructionsTest, F5AsksThenPrintsThenWaitsForAKeyThatLeavesForTheMenu) {
  // x lets the printing start, and the F2 after it ends the wait. The F5 before x must not count
  // as the key that was asked for.
  Headless& h = start("{F10}ab{F5}{dump}{F5}{dump}x{dump}{F2}{dump}");
  auto d = dumps();
  ASSERT_GE(d.size(), 4u);
  // The prompt on the reel frame; F5 again is the running handler's own key and does nothing.
  EXPECT_EQ(d[0].at(1, 1, 1), "┌");
  EXPECT_EQ(d[0].at(9, 25, 34), "Hit any key TO PRINT INSTRUCTIONS.");
  EXPECT_EQ(d[0].at(12, 28, 27), "MAKE CERTAIN PRINTER IS ON.");
  EXPECT_EQ(d[1].rows, d[0].rows);
  // Printed: the next key is awaited on the same frame.
  EXPECT_EQ(d[2].at(9, 25, 35), "Hit any key TO CONTINUE" + blanks(12));
  // The old prompt must be wiped. In row 9 the new message has 23 characters against 34 before,
  // hence the 12 blanks checked after it; this second line must vanish altogether.
  EXPECT_EQ(d[2].at(12, 28, 27), blanks(27));
  EXPECT_EQ(d[2].at(25, 80, 1), "┘");
  // F2 there is any key: back to the menu without a help page.
  EXPECT_TRUE(is_menu(d[3]));
  EXPECT_FALSE(h.input.showed("Esc - Return to Main Menu")) << "no help page";
  EXPECT_EQ(h.input.beeps(), 1);
  // Cleared on the way out, so the next visit does not begin as if it had just printed.
  EXPECT_FALSE(h.program.help.printed);
  EXPECT_FALSE(printout().empty());
}

TEST_F(InstructionsTest, AfterPrintingF2StaysOffUntilTheViewerIsLeft) {
  // The first F2 switches the strip on at the menu, the second is merely the key that ends the
  // wait after printing, and the third, back at the menu, switches the strip off.
  start("{F2}{F10}ab{F5}x{dump}{F2}{dump}{F2}{dump}");
  auto d = dumps();
  ASSERT_GE(d.size(), 3u);
  EXPECT_FALSE(d[0].has("F7 - Show Last Viewed")) << "no strip over the reel frame";
  EXPECT_EQ(d[0].at(23, 16, 1), "║");
  EXPECT_TRUE(is_menu(d[1]));
  EXPECT_TRUE(d[1].has("F7 - Show Last Viewed")) << "the strip, switched on, is back";
  EXPECT_FALSE(d[2].has("F7 - Show Last Viewed"));
}

// The layout of one printed sheet with its 26 text lines, as the printer receives it.
std::vector<std::string> expected_sheet(int sheet, const std::vector<std::string>& text) {
  // Seven heading lines, then 26 pairs of an empty line and a text line make 59; seven empty lines
  // fill the sheet to 66.
  std::vector<std::string> lines = {"",
                                    "",
                                    blanks(64) + "Page" + signed_form(sheet),
                                    "",
                                    blanks(29) + "REELCHRONICLE INSTRUCTIONS",
                                    "",
                                    ""};
  for (const auto& t : text) {
    lines.push_back("");
    lines.push_back(blanks(6) + t);
  }
  while (lines.size() < 66) lines.push_back("");
  return lines;
}

// A dump pads each line to the window's 72 columns. The blanks at the end must go before the line
// can stand for what the printer receives.
std::string rtrim(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

TEST_F(InstructionsTest, ThePrintoutIsTheScreenTextInTenSheetsOf66Lines) {
  // Some pages seen first: the printout still starts at line 1.
  start("{F10}abc" + repeat("{dump}{PgUp}", 14) + "{Esc}{F10}ab{F5}xy");
  auto d = dumps();
  ASSERT_GE(d.size(), 14u);
  // Every line shown on a page, as the screen showed it; lines 134 and 211 fall between pages.
  std::vector<std::string> seen(278);
  for (int page = 1; page <= 14; ++page)
    for (int i = 0; i < 19; ++i) seen[FirstLine[page] + i] = rtrim(d[page - 1].at(i + 3, 8, 72));

  std::string expected;
  for (int sheet = 1; sheet <= 10; ++sheet) {
    std::vector<std::string> text;
    for (int n = 26 * (sheet - 1) + 1; n <= 26 * sheet; ++n) text.push_back(seen[n]);
    for (const auto& line : expected_sheet(sheet, text)) expected += line + "\r\n";
  }
  std::string bytes = printout();
  EXPECT_EQ(bytes, expected);
  // Sheets are ended by counting lines alone; a form feed as well would throw out extra paper.
  EXPECT_EQ(bytes.find('\f'), std::string::npos);

  std::vector<std::string> lines;
  for (std::size_t at = 0; at < bytes.size();) {
    auto end = bytes.find("\r\n", at);
    // Fails if the printout ends in the middle of a line.
    ASSERT_NE(end, std::string::npos);
    lines.push_back(bytes.substr(at, end - at));
    at = end + 2;
  }
  ASSERT_EQ(lines.size(), 660u);
  EXPECT_EQ(lines[650], blanks(6) + blanks(26) + "END");
  EXPECT_EQ(lines[66 * 9 + 2], blanks(64) + "Page 10 ");
}

TEST_F(InstructionsTest, EachPrintingAppendsAWholePrintout) {
  start("{F10}ab{F5}xy{F10}ab{F5}xy");
  std::string bytes = printout();
  ASSERT_EQ(bytes.size() % 2, 0u);
  // The two halves are the same, so the second printing neither replaced the first nor began where
  // that one stopped.
  EXPECT_EQ(bytes.substr(0, bytes.size() / 2), bytes.substr(bytes.size() / 2));
  EXPECT_EQ(std::count(bytes.begin(), bytes.end(), '\n'), 1320);
}

TEST_F(InstructionsTest, F1EndsTheProgramFromEveryPage) {
  // The last two stand at the prompt before the printing and at the wait after it, the places
  // outside the ordinary pages.
  for (const char* keys : {"{F10}", "{F10}a", "{F10}ab", "{F10}abc", "{F10}abc{PgUp}",
                           "{F10}abc{PgUp}{PgDn}", "{F10}ab{F5}", "{F10}ab{F5}x"}) {
    Headless& h = start(std::string(keys) + "{F1}z");
    // The z must still be unread: a program that took F1 for any key would have gone on to read
    // it.
    EXPECT_FALSE(h.input.finished()) << keys;
    EXPECT_EQ(h.input.dumps(), 0) << keys;
    EXPECT_FALSE(h.program.store.title_file.is_open()) << keys;
  }
}

// Reads F1 at a check point of the printing: after the first sheet has gone out.
struct F1WhilePrinting : testing_support::RecordingInput {
  using RecordingInput::RecordingInput;
  // Kept from the last screen presented, because read is not given one. It stays null until the
  // first is shown.
  const platform::TextScreen* screen = nullptr;
  std::string printout_path;
  int printing_check_points = 0;
  std::string sent_before_first_line;
  void present(const platform::TextScreen& s) override {
    RecordingInput::present(s);
    screen = &s;
  }
  std::optional<platform::KeyPress> read(bool waiting) override {
    // Only reads that do not wait, made while the printing message stands, are check points. The
    // message has a P in this cell, where both "Hit any key" prompts have a y; all other reads go
    // to the script.
    if (waiting || !screen || screen->cell(9, 31).ch != 'P') return RecordingInput::read(waiting);
    // Reads the printer's file at the first check point, when the message is up and nothing should
    // have been sent yet.
    if (++printing_check_points == 1) sent_before_first_line = read_bytes(printout_path);
    if (printing_check_points == 2) return platform::KeyPress{platform::function_key(1)};
    // No key is pressed at the other check points, so the printing goes on.
    return std::nullopt;
  }
};

TEST(InstructionsPrinting, TheMessageStandsBeforeTheFirstLineAndF1StopsThePrintout) {
  testing_support::TempDir dir;
  Headless h("", dir.path.string());
  F1WhilePrinting input(platform::parse_key_script("{F10}ab{F5}xz"), h.dumps);
  input.printout_path = dir.file("LPT1.TXT");
  platform::Keyboard keyboard(input, h.screen);
  // Takes over the screen, speaker and printer of `h`, but with this test's own keyboard, so that
  // the keys come from `input`.
  Program program(Machine{h.screen, keyboard, h.speaker, h.printer, platform::system_files(),
                          dir.path.string()});
  app::run(program);
  EXPECT_EQ(input.sent_before_first_line, "");
  std::string bytes = read_bytes(dir.file("LPT1.TXT"));
  // The first check point comes before any line and F1 is given at the second, so the sheet
  // between them is printed whole and none after it.
  EXPECT_EQ(std::count(bytes.begin(), bytes.end(), '\n'), 66) << "one whole sheet";
  EXPECT_FALSE(input.finished()) << "the key after F1 was never read";
}

// A printer that takes `good_lines` lines and then fails once with `error`.
struct FailingPrinter : platform::PrinterSink {
  int good_lines = 0;
  int error = 0;
  bool failed = false;
  std::string bytes;
  void send(std::string_view line) override {
    // With good_lines 0 the first line fails, with 300 the 301st. The line that fails is not
    // recorded. Testing `failed` first stops the count, so that all later lines are taken.
    if (!failed && good_lines-- == 0) {
      failed = true;
      throw platform::DeviceError{error};
    }
    bytes += line;
  }
};

class PrinterFailure : public InstructionsTest,
                       public ::testing::WithParamInterface<std::pair<int, int>> {};

TEST_P(PrinterFailure, GivesTheWarningThenTheMenuWithF10StillLive) {
  auto [good_lines, error] = GetParam();
  // Prepared without being run, because the failing printer must be in place before the program
  // starts.
  Headless& h = headless("{F10}ab{F5}x{dump}{F10}{dump}ab{F5}xy");
  h.input.recording = true;
  FailingPrinter printer;
  printer.good_lines = good_lines;
  printer.error = error;
  h.printer.set_sink(printer);
  app::run(h.program);
  auto d = dumps();
  ASSERT_GE(d.size(), 2u);
  EXPECT_TRUE(h.input.showed("The Printer is not responding. Check that it is on."));
  EXPECT_TRUE(is_menu(d[0]));
  // Looks only at what was shown before the warning; the second printing succeeds and rightly
  // shows this text later.
  for (const auto& shown : h.input.shown) {
    if (shown.find("The Printer is not responding") != std::string::npos) break;
    EXPECT_EQ(shown.find("TO CONTINUE"), std::string::npos) << "the viewer was abandoned";
  }
  EXPECT_TRUE(is_intro(d[1], 1)) << "no menu choice was made, so F10 works";
  // The lines sent before the failure, then a whole new printout.
  EXPECT_EQ(std::count(printer.bytes.begin(), printer.bytes.end(), '\n'), good_lines + 660);
  std::size_t retry = 0;
  // Steps over the lines sent before the failure to where the second printout begins. With no good
  // lines it stays at 0.
  for (int n = 0; n < good_lines; ++n) retry = printer.bytes.find('\n', retry) + 1;
  // Two empty lines of 2 bytes, 64 blanks, the 7 characters of "Page 1 " and the line end make 77.
  // The new printout starts with sheet 1, not where the failure came.
  EXPECT_EQ(printer.bytes.substr(retry, 77), "\r\n\r\n" + blanks(64) + "Page 1 \r\n");
}

// 300 good lines are four sheets of 66 and 36 lines more, so the second case fails in the middle
// of sheet 5.
INSTANTIATE_TEST_SUITE_P(AtTheFirstAndAMiddleLine, PrinterFailure,
                         ::testing::Values(std::pair{0, platform::error::DeviceTimeout},
                                           std::pair{300, platform::error::DeviceFault}));

}  // namespace
