// Options 7 and 8 driven headless over a small catalogue, comparing all three files before and
// after.
#include "maintenance/maintenance.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>

#include "app/app.h"
#include "maintenance/catalogue_fixture.h"
#include "support/headless.h"

namespace {

using namespace maintenance_fixture;
using testing_support::Headless;
using testing_support::TempDir;

// One case of the letter menu. The keys are typed after option7(4), so they begin with the menu
// letter, and bytes is what title 4 must then hold from offset on.
struct LetterCase {
  std::string name, keys;
  int offset;
  std::string bytes;  // the field's new bytes; empty: nothing changes
};

// The fields touch in the record, so a write that is too long or misplaced shows up in a
// neighbour: A fills bytes 1 to 40, B 41 to 68, E 69 to 71, C 72, H 73, L 74 to 149, D 150, G 151
// and 152, F 153 to 156, K 157 and 158, I 159 and J 160. The links follow at 161.
TEST_F(MaintenanceTest, EachLetterChangesOnlyTheBytesOfItsField) {
  const LetterCase cases[] = {
      {"A upper-cased, leading blanks dropped", "a  brazil 2{Enter}", 1, padded("BRAZIL 2", 40)},
      {"A ends at the 40th character", "a" + std::string(40, 'q'), 1, std::string(40, 'Q')},
      {"A nothing typed keeps the title", "a{Enter}", 1, ""},
      {"A only blanks keep the title", "a   {Enter}", 1, ""},
      {"B as typed", "bMel Brooks{Enter}", 41, padded("Mel Brooks", 28)},
      {"B ends at the 28th character", "b" + std::string(28, 'm'), 41, std::string(28, 'm')},
      {"B nothing typed stores blanks", "b{Enter}", 41, std::string(28, ' ')},
      {"B a cursor key is not stored", "bM{Up}e{Enter}", 41, padded("Me", 28)},
      {"C upper-cased", "cl", 72, "L"},
      {"C Enter keeps the code", "c{Enter}", 72, ""},
      {"C Escape keeps the code", "C{Esc}", 72, ""},
      {"C a cursor key waits for the next", "c{Up}{F5}b", 72, "B"},
      {"C a control key waits for the next", "c{Tab}b", 72, "B"},
      {"D any letter", "dx", 150, "X"},
      {"E ends at a key that is no digit", "e12x", 69, "12 "},
      {"E the key after three digits is dropped", "e1234", 69, "123"},
      {"E a cursor key is no end", "e1{Left}2{Enter}", 69, "12 "},
      {"E nothing typed stores blanks", "e{Enter}", 69, "   "},
      {"F four characters", "f12:3", 153, "12:3"},
      {"G one digit", "g8{Enter}", 151, "8 "},
      {"G the key after two is dropped", "g915", 151, "91"},
      {"H", "hd", 73, "D"},
      {"I", "ih", 159, "H"},
      {"J", "jy", 160, "Y"},
      {"K PG-13 in lower case", "kpg-13", 157, "P3"},
      {"K a blank for the hyphen", "kpg 13{Enter}", 157, "NR"},
      {"K one letter", "kg{Enter}", 157, "G "},
      {"L as typed", "lThe Kafka of Whitehall{Enter}", 74, padded("The Kafka of Whitehall", 76)},
      {"L ends at the 76th character", "l" + std::string(76, 'd'), 74, std::string(76, 'd')},
  };
  // Each case is compared with before and not with the result of the last one, so start has to lay
  // the files out afresh each time.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    start(option7(4) + c.keys);
    Catalogue expected = before;
    // Empty bytes mean no change, so a field that gets cleared needs its blanks written out: B
    // with nothing typed expects 28 of them.
    if (!c.bytes.empty()) expected.set_title(4, c.offset, c.bytes);
    expect_same_files(after(), expected);
  }
}

// The typed fields beep as the change form's rules say: A at its 40th character, L at an
// empty Backspace; E, F and G never.
TEST_F(MaintenanceTest, TheTypedFieldsBeepByTheirRules) {
  // The beeps on the way to the letter menu are counted first and subtracted from each run below,
  // which leaves only those of the field.
  const int before_field = start(option7(4)).input.beeps();
  const std::pair<std::string, int> cases[] = {
      {"a" + std::string(40, 't'), 1},
      {"e12a", 0},
      {"e1234", 0},
      {"fabcd", 0},
      {"g915", 0},
      {"l{BS}{Enter}", 1},
  };
  for (const auto& [keys, beeps] : cases) {
    SCOPED_TRACE(keys);
    EXPECT_EQ(start(option7(4) + keys).input.beeps() - before_field, beeps);
  }
}

