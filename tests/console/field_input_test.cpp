// The field editor family and the small key readers, driven headless with scripted keys.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "console/console.h"
#include "platform/errors.h"
#include "support/headless.h"

namespace console {
namespace {

using testing_support::Headless;
using testing_support::HeadlessTest;

// Shared by the field tests: the script is loaded first, then the field runs to its end, and the
// test reads text, beeps and unread keys from the returned Headless. If the keys run out first,
// EndProgram leaves type_field instead.
struct FieldInputTest : HeadlessTest {
  Headless& start(const std::string& script) { return headless(script); }
  // Runs one field at (row, col, length).
  Headless& type_field(const std::string& script, const FieldRules& rules, int row, int col,
                       int length) {
    Headless& h = start(script);
    field_editor(h.program, {row, col, length}, rules);
    return h;
  }
};

std::string repeated(char ch, int count) {
  return std::string(count, ch);
}

// One run of a field. Rules are held as a function, so each case builds its own when it runs. The
// struct hides the enum of the same name in the enclosing namespace, which is why that one is
// written console::FieldCase below.
struct FieldCase {
  const char* name;
  std::function<FieldRules()> rules;
  int length;
  std::string keys;
  std::string text;  // FieldText when the field ends
  int beeps;
  bool keys_left;  // the field ended before the script did
};

TEST_F(FieldInputTest, EachFieldTakesBeepsAndEndsByItsRules) {
  // Beeps are counted over the whole script, Enter included. In "title 42" the 39th and 40th
  // characters, the two refused ones and Enter make 5. In "vertical line" the 20th character, x, y
  // and Backspace make 4, and Enter is silent.
  const FieldCase cases[] = {
      // Title: beeps from the 39th key on, refuses the 41st character and waits for Enter.
      {"title 38 + Enter", title_field_rules, 40, repeated('a', 38) + "{Enter}", repeated('A', 38),
       1, false},
      {"title 42 + Enter", title_field_rules, 40, repeated('a', 38) + "bcde{Enter}",
       repeated('A', 38) + "BC", 5, false},
      {"title Backspace near the end", title_field_rules, 40, repeated('a', 39) + "{BS}x{Enter}",
       repeated('A', 38) + "X", 4, false},
      // Artist: as typed, beep at the 27th, ends after the 28th.
      {"artist 26", artist_field_rules, 28, repeated('b', 26) + "{Enter}", repeated('b', 26), 0,
       false},
      {"artist 28", artist_field_rules, 28, repeated('b', 27) + "Cz", repeated('b', 27) + "C", 1,
       true},
      {"artist Backspace on empty", artist_field_rules, 28, "{BS}x{Enter}", "x", 1, false},
      // Year: digits only, others beep; the key after the 2nd digit ends the field, dropped.
      {"year 87 BS 5", year_field_rules, 2, "87{BS}5{Enter}", "85", 0, false},
      {"year 199", year_field_rules, 2, "199z", "19", 0, true},
      {"year letter after two digits ends", year_field_rules, 2, "19az", "19", 0, true},
      {"year letters beep", year_field_rules, 2, "a1{Up}{Enter}", "1", 2, false},
      {"year Backspace on empty", year_field_rules, 2, "{BS}{BS}7{Enter}", "7", 0, false},
      // Running time: other keys ignored silently; a digit after the 3rd ends, dropped.
      {"running time 1205", running_time_field_rules, 3, "1205z", "120", 0, true},
      {"running time letters ignored", running_time_field_rules, 3, "1a2b0c{Up}{Enter}", "120", 0,
       false},
      {"running time full ignores a letter", running_time_field_rules, 3, "123a{Enter}", "123", 0,
       false},
      // Counter index: digits . / : taken, others ignored.
      {"counter 1:02", counter_index_field_rules, 4, "1:0x2{Enter}", "1:02", 0, false},
      {"counter full", counter_index_field_rules, 4, "12/3-.z", "12/3", 0, true},
      // Rating: upper case, any key after the 5th ends the field.
      {"rating nc-17", rating_field_rules, 5, "nc-17{Enter}", "NC-17", 0, false},
      {"rating full", rating_field_rules, 5, "pg-13xz", "PG-13", 0, true},
      {"rating Backspace on empty", rating_field_rules, 5, "{BS}r{Enter}", "R", 0, false},
      // Short description: one beep at the 72nd, two at the 75th, ends after the 76th.
      {"description 71", short_description_field_rules, 76, repeated('d', 71) + "{Enter}",
       repeated('d', 71), 0, false},
      {"description 76", short_description_field_rules, 76, repeated('d', 76) + "z",
       repeated('d', 76), 3, true},
      // Editor lines: full at the last character, then every key beeps until Enter.
      {"vertical line", vertical_line_field_rules, 20, repeated('v', 20) + "xy{BS}{Enter}z",
       repeated('v', 20), 4, true},
      {"vertical line Backspace on empty", vertical_line_field_rules, 20, "{BS}v{Enter}", "v", 0,
       false},
      {"horizontal line", horizontal_line_field_rules, 50, repeated('h', 50) + "x{Enter}",
       repeated('h', 50), 2, false},
      {"horizontal line Backspace on empty", horizontal_line_field_rules, 50, "{BS}{Enter}", "", 1,
       false},
      {"cost", cost_field_rules, 8, "1234567.9z", "1234567.", 1, true},
      {"changed description line", changed_description_line_rules, 20,
       "{BS}" + repeated('c', 20) + "z", repeated('c', 20), 1, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Column 5 is the last one at which the 76-character description still fits: it then ends at
    // column 80.
    Headless& h = type_field(c.keys, c.rules(), 10, 5, c.length);
    EXPECT_EQ(h.program.input.FieldText, c.text);
    EXPECT_EQ(h.input.beeps(), c.beeps);
    // A field that ends by itself leaves the rest of the script unread. The trailing z in such
    // cases is there to show that it ended in time and did not swallow another key.
    EXPECT_EQ(!h.input.finished(), c.keys_left);
  }
}

TEST_F(FieldInputTest, FullFieldsWaitForEnter) {
  // These fields do not end when full. The script holds no Enter, so the wait must run out of keys
  // and throw; a field that returned by itself would fail here. The text and beep members play no
  // part.
  const FieldCase cases[] = {
      {"title", title_field_rules, 40, repeated('a', 45), "", 0, false},
      {"vertical line", vertical_line_field_rules, 20, repeated('a', 21), "", 0, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_THROW(type_field(c.keys, c.rules(), 10, 5, c.length), platform::EndProgram);
  }
}

TEST_F(FieldInputTest, EchoesTheKeyAtItsPositionOrTheWholeText) {
  Headless& title = type_field("ab{BS}c{Enter}", title_field_rules(), 5, 25, 40);
  // The range is one column wider on both sides than the field at 25 to 64, because the template
  // has a blank at each end. After Backspace, c takes the place of b: two letters, then 38
  // underscores.
  EXPECT_EQ(title.row_text(5, 24, 65), " AC" + repeated('_', 38) + " ");

  // The artist field keeps the case as typed, so the echo on the screen must do so too.
  Headless& artist = type_field("Jo{Enter}", artist_field_rules(), 7, 19, 28);
  EXPECT_EQ(artist.row_text(7, 19, 22), "Jo__");
}

TEST_F(FieldInputTest, FreeTextFieldsBeepAtTwoCharacterKeysAndStoreNone) {
  // Arrow, function and editing keys arrive as two characters. Each must cost one beep and leave
  // the text as it was, also in a full field, where "pg-13" followed by Down goes on waiting and x
  // then ends it.
  const FieldCase cases[] = {
      {"title", title_field_rules, 40, "a{Up}b{F5}{Enter}", "AB", 2, false},
      {"artist", artist_field_rules, 28, "{PgDn}a{Left}{Enter}", "a", 2, false},
      {"rating full", rating_field_rules, 5, "pg-13{Down}x", "PG-13", 1, false},
      {"short description", short_description_field_rules, 76, "{Home}d{Enter}", "d", 1, false},
      {"vertical line", vertical_line_field_rules, 20, "v{Del}{Enter}", "v", 1, false},
      {"horizontal line", horizontal_line_field_rules, 50, "{Ins}h{Enter}", "h", 1, false},
      {"upper-cased", [] { return FieldRules{.letter_case = console::FieldCase::Upper}; }, 40,
       "t{Right}{Enter}", "T", 1, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Headless& h = type_field(c.keys, c.rules(), 10, 5, c.length);
    EXPECT_EQ(h.program.input.FieldText, c.text);
    // The first character of such a key is NUL. Looking for it catches a key that was stored in
    // part, which is hard to see in a printed comparison.
    EXPECT_EQ(h.program.input.FieldText.find('\0'), std::string::npos);
    EXPECT_EQ(h.input.beeps(), c.beeps);
    EXPECT_EQ(!h.input.finished(), c.keys_left);
  }
  // The same has to hold on the screen: B follows A directly, with no cell used up by the arrow
  // key.
  Headless& h = type_field("a{Up}b{Enter}", title_field_rules(), 5, 25, 40);
  EXPECT_EQ(h.row_text(5, 25, 28), "AB__");
}

TEST_F(FieldInputTest, CostTakesDigitsAndOneDecimalPoint) {
  // Whether a point is taken depends on the text as it stands, so it is accepted again once the
  // first is erased. In the second case the minus, e, plus, x, the blank and Up give 6 beeps, and
  // 15 remains.
  const FieldCase cases[] = {
      {"second point beeps", cost_field_rules, 8, "1.2.3{Enter}", "1.23", 1, false},
      {"sign, exponent, hex, blank", cost_field_rules, 8, "-1e5+x {Up}{Enter}", "15", 6, false},
      {"point again after erasing it", cost_field_rules, 8, "1.{BS}.5{Enter}", "1.5", 0, false},
      {"ends after the 8th", cost_field_rules, 8, "12345.678z", "12345.67", 1, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Headless& h = type_field(c.keys, c.rules(), 17, 47, c.length);
    EXPECT_EQ(h.program.input.FieldText, c.text);
    EXPECT_EQ(h.input.beeps(), c.beeps);
    EXPECT_EQ(!h.input.finished(), c.keys_left);
  }
}

TEST_F(FieldInputTest, TemplateLeavesTheCursorOnTheNextRowWithoutScrolling) {
  Headless& h = start("");
  h.screen.locate(24, 1);
  h.screen.print("keep");
  // Row 23 is the usual case, where the cursor goes to row 24. On row 25 there is no next row, so
  // it stays there, at column 1.
  for (int row : {23, 25}) {
    draw_field_template(h.program, {row, 3, 4});
    EXPECT_EQ(h.row_text(row, 2, 7), " ____ ");
    EXPECT_EQ(h.screen.cursor_row(), std::min(row + 1, 25));
    EXPECT_EQ(h.screen.cursor_col(), 1);
  }
  // A scroll caused by printing on the bottom row would have moved this word up to row 23.
  EXPECT_EQ(h.row_text(24, 1, 4), "keep");
}

TEST_F(FieldInputTest, EraseLastCharForms) {
  // Both forms remove the last character and redraw the field but leave different positions. From
  // 4, form A goes to 3, the next free place, and form B to 2. On an empty text A stays at 1,
  // while B goes down to 0 and no further.
  struct Case {
    EraseForm form;
    std::string text;
    int pos;
    std::string text_after;
    int pos_after;
  } cases[] = {
      {EraseForm::A, "ABC", 4, "AB", 3}, {EraseForm::B, "ABC", 4, "AB", 2},
      {EraseForm::A, "", 1, "", 1},      {EraseForm::B, "", 1, "", 0},
      {EraseForm::B, "", 0, "", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text + std::to_string(c.pos));
    Headless& h = start("");
    auto& in = h.program.input;
    in.FieldText = c.text;
    in.FieldPos = c.pos;
    h.screen.locate(3, 10);
    // Six characters are printed under a field of five. The sixth must survive, which shows that
    // the redraw stops at the field's end.
    h.screen.print("XXXXXX");
    erase_last_char(h.program, {3, 10, 5}, c.form);
    EXPECT_EQ(in.FieldText, c.text_after);
    EXPECT_EQ(in.FieldPos, c.pos_after);
    std::string shown = c.text_after + repeated('_', 5 - static_cast<int>(c.text_after.size()));
    EXPECT_EQ(h.row_text(3, 10, 15), shown + "X");
  }
}

TEST_F(FieldInputTest, BackspaceOnAnEmptyFieldLeavesTheNextKeyAtTheFirstPosition) {
  // Backspace on nothing must not push the position below the start, even when pressed twice.
  // Otherwise the 7 would be echoed left of the field or after a gap. Title, year and default
  // rules are all tried.
  for (auto rules : {title_field_rules(), year_field_rules(), FieldRules{}}) {
    Headless& h = type_field("{BS}{BS}7{Enter}", rules, 5, 25, 40);
    EXPECT_EQ(h.program.input.FieldText, "7");
    EXPECT_EQ(h.row_text(5, 25, 26), "7_");
  }
}

TEST_F(FieldInputTest, EnabledFunctionKeyRunsAndTheFieldGoesOn) {
  Headless& h = start("ab{F2}c{F3}{Enter}");
  std::string text_in_handler;
  int pos_in_handler = 0, runs = 0;
  // The handler runs in the middle of the field, so it records what it sees there: the text so far
  // and the next position, 3. It also moves the cursor and prints elsewhere, as a real one may.
  h.keyboard.bind(2, [&] {
    ++runs;
    text_in_handler = h.program.input.FieldText;
    pos_in_handler = h.program.input.FieldPos;
    h.screen.locate(1, 1);
    h.screen.print("F2");
  });
  h.keyboard.enable(2);
  h.keyboard.bind(3, [&] { ++runs; });  // bound, not enabled: an ordinary key
  field_editor(h.program, {5, 25, 40}, title_field_rules());
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(text_in_handler, "AB");
  EXPECT_EQ(pos_in_handler, 3);
  // The disabled F3 arrives as a two-character key: beeped at, not stored.
  EXPECT_EQ(h.program.input.FieldText, "ABC");
  // C must land at column 27 although the handler left the cursor in row 1, so the field has to
  // set its own place again before each echo.
  EXPECT_EQ(h.row_text(5, 25, 27), "ABC");
  EXPECT_EQ(h.input.beeps(), 1);
}

TEST_F(FieldInputTest, WaitsForEnterBeepingAtOtherKeys) {
  // Both waits beep once for each of the three other keys and stop at Enter, leaving z unread.
  // full_field_wait beeps once more, which is the beep the editor lines give at their last
  // character.
  struct Case {
    std::function<void(Program&)> wait;
    int beeps;
  } cases[] = {{wait_for_enter, 3}, {full_field_wait, 4}};
  for (const auto& c : cases) {
    Headless& h = start("a{BS}{Up}{Enter}z");
    c.wait(h.program);
    EXPECT_EQ(h.input.beeps(), c.beeps);
    EXPECT_FALSE(h.input.finished());
  }
}

TEST_F(FieldInputTest, ReadDigitOrEnter) {
  struct Case {
    std::string keys;
    int choice, beeps;
  } cases[] = {{"{Enter}", 0, 0}, {"7", 7, 0}, {"{Up}x {F5}0", 0, 4}, {"a9", 9, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.keys);
    Headless& h = start(c.keys);
    // The choice starts at a value no key can give, so a 0 after Enter shows that it was really
    // written.
    h.program.input.MenuChoice = 99;
    read_digit_or_enter(h.program);
    EXPECT_EQ(h.program.input.MenuChoice, c.choice);
    EXPECT_EQ(h.input.beeps(), c.beeps);
    EXPECT_EQ(h.row_text(1), repeated(' ', 80));  // no echo
  }
}

TEST_F(FieldInputTest, CodeKeyField) {
  // With confirm set, a second key settles the first: Enter silently, x with a beep but still
  // accepted. Backspace beeps, drops the code and asks again, hence two asks in the third case.
  // Without confirm the first key returns at once.
  struct Case {
    std::string keys;
    bool confirm;
    platform::Key key;
    int beeps, asks;
  } cases[] = {
      {"m{Enter}", true, "M", 0, 1},
      {"mx", true, "M", 1, 1},
      {"m{BS}c{Enter}", true, "C", 1, 2},
      {"{Up}{Enter}", true, platform::extended_key(72), 0, 1},
      {"q", false, "Q", 0, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.keys);
    Headless& h = start(c.keys);
    int asks = 0;
    CodeKeyOptions options;
    options.confirm = c.confirm;
    options.erased = '_';
    options.ask = [&] { ++asks; };
    EXPECT_EQ(code_key_field(h.program, 9, 22, options), c.key);
    EXPECT_EQ(h.input.beeps(), c.beeps);
    EXPECT_EQ(asks, c.asks);
    // A two-character key puts only its first character in the cell. The cell to the right must
    // stay blank, so nothing of the second may be printed.
    EXPECT_EQ(h.screen.cell(9, 22).ch, static_cast<std::uint8_t>(c.key[0]));
    EXPECT_EQ(h.screen.cell(9, 23).ch, ' ');
    EXPECT_TRUE(h.input.finished());
  }
}

TEST_F(FieldInputTest, CodeKeyFieldShowsTheKeyAsTheFormTurnsIt) {
  Headless& h = start("{Enter}{Enter}");
  CodeKeyOptions options;
  options.confirm = true;
  // Enter is character 13 and sorts below "A", so the first one becomes M and the second confirms
  // it. The returned key must be the turned one, the same as the cell shows.
  options.shown_as = [](const platform::Key& key) { return key < "A" ? platform::Key("M") : key; };
  EXPECT_EQ(code_key_field(h.program, 17, 49, options), "M");
  EXPECT_EQ(h.screen.cell(17, 49).ch, 'M');
}

}  // namespace
}  // namespace console
