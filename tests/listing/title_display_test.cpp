// Option 2 and the title display, driven headless on small catalogues written byte by byte.
#include <gtest/gtest.h>

#include "app/app.h"
#include "listing/listing.h"
#include "platform/replay.h"
#include "support/catalogue.h"
#include "support/headless.h"
#include "support/plain_title.h"

namespace {

using testing_support::Catalogue;
using testing_support::Headless;
using testing_support::HeadlessTest;
using testing_support::TitleFields;

// Medium, type, chroma, rating and sound stay as plain_title gives them, and the page one test
// relies on them: it expects PG, Hi-Fi Stereo, Sci-Fi/Horror and VHS Tape for this record.
TitleFields star_wars() {
  TitleFields t = testing_support::plain_title("STAR WARS");
  t.artist = "George Lucas";
  t.running_time = "121";
  t.short_description = "A long time ago.";
  t.year = "77";
  t.counter_index = "1234";
  t.noise_reduction = "Y";
  return t;
}

struct TitleDisplayTest : HeadlessTest {
  Catalogue catalogue;
  // Writes the catalogue to the test's directory before the program starts, so a test fills
  // `catalogue` first; a later change reaches the disk at the next call.
  Headless& start(const std::string& script) {
    catalogue.write(dir.path.string());
    return HeadlessTest::start(script);
  }
  static std::string shown(const Headless& h) { return platform::text_dump(h.screen); }
  static bool at_menu(const Headless& h) {
    return shown(h).find("VIDEO MENU") != std::string::npos;
  }
};

// The length of `text` also sets the compared span: 11 characters at column 37 are checked over
// columns 37 to 47, so blanks at either end are part of the check.
struct Expected {
  int row, col;
  std::string text;
};

// The title is centred with a blank on each side, so its first column depends on its length: 11
// characters with the blanks start at column 37, 42 characters at column 21. The empty record
// shows the whole field, columns 19 to 64.
TEST_F(TitleDisplayTest, PageOneShowsEveryFieldInItsBox) {
  TitleFields empty;
  empty.medium = "Q";
  TitleFields longest = star_wars();
  longest.title = std::string(40, 'T');
  longest.artist = std::string(28, 'a');
  // 76 characters fill columns 3 to 78 and leave no room for the outer blanks; the 0xB3 expected
  // at columns 2 and 79 shows that the sides of the box survive.
  longest.short_description = std::string(76, 'd');
  // The running time goes through a number: "90 " comes out as " 90" and "abc" as "  0". A counter
  // index that is not empty is shown as stored, trailing blanks included.
  longest.running_time = "90 ";
  longest.counter_index = "12  ";
  longest.rating = "NC";
  longest.chroma = "B";
  longest.noise_reduction = "N";
  TitleFields odd = star_wars();
  // Bell, carriage return and escape must land in screen cells like other characters instead of
  // acting as controls.
  odd.title = std::string("\x01\x07\r\x1b", 4);
  odd.short_description = std::string(75, 'e');
  odd.running_time = "abc";
  odd.rating = "P3";
  odd.year = "8 ";
  odd.medium = "v";  // codes are exact: a small letter is not in the table
  struct Case {
    const char* name;
    TitleFields title;
    int number;
    std::vector<Expected> expected;
  } cases[] = {
      {"every code",
       star_wars(),
       1,
       {{4, 37, " STAR WARS "},
        {7, 27, "         George Lucas         "},
        {9, 10, "Color"},
        {9, 68, "121"},
        {10, 39, " PG "},
        {12, 23, "1234"},
        {12, 59, " Hi-Fi Stereo "},
        {15, 11, "1977"},
        {15, 37, "Sci-Fi/Horror"},
        {15, 63, "Title   1 "},
        {17, 37, "  VHS Tape  "},
        {19, 55, "ON "},
        {23, 32, " A long time ago. "}}},
      {"empty and unknown codes",
       empty,
       1000,
       {{4, 19, std::string(46, ' ')},
        {7, 27, std::string(30, ' ')},
        {9, 10, "Color"},
        {9, 68, "  0"},
        {10, 37, std::string(9, ' ')},
        {12, 23, "0000"},
        {12, 59, "  Not Entered "},
        {15, 11, "19  "},
        {15, 37, " Not Entered "},
        {15, 68, "1000"},
        {17, 37, "Not Entered "},
        {19, 55, "OFF"},
        {23, 3, std::string(76, ' ')}}},
      {"longest fields",
       longest,
       7,
       {{4, 21, " " + std::string(40, 'T') + " "},
        {7, 27, " " + std::string(28, 'a') + " "},
        {9, 10, "B & W"},
        {9, 68, " 90"},
        {10, 39, "NC-17"},
        {12, 23, "12  "},
        {15, 68, "   7"},
        {19, 55, "OFF"},
        {23, 2, "\xB3" + std::string(76, 'd') + "\xB3"}}},
      {"control bytes, odd widths, damaged numbers",
       odd,
       2,
       {{4, 39, std::string(" \x01\x07\r\x1b ", 6)},
        {9, 68, "  0"},
        {10, 39, "PG-13"},
        {15, 13, "8 "},
        {17, 37, "Not Entered "},
        {23, 3, " " + std::string(75, 'e')}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    catalogue.titles = {{c.number, c.title}};
    Headless& h = start("2" + std::to_string(c.number) + "{Enter}");
    for (const auto& e : c.expected)
      EXPECT_EQ(h.row_text(e.row, e.col, e.col + static_cast<int>(e.text.size()) - 1), e.text)
          << "row " << e.row << ", column " << e.col;
    EXPECT_EQ(h.screen.cell(21, 2).ch, 29) << "the picture is under the fields";
    EXPECT_TRUE(h.program.listing.Listed);
  }
}

// Form 1 lays the record out as ten lines of 20 in two columns, form 2 as four centred lines of
// 50.
TEST_F(TitleDisplayTest, PageTwoInTwoColumnsAndInFourLines) {
  std::string columns;
  for (int line = 1; line <= 10; ++line)
    columns += testing_support::padded("LINE " + std::to_string(line), 20);
  // A full, a blank, a short and an indented line. Trailing blanks are dropped before centring but
  // leading ones count: "   SEVEN" is 8 characters, 10 with its outer blanks, and starts at column
  // 37.
  const std::string lines = std::string(50, 'x') + std::string(50, ' ') +
                            testing_support::padded("TEN CHARS!", 50) +
                            testing_support::padded("   SEVEN", 50);
  TitleFields title = star_wars();
  title.extended_form = 1;
  title.extended_record = 2;
  catalogue.titles = {{1, title}};
  // Title 1 already holds its own copy, so the same variable can become title 2.
  title.extended_form = 2;
  title.extended_record = 3;
  catalogue.titles[2] = title;
  catalogue.descriptions = {{2, columns}, {3, lines}};
  catalogue.extended_records = 3;

  // The x leaves page one, and the run ends with page two on the screen.
  Headless& vertical = start("21{Enter}x");
  EXPECT_EQ(vertical.row_text(7, 38, 43), "page 2");
  EXPECT_EQ(vertical.row_text(4, 38, 46), "STAR WARS");
  EXPECT_EQ(vertical.row_text(11, 15, 34), testing_support::padded("LINE 1", 20));
  EXPECT_EQ(vertical.row_text(11, 48, 67), testing_support::padded("LINE 6", 20));
  EXPECT_EQ(vertical.row_text(19, 15, 34), testing_support::padded("LINE 5", 20));
  EXPECT_EQ(vertical.row_text(19, 48, 67), testing_support::padded("LINE 10", 20));
  EXPECT_EQ(vertical.row_text(22, 30, 52), "Hit Any Key to Continue");

  Headless& horizontal = start("22{Enter}x");
  EXPECT_EQ(horizontal.row_text(13, 16, 67), " " + std::string(50, 'x') + " ");
  EXPECT_EQ(horizontal.row_text(15, 15, 67), std::string(53, ' '));
  EXPECT_EQ(horizontal.row_text(17, 36, 47), " TEN CHARS! ");
  EXPECT_EQ(horizontal.row_text(19, 37, 46), "    SEVEN ");  // leading blanks kept
  EXPECT_EQ(horizontal.row_text(9, 30, 52), "Hit Any Key to Continue");
}

// The form must be 1 or 2. Record numbers 0, -3, 1002 and 5000 are refused while 1001 passes,
// although the file holds 2 records: the link is judged by its numbers, not by the file's length.
TEST_F(TitleDisplayTest, OnlyAValidLinkGivesAPageTwo) {
  struct Case {
    std::int16_t form, record;
    bool page_two;
  } cases[] = {{0, 2, false},    {7, 2, false},    {1, 0, false}, {1, -3, false},
               {2, 5000, false}, {2, 1002, false}, {1, 2, true},  {2, 1001, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.form) + "/" + std::to_string(c.record));
    TitleFields title = star_wars();
    title.extended_form = c.form;
    title.extended_record = c.record;
    catalogue.titles = {{1, title}};
    catalogue.descriptions = {{2, "SHOWN"}};
    catalogue.extended_records = 2;  // record 1001 lies past the end and reads blank
    Headless& h = start("21{Enter}x");
    // The x after page one leads either to page two or back to the menu, so the menu's absence
    // stands for page two.
    EXPECT_EQ(!at_menu(h), c.page_two);
    // F7 and F8 belong to the first page only; F9 to both, for a title without purchase details.
    for (int trap : {3, 4, 9}) EXPECT_EQ(h.keyboard.is_enabled(trap), c.page_two) << trap;
    for (int trap : {7, 8}) EXPECT_FALSE(h.keyboard.is_enabled(trap)) << trap;
  }
}

TEST_F(TitleDisplayTest, TitleNumbersOutsideTheCatalogueGoBackToTheMenu) {
  // The three numbers can be read but lie outside 1 to 1000, and an empty line is treated like
  // them. The empty trace rules out the beep and pause that a free slot gives.
  for (const char* typed : {"", "0", "-5", "1001"}) {
    SCOPED_TRACE(typed);
    Headless& h = start(std::string("2") + typed + "{Enter}");
    EXPECT_TRUE(at_menu(h));
    EXPECT_EQ(h.trace.str(), "");
  }
  // These fail as numbers, 32768 being one more than a signed 16-bit integer holds, so the
  // question is asked again.
  for (const char* typed : {"32768", "abc", "1x"}) {
    SCOPED_TRACE(typed);
    Headless& h = start(std::string("2") + typed + "{Enter}");
    EXPECT_EQ(h.row_text(11, 1, 15), "Redo from start");
    EXPECT_EQ(h.row_text(12, 1, 36), "Enter Title Number to be listed...? ");
  }
}

TEST_F(TitleDisplayTest, AFreeOrDamagedSlotIsANullEntryWithABeep) {
  TitleFields damaged = star_wars();
  damaged.status = 9;
  catalogue.titles = {{5, damaged}};
  // Slot 5 has a damaged status, 6 and 1000 were not filled, and 1e3 is a number the prompt
  // accepts.
  for (const char* typed : {"5", "6", "1000", "1e3"}) {
    SCOPED_TRACE(typed);
    Headless& h = start(std::string("2") + typed + "{Enter}");
    const std::string trace = h.trace.str();
    // A search back from position 0 can match only at the start, so the beep and the pause must
    // come first in the trace.
    ASSERT_EQ(trace.rfind("beep\npause 85000\n", 0), 0u) << trace;
    EXPECT_NE(trace.find("NULL ENTRY"), std::string::npos);
    EXPECT_TRUE(at_menu(h));
  }
}

// Purchase details swap two keys: with them F7 is on and F9 off, without them the reverse.
TEST_F(TitleDisplayTest, ATitleWithPurchaseDetailsPlaysItsTune) {
  catalogue.titles = {{1, star_wars()}, {2, star_wars()}};
  catalogue.purchases = {{1, "010291123190 12.5   "}};
  Headless& bought = start("21{Enter}");
  EXPECT_EQ(bought.trace.str(), "tune MB  T188 E4 E8 C4 O3\n");
  EXPECT_TRUE(bought.keyboard.is_enabled(7));
  EXPECT_FALSE(bought.keyboard.is_enabled(9));
  Headless& not_bought = start("22{Enter}");
  EXPECT_EQ(not_bought.trace.str(), "");
  EXPECT_FALSE(not_bought.keyboard.is_enabled(7));
  EXPECT_TRUE(not_bought.keyboard.is_enabled(9));
}

TEST_F(TitleDisplayTest, TheAdultFilterRefusesOnlyAdultRatings) {
  int number = 0;
  // These become titles 1 to 7 in this order, and `refused` is read at n - 1, so both lists must
  // stay in step.
  for (const char* rating : {"NC", "X ", "XX", "P3", "R ", "NR", "X"}) {
    TitleFields title = star_wars();
    title.rating = rating;
    catalogue.titles[++number] = title;
  }
  const bool refused[] = {true, true, true, false, false, false, true};
  for (int n = 1; n <= number; ++n) {
    SCOPED_TRACE(n);
    Headless& h = start("{F6}2" + std::to_string(n) + "{Enter}");
    EXPECT_EQ(h.row_text(12, 25, 53) == "Title Rating cannot be listed", refused[n - 1]);
    if (refused[n - 1]) {
      EXPECT_EQ(h.row_text(16, 25, 47), "Hit any key to continue");
    }
  }
  Headless& unfiltered = start("21{Enter}");
  EXPECT_EQ(unfiltered.row_text(10, 39, 43), "NC-17");
}

}  // namespace

namespace {

TEST_F(TitleDisplayTest, CalledFromAListingItEndsOnTheSearchingPicture) {
  catalogue.titles = {{1, star_wars()}};
  // show_title is called directly here, so the test itself writes the files, opens the store and
  // sets the title number.
  catalogue.write(dir.path.string());
  for (auto mode : {ListingState::Caller::ListAll, ListingState::Caller::ListOne}) {
    Headless& h = headless("x");
    h.program.store.open_all();
    h.program.shell.TitleNumber = 1;
    h.program.listing.CallerMode = mode;
    listing::show_title(h.program);
    const bool searching = h.row_text(15, 27, 51) == "Secondary File Sorting...";
    EXPECT_EQ(searching, mode == ListingState::Caller::ListAll);
    EXPECT_TRUE(h.program.listing.Listed);
  }
}

}  // namespace

namespace {

TEST_F(TitleDisplayTest, TheTitlesKeysWhileOffDoNotMoveTheDisplayOn) {
  catalogue.titles = {{1, star_wars()}, {2, star_wars()}};
  catalogue.purchases = {{1, "010291123190 12.5   "}};
  // F9 for a title with details; F7 and F8 for one without; F3 and F4 under the F7 window.
  const std::pair<const char*, int> cases[] = {
      {"21{Enter}{F9}", 0}, {"22{Enter}{F7}{F8}", 0}, {"21{Enter}{F7}{F3}{F4}", 1}};
  for (const auto& [keys, beeps] : cases) {
    SCOPED_TRACE(keys);
    Headless& h = start(keys);
    // This prompt still being on the screen shows that the display is waiting and took none of the
    // keys as "any key".
    EXPECT_EQ(h.row_text(18, 63, 78), "Press Any Key To");
    EXPECT_EQ(h.input.beeps(), beeps) << "the F7 window beeps once";
  }
}

}  // namespace