// In each string the first digit is the menu option and the rest answers its prompt: 71001 is
// option 7 and number 1001, one past the highest. A key after a refused number, as the a in
// 73{Enter}a, must not reach a field either. Only the files are compared here; the messages are
// tested in RefusedNumbersAreSaidSo.
TEST_F(MaintenanceTest, RefusalsLeaveAllThreeFilesAsTheyWere) {
  const std::string refusals[] = {
      // Numbers outside 1 to 1000, and slots without a title (free, damaged, past the end).
      "70{Enter}", "71001{Enter}", "7-5{Enter}", "7{Enter}", "732768{Enter}", "71e3{Enter}",
      "73{Enter}a", "710{Enter}a", "712{Enter}a",
      // Keys outside the letter menu.
      option7(4) + "n", option7(4) + "{Esc}", option7(4) + "{Enter}", option7(4) + "{F5}",
      option7(4) + "{Up}", option7(4) + "5",
      // Option 8: numbers, slots without a title, and every answer but Y.
      "80{Enter}", "8{Enter}", "81001{Enter}", "83{Enter}y", "810{Enter}y", "81{Enter}n",
      "81{Enter}{Enter}", "81{Enter}{Esc}", "81{Enter}{F5}",
      // F1 before a field is stored.
      option7(4) + "bMel{F1}", option7(4) + "c{F1}", option7(1) + "m{Enter}xy{F1}"};
  for (const auto& keys : refusals) {
    SCOPED_TRACE(keys);
    start(keys);
    expect_same_files(after(), before);
  }
}

TEST_F(MaintenanceTest, TheLastTitleCanBeChanged) {
  // The fixture ends at record 11, so 988 fillers, 12 to 999, put THE LAST ONE at 1000, the
  // highest number option 7 takes. The slot added behind it is compared as well, so a write that
  // runs on past record 1000 would show.
  for (int n = 12; n <= 999; ++n) before.titles += title_bytes(7, "");
  before.titles += title_bytes(0, "THE LAST ONE") + title_bytes(7, "");
  start(option7(1000) + "im");
  Catalogue expected = before;
  expected.set_title(1000, 159, "M");
  expect_same_files(after(), expected);
}

TEST_F(MaintenanceTest, RefusedNumbersAreSaidSo) {
  Headless& invalid = start("71001{Enter}", true);
  EXPECT_TRUE(invalid.input.showed("INVALID NUMBER!"));
  EXPECT_EQ(invalid.input.beeps(), 1);
  Headless& free = start("73{Enter}", true);
  EXPECT_TRUE(free.input.showed(" 3 IS AN NULL RECORD"));
  Headless& deleted_free = start("83{Enter}", true);
  EXPECT_TRUE(deleted_free.input.showed(" 3 IS AN NULL RECORD"));
  // abc is no number, so the prompt asks again and takes the 4. The single beep belongs to q,
  // which shows that asking again makes no beep.
  Headless& letters = start("7abc{Enter}4{Enter}q", true);
  EXPECT_TRUE(letters.input.showed("Redo from start"));
  EXPECT_EQ(letters.input.beeps(), 1);  // at the letter q
}

// Title 1 links to description record 2. Only byte 0 of the title slot changes, to 7, and the old
// name and fields stay behind it; the description becomes an empty record of kind 101.
TEST_F(MaintenanceTest, DeleteFreesTheSlotItsDescriptionAndItsPurchaseRecord) {
  start("81{Enter}y", true);
  Catalogue expected = before;
  expected.set_title(1, 0, "\x07");
  expected.set_extended(2, extended_bytes(101, ""));
  expected.set_purchase(1, NoPurchase);
  expect_same_files(after(), expected);
  EXPECT_TRUE(run->input.showed("The Title is..."));
  EXPECT_TRUE(run->input.showed("Sure?...(Y/N) "));
}

// The title and the purchase record are still given up, but the description file must stay as it
// was: freeing record 4 with TWIN ONE would take the text away from TWIN TWO.
TEST_F(MaintenanceTest, DeleteWritesNoDescriptionThatIsAbsentSharedOrDamaged) {
  // BRAZIL has none, TWIN ONE shares record 4 with TWIN TWO, then the damaged links.
  for (int n : {4, 5, 7, 8, 9, 11}) {
    SCOPED_TRACE(n);
    start("8" + std::to_string(n) + "{Enter}Y");
    Catalogue expected = before;
    expected.set_title(n, 0, "\x07");
    expected.set_purchase(n, NoPurchase);
    expect_same_files(after(), expected);
  }
}

// Both deletions happen in one run. The first leaves record 4 alone because title 6 still links to
// it; at the second no other title does, so the record is freed.
TEST_F(MaintenanceTest, TheLastOfTwoSharingTitlesFreesTheRecord) {
  start("85{Enter}y86{Enter}y");
  Catalogue expected = before;
  expected.set_title(5, 0, "\x07");
  expected.set_title(6, 0, "\x07");
  expected.set_extended(4, extended_bytes(101, ""));
  expected.set_purchase(5, NoPurchase);
  expected.set_purchase(6, NoPurchase);
  expect_same_files(after(), expected);
}

