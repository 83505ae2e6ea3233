// The prompted line input, driven headless with scripted keys.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "console/console.h"
#include "support/headless.h"

namespace console {
namespace {

using testing_support::Headless;
using testing_support::HeadlessTest;

// Types scripted keystrokes into the prompted input calls and checks both the value returned and
// the text left on the screen. Each test calls start, which places the cursor before the input
// call, because the prompt, the echo and a refusal message all appear relative to that position.
// Where an answer may be refused, the script carries a further answer, so a refusal still ends in
// a known value.
struct LineInputTest : HeadlessTest {
  Headless& start(const std::string& script, int row = 10, int col = 22) {
    Headless& h = headless(script);
    h.screen.locate(row, col);
    return h;
  }
  std::string row(int r, int from, int to) const { return run->row_text(r, from, to); }
};

constexpr const char* Redo = "Redo from start";

TEST_F(LineInputTest, WholeNumbers) {
  // Blanks are dropped even between digits, a lone sign or point counts as zero, and halves round
  // away from zero: 2.5 gives 3 and -2.5 gives -3. Both e and d introduce a power of ten, so 25e-1
  // is 2.5 and also becomes 3.
  struct Case {
    std::string typed;
    int value;
  } taken[] = {
      {"", 0},      {"  12  ", 12}, {"+12", 12},      {"-0", 0},          {"1 2", 12},
      {"- 5", -5},  {"007", 7},     {"32767", 32767}, {"-32768", -32768}, {"+", 0},
      {"-", 0},     {".", 0},       {"1.6", 2},       {"1.4", 1},         {"2.5", 3},
      {"-2.5", -3}, {".5", 1},      {"5.", 5},        {"12e1", 120},      {"1.5E3", 1500},
      {"1d2", 100}, {"25e-1", 3},   {"1e-40", 0},     {"0.00012e4", 1},
  };
  for (const auto& c : taken) {
    SCOPED_TRACE("typed \"" + c.typed + "\"");
    Headless& h = start(c.typed + "{Enter}-7{Enter}");
    EXPECT_EQ(input_number(h.program, "Enter Record Number ", PromptMark::None), c.value);
    // The unread -7 shows that the first answer was taken.
    EXPECT_FALSE(h.input.finished());
    EXPECT_EQ(row(11, 1, 15), std::string(15, ' '));
  }
  // 32767.5 is out of range as well, since it would round to 32768.
  const std::string refused[] = {
      "32768", "40000", "-32769", "32767.5", "-32768.5", "99999999999", "1e40", "abc",   "12abc",
      "$5",    "--5",   "12,",    "1,5",     "&H7FFF",   "1e",          "e5",   "1.2.3", "5-",
  };
  for (const auto& typed : refused) {
    SCOPED_TRACE("typed \"" + typed + "\"");
    Headless& h = start(typed + "{Enter}-7{Enter}");
    EXPECT_EQ(input_number(h.program, "Enter Record Number ", PromptMark::None), -7);
    EXPECT_TRUE(h.input.finished());
    EXPECT_EQ(row(11, 1, 15), Redo);
  }
}

TEST_F(LineInputTest, RefusedLineShowsRedoFromStartAndThePromptOnTheNextRows) {
  // Only the first prompt starts at column 14; after a refusal it restarts at column 1. Message
  // and prompt take one row each, so two refusals move the accepted line from row 10 to row 14.
  Headless& h = start("abc{Enter}x{Enter}12{Enter}", 10, 14);
  EXPECT_EQ(input_number(h.program, "Enter Title Number to be listed...", PromptMark::Question),
            12);
  EXPECT_EQ(row(10, 14, 52), "Enter Title Number to be listed...? abc");
  EXPECT_EQ(row(11, 1, 16), "Redo from start ");
  EXPECT_EQ(row(12, 1, 37), "Enter Title Number to be listed...? x");
  EXPECT_EQ(row(13, 1, 15), Redo);
  EXPECT_EQ(row(14, 1, 38), "Enter Title Number to be listed...? 12");
  EXPECT_EQ(h.screen.cursor_row(), 15);
  EXPECT_EQ(h.screen.cursor_col(), 1);
}

TEST_F(LineInputTest, RefusalOnTheLastRowScrollsSoTheMessageShows) {
  Headless& h = start("x{Enter}4{Enter}", 25, 1);
  EXPECT_EQ(input_number(h.program, " ", PromptMark::None), 4);
  // Two scrolls moved the x from row 25 to 23 and the message to 24. The final Enter adds no
  // third, so the 4 is still on row 25.
  EXPECT_EQ(row(23, 1, 2), " x");
  EXPECT_EQ(row(24, 1, 15), Redo);
  EXPECT_EQ(row(25, 1, 3), " 4 ");
  EXPECT_EQ(h.screen.cursor_row(), 25);
}

TEST_F(LineInputTest, EditingKeysAndIgnoredKeys) {
  // Backspace takes back a character, Escape the whole line; function, cursor and control keys
  // are neither echoed nor taken, and an enabled function key runs its handler meanwhile.
  Headless& h = start("19{BS}3{Up}{F3}{Tab}{Esc}4{F2}2{Enter}", 5, 1);
  bool cursor_during_input = false;
  h.keyboard.bind(2, [&] { cursor_during_input = h.screen.cursor_shown(); });
  h.keyboard.enable(2);
  EXPECT_EQ(input_number(h.program, "N", PromptMark::Question), 42);
  EXPECT_EQ(row(5, 1, 8), "N? 42   ");
  EXPECT_TRUE(cursor_during_input);
  EXPECT_FALSE(h.screen.cursor_shown());
  EXPECT_EQ(h.input.beeps(), 0);
}

TEST_F(LineInputTest, TypedLineStopsAtTheEndOfTheRow) {
  // Columns 70 to 80 hold eleven characters, so l and m each beep and are dropped; Backspace then
  // frees column 80 for the z.
  Headless& h = start("abcdefghijklm{BS}z{Enter}", 3, 70);
  EXPECT_EQ(input_line(h.program, "", PromptMark::None), "abcdefghijz");
  EXPECT_EQ(h.input.beeps(), 2);
  EXPECT_EQ(row(3, 70, 80), "abcdefghijz");
  EXPECT_EQ(row(4, 1, 5), "     ");
}

TEST_F(LineInputTest, WholeLineKeepsEverythingTyped) {
  Headless& h = start(R"(  a, "b"  {Enter})");
  EXPECT_EQ(input_line(h.program, "Enter Key Word/Words...", PromptMark::None), R"(  a, "b"  )");
}

TEST_F(LineInputTest, SingleItems) {
  // Quotes count only at the start of an item, where they protect commas and outer blanks and may
  // stay unclosed. A bare comma, or text after the closing quote, refuses the line; an empty line
  // is a valid empty item.
  struct Case {
    std::string typed;
    std::optional<std::string> item;  // none: refused
  } cases[] = {
      {"  hello world  ", "hello world"},
      {R"("a,b")", "a,b"},
      {R"(  "  sp  "  )", "  sp  "},
      {R"("abc)", "abc"},
      {R"(ab"c)", R"(ab"c)"},
      {"", ""},
      {"   ", ""},
      {"a,b", std::nullopt},
      {",", std::nullopt},
      {R"("abc"x)", std::nullopt},
      {R"("a",b)", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("typed [" + c.typed + "]");
    Headless& h = start(c.typed + "{Enter}z{Enter}", 18, 30);
    const std::string item = input_item(h.program, "....", PromptMark::None);
    EXPECT_EQ(item, c.item.value_or("z"));
    EXPECT_EQ(row(19, 1, 15), c.item ? std::string(15, ' ') : Redo);
  }
}

}  // namespace
}  // namespace console