// Option 7 has to see the slot that option 8 freed earlier in the same run.
TEST_F(MaintenanceTest, ADeletedTitleIsANullRecordToOptionSeven) {
  Headless& h = start("84{Enter}y74{Enter}", true);
  EXPECT_TRUE(h.input.showed(" 4 IS AN NULL RECORD"));
}

// The columns follow (80 - length) / 2 with a half rounded to the even number: ALIEN has 5
// letters, 37.5, and starts at 38; THE FLY has 7, 36.5, and starts at 36; TWIN ONE has 8 and
// starts at 36.
TEST_F(MaintenanceTest, TheTitleShownBeforeTheQuestionIsCentred) {
  const std::pair<int, int> cases[] = {{1, 38}, {2, 36}, {5, 36}};  // ALIEN, THE FLY, TWIN ONE
  for (auto [n, column] : cases) {
    Headless& h = start("8" + std::to_string(n) + "{Enter}{dump}");
    const std::string title = h.program.store.title.title();
    // The stored title is padded with blanks; without them the range read from the row ends at the
    // last letter.
    const std::string shown = title.substr(0, title.find_last_not_of(' ') + 1);
    EXPECT_EQ(h.row_text(18, column, column + static_cast<int>(shown.size()) - 1), shown) << n;
    // A blank just left of the title shows that it starts in this column and not earlier.
    EXPECT_EQ(h.row_text(18, column - 1, column - 1), " ") << n;
  }
}

// The three writes of a deletion are one step: a failure at any of them undoes those before.
TEST_F(MaintenanceTest, AFailedWriteReachesTheTrapAndUndoesTheWholeStep) {
  struct FailureCase {
    std::string file, keys;
  };
  // One changed field, then a deletion for each of the three files, so that the deletion is cut
  // off at each of its writes in turn.
  const FailureCase cases[] = {
      {"reelchrn.dat", option7(4) + "bMel Brooks{Enter}"},
      {"reelchrn.dat", "81{Enter}y"},
      {"reelchr2.dat", "81{Enter}y"},
      {"reelchr3.dat", "81{Enter}y"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file + " " + c.keys);
    FailingWrites files;
    files.failing = c.file;
    Headless& h = start(c.keys + "{dump}", true, files);
    EXPECT_TRUE(h.input.showed("WARNING !!!"));
    EXPECT_NE(h.dumps.str().find("VIDEO MENU"), std::string::npos) << "the menu after the trap";
    expect_same_files(after(), before);
    run.reset();  // before the file interface it uses goes
  }
}

// The left edge is (80 - width) / 2 with a half rounded to the even number: width 5 gives 37.5 and
// column 38, width 7 gives 36.5 and column 36. The right edge is width + 1 columns further, and
// the bar leaves one column free inside each edge: width 6 has its edges at 37 and 44 and its bar
// from 39 to 42.
TEST(EntryBox, EdgesAndBarFollowTheWidth) {
  struct BoxCase {
    int width, left, right, bar_first, bar_last;
  };
  const BoxCase cases[] = {{4, 38, 43, 40, 41}, {5, 38, 44, 40, 42},  {6, 37, 44, 39, 42},
                           {7, 36, 44, 38, 42}, {32, 24, 57, 26, 55}, {44, 18, 63, 20, 61},
                           {78, 1, 80, 3, 78}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.width);
    TempDir dir;
    Headless h("", dir.path.string());
    // The background starts as 1, so the 0 expected at the end can only come from draw_entry_box.
    h.screen.set_colour(15, 1);
    h.screen.clear();
    maintenance::draw_entry_box(h.program, c.width);
    const std::string line(static_cast<std::size_t>(c.width), '\xC4');
    EXPECT_EQ(h.row_text(10, c.left, c.right), "\xDA" + line + "\xBF");
    EXPECT_EQ(h.row_text(12, c.left, c.right), "\xC0" + line + "\xD9");
    EXPECT_EQ(h.row_text(11, c.left, c.left), "\xB3");
    EXPECT_EQ(h.row_text(11, c.right, c.right), "\xB3");
    const std::string bar(static_cast<std::size_t>(c.bar_last - c.bar_first + 1), '\xDB');
    EXPECT_EQ(h.row_text(11, c.bar_first, c.bar_last), bar);
    EXPECT_EQ(h.screen.cell(11, c.bar_first).attr, platform::attribute(0, 1));
    // At width 78 the left edge is column 1, and there is no column before it to look at.
    if (c.left > 1) {
      EXPECT_EQ(h.row_text(10, c.left - 1, c.left - 1), " ");
    }
    EXPECT_EQ(h.screen.foreground(), 15);
    EXPECT_EQ(h.screen.background(), 0);
  }
}

}  // namespace
