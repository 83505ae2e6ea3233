// Options 3 and 4 through whole headless runs over catalogues written record by record.
#include <gtest/gtest.h>

#include <algorithm>

#include "listing/catalogue_fixture.h"
#include "listing/listing.h"
#include "platform/cp437.h"

namespace {

using listing_fixture::Catalogue;
using listing_fixture::rows_of;
using listing_fixture::title;
using testing_support::Headless;

// The titles on the list page now on the screen: number and key of every line.
std::vector<std::pair<int, std::string>> list_lines(const Headless& h) {
  // Rows and columns count from 1 and both ends are included. Rows 2 to 23 are the 22 lines a page
  // can hold. After "Title #" come five columns of number, then blanks and the title, so "    2
  // ALIEN" gives 2 and ALIEN. A title must not be blank here, since its text is found by its first
  // character that is not a space; the test with a blank title reads its rows directly.
  std::vector<std::pair<int, std::string>> lines;
  for (int row = 2; row <= 23; ++row) {
    if (h.row_text(row, 16, 22) != "Title #") continue;
    std::string rest = h.row_text(row, 23, 72);
    rest.erase(rest.find_last_not_of(' ') + 1);
    lines.emplace_back(std::stoi(rest.substr(0, 5)), rest.substr(rest.find_first_not_of(' ', 5)));
  }
  return lines;
}

std::vector<int> listed_numbers(const Headless& h) {
  std::vector<int> numbers;
  for (const auto& line : list_lines(h)) numbers.push_back(line.first);
  return numbers;
}

struct TitleOnlyListing : Catalogue {};

TEST_F(TitleOnlyListing, TrickyCatalogueInOrderWithTheOthersLeftOutButCounted) {
  // The order is by character code: signs, digits, capitals, small letters, so alien follows ZZ
  // TOP. Equal titles go by number, as 3 and 7 do for JAWS. Those listed all fall strictly between
  // "!" and "zz". Left out are the two ends themselves, the blank title and the one with a leading
  // space below them, and the brace and the accented title above.
  write_titles({{5, title("ZORRO")},
                {9, title("2001")},
                {2, title("ALIEN")},
                {7, title("JAWS")},
                {3, title("JAWS")},
                {4, title("")},  // all blanks
                {6, title("\x8e"
                          "T\x90")},
                {8, title("A")},
                {10, title("A B")},
                {11, title("AB")},
                {12, title("!")},
                {13, title("!!")},
                {14, title("ZZ TOP")},
                {15, title("zz")},
                {16, title("alien")},
                {17, title("{BRACES}")},
                {18, title(" LEADING")}});
  Headless& h = run_keys("4{Enter}");
  const std::vector<std::pair<int, std::string>> expected{
      {13, "!!"},  {9, "2001"}, {8, "A"},     {10, "A B"},    {11, "AB"},   {2, "ALIEN"},
      {3, "JAWS"}, {7, "JAWS"}, {5, "ZORRO"}, {14, "ZZ TOP"}, {16, "alien"}};
  EXPECT_EQ(list_lines(h), expected);
}

TEST_F(TitleOnlyListing, ByNumberShowsEveryTitleInUseInFileOrder) {
  testing_support::TitleFields damaged = title("DAMAGED");
  // This status marks the record as not in use, so number 5 must be missing below, while the blank
  // title 3 keeps its line.
  damaged.status = 9;
  write_titles({{1, title("ALIEN")},
                {3, title("")},
                {4, title("\x8e"
                          "T\x90")},
                {5, damaged},
                {7, title("zz")},
                {1000, title("LAST")}});
  // Choice 9 starts the listing without Enter. It also shows titles that the alphabetical listing
  // leaves out, such as the blank one and zz.
  Headless& h = run_keys("49");
  EXPECT_EQ(h.row_text(2, 16, 35), "Title #    1   ALIEN");
  EXPECT_EQ(h.row_text(3, 16, 35), "Title #    3        ");
  EXPECT_EQ(h.row_text(4, 16, 34),
            "Title #    4   \x8e"
            "T\x90 ");
  EXPECT_EQ(h.row_text(5, 16, 34), "Title #    7   zz  ");
  EXPECT_EQ(h.row_text(6, 16, 34), "Title # 1000   LAST");
  // A blank row after title 1000 shows that the listing stopped there.
  EXPECT_EQ(h.row_text(7, 16, 34), std::string(19, ' '));
  EXPECT_EQ(h.row_text(24, 40, 51), "Hit any key ");
}

TEST_F(TitleOnlyListing, AnEmptyCatalogueReportsNothingFoundAtOnce) {
  Headless& h = run_keys("4{dump}{Enter}{dump}");
  auto shown = dumps();
  // The script asks for two dumps; the third is the screen at the moment the keys ran out.
  ASSERT_EQ(shown.size(), 3u);
  EXPECT_NE(shown[1].find("was not found in any file"), std::string::npos);
  EXPECT_EQ(shown[1].find("Or was not able to list this Rating"), std::string::npos);
  EXPECT_EQ(h.row_text(16, 25, 53), "Hit any key to RETURN to Menu");
  // A beep would mean that a key was refused.
  EXPECT_EQ(h.input.beeps(), 0);
}

// ---- Page breaks ----

std::map<int, testing_support::TitleFields> numbered_titles(int count) {
  // The zero-padded numbers make alphabetical order equal to number order, so the same expected
  // pages serve both kinds of listing.
  std::map<int, testing_support::TitleFields> titles;
  for (int n = 1; n <= count; ++n) {
    char text[16];
    std::snprintf(text, sizeof text, "TITLE %04d", n);
    titles[n] = title(text);
  }
  return titles;
}

// A page that fills up asks for a key even when no title is left, so 22 titles in alphabetical
// order give one page of 22 and an ending page with 0. By number the first page holds only 21: 44
// titles split into 21, 22 and 1.
struct PageCase {
  const char* keys;  // after the menu's 4
  int titles;
  std::vector<int> page_sizes;  // titles on each page that asks for a key to go on
  int last_page;                // titles on the page of the ending
};

struct PageBreaks : Catalogue, ::testing::WithParamInterface<PageCase> {};

TEST_P(PageBreaks, PagesOfTwentyTwoAndTheEndingPrompts) {
  const PageCase& c = GetParam();
  write_titles(numbered_titles(c.titles));
  // Each expected break gets a dump and then an x to go on. With one break too few or too many,
  // the dumps no longer match the expected pages.
  std::string script = std::string("4") + c.keys;
  for (std::size_t page = 0; page < c.page_sizes.size(); ++page) script += "{dump}x";
  Headless& h = run_keys(script);  // the keys run out at the ending
  auto shown = dumps();
  ASSERT_EQ(shown.size(), c.page_sizes.size() + 1);
  // The number of the title that must head the next page; it grows by the size of each page. After
  // a page of 22 it is 23, looked for as TITLE 0023.
  int first = 1;
  for (std::size_t page = 0; page < c.page_sizes.size(); ++page) {
    auto rows = rows_of(shown[page]);
    SCOPED_TRACE("page " + std::to_string(page + 1));
    int on_page = 0;
    for (const auto& row : rows) on_page += row.find("Title #") != std::string::npos;
    EXPECT_EQ(on_page, c.page_sizes[page]);
    // The dump's rows count from 0, so index 1 is screen row 2 and index 23 is row 24.
    EXPECT_NE(rows[1].find("TITLE " + std::string(4 - std::to_string(first).size(), '0') +
                           std::to_string(first)),
              std::string::npos);
    EXPECT_NE(rows[23].find("Hit any key to continue"), std::string::npos);
    first += c.page_sizes[page];
  }
  // Any key, also one that is no function of the listing, went on at every break.
  EXPECT_EQ(static_cast<int>(list_lines(h).size()), c.last_page);
  EXPECT_EQ(h.input.beeps(), 0);
}

// The counts lie one below, exactly at and one above a full first page: 21, 22, 23 alphabetically
// and 20, 21, 22 by number. The last case of each kind puts a single title after two breaks.
INSTANTIATE_TEST_SUITE_P(
    TitleOnly, PageBreaks,
    ::testing::Values(PageCase{"{Enter}", 21, {}, 21}, PageCase{"{Enter}", 22, {22}, 0},
                      PageCase{"{Enter}", 23, {22}, 1}, PageCase{"{Enter}", 45, {22, 22}, 1},
                      PageCase{"9", 20, {}, 20}, PageCase{"9", 21, {21}, 0},
                      PageCase{"9", 22, {21}, 1}, PageCase{"9", 44, {21, 22}, 1}));

// A full catalogue: 45 pages and 10 titles alphabetically; 21, then 44 pages of 22 and 11 by
// number.
std::vector<int> full_catalogue_by_number() {
  // 21 and 44 times 22 make 989, which leaves 11 of the 1000 titles for the ending page.
  std::vector<int> pages(45, 22);
  pages.front() = 21;
  return pages;
}
INSTANTIATE_TEST_SUITE_P(FullCatalogue, PageBreaks,
                         ::testing::Values(PageCase{"{Enter}", 1000, std::vector<int>(45, 22), 10},
                                           PageCase{"9", 1000, full_catalogue_by_number(), 11}));

TEST_F(TitleOnlyListing, TheEndingPromptsStandOnRows24And25WithoutScrolling) {
  write_titles(numbered_titles(3));
  Headless& h = run_keys("4{Enter}{dump}x");
  auto rows = rows_of(dumps()[0]);
  // "to continue" must have been blanked: "Hit any key " and 11 spaces take up the same 23
  // characters as the prompt at a page break. The rest of the row is compared with itself, so
  // whatever stands there has no effect.
  EXPECT_EQ(rows[23].substr(rows[23].find("Hit")), std::string("Hit any key ") +
                                                       std::string(11, ' ') +
                                                       rows[23].substr(rows[23].find("Hit") + 23));
  EXPECT_EQ(h.row_text(25, 25, 53), "Hit any key to RETURN to Menu");
  EXPECT_EQ(h.row_text(2, 16, 22), "Title #");  // the first line is still where it was
  // The frame's corner is still on row 1; a scroll by one line would have moved it off the screen.
  EXPECT_EQ(h.row_text(1, 1, 1), "\xd5");
}

TEST_F(TitleOnlyListing, F1AtAPageBreakEndsTheProgramAndF2AndF6GoOn) {
  write_titles(numbered_titles(50));
  // F2 answers the first break and F6 the second, so the third page starts at 22 + 22 + 1 = 45.
  // Both switches must stay off, as the keys counted here only as any key.
  Headless& on = run_keys("4{Enter}{F2}{F6}{dump}");
  EXPECT_EQ(listed_numbers(on).front(), 45);
  EXPECT_FALSE(on.program.shell.KeyStripShown);
  EXPECT_FALSE(on.program.shell.AdultFilter);
  Headless& ended = run_keys("4{Enter}{F1}x");
  // The x after F1 is still waiting, which proves that the program ended at the break and did not
  // read on.
  EXPECT_FALSE(ended.input.finished());
  EXPECT_FALSE(ended.program.store.title_file.is_open());
}

}  // namespace

namespace {

// The title-only mode belongs to the one call of option 4; options 3 and 4 each set their own.
TEST_F(TitleOnlyListing, TheMenuRowOfChoiceNineFollowsEachCall) {
  struct Case {
    const char* keys;
    const char* row21;
  };
  // The second and third cases finish one listing, go back to the menu and choose again, so a mode
  // left over from the first call would show the wrong row. The labels are padded to the full 27
  // columns, which also catches the tail of a longer label left on the screen.
  for (const auto& [keys, row21] : {Case{"4", "9 - By Title Number        "},
                                    Case{"4{Enter}xx3", "9 - Word in Description    "},
                                    Case{"49x4", "9 - By Title Number        "}}) {
    Headless& h = run_keys(keys);
    EXPECT_EQ(h.row_text(21, 29, 55), row21) << keys;
    EXPECT_EQ(h.row_text(23, 22, 57), "Please Enter Type of Listing desired") << keys;
  }
}

}  // namespace

namespace {

struct FullListing : Catalogue {
  void SetUp() override {
    // Numbers and titles run in opposite directions: ALIEN is 7, BODY HEAT 5 and ZULU 3. A listing
    // in file order therefore cannot pass for an alphabetical one. Only ALIEN has a second page,
    // through extended record 1, and only BODY HEAT is rated X, for the filter to leave out.
    testing_support::TitleFields described = title("ALIEN");
    described.extended_form = 2;
    described.extended_record = 1;
    testing_support::TitleFields adult = title("BODY HEAT");
    adult.rating = "X ";
    write_titles({{3, title("ZULU")}, {7, described}, {5, adult}});
    // This writes the files a second time; the titles are kept in the same catalogue object, so
    // they are written again along with the description.
    write_descriptions({{1, "IN SPACE NO ONE CAN HEAR YOU SCREAM"}});
  }
  // run_keys belongs to the base class and goes on calling the base start, so only tests that call
  // start directly pass true.
  Headless& start(const std::string& script) { return HeadlessTest::start(script, true); }
};

TEST_F(FullListing, EachTitleInOrderWithItsSecondPageThenTheReturnPrompt) {
  // Four keys for four screens: two pages of ALIEN, then BODY HEAT and ZULU. The fifth dump is
  // taken when the keys run out at the return prompt.
  Headless& h = start("3{Enter}{dump}x{dump}x{dump}x{dump}x");
  auto shown = dumps();
  ASSERT_EQ(shown.size(), 5u);
  EXPECT_NE(shown[0].find("ALIEN"), std::string::npos);
  EXPECT_NE(shown[0].find("Title   7"), std::string::npos);
  EXPECT_NE(shown[1].find("page 2"), std::string::npos);
  EXPECT_NE(shown[1].find("IN SPACE NO ONE CAN HEAR YOU SCREAM"), std::string::npos);
  EXPECT_NE(shown[2].find("BODY HEAT"), std::string::npos);
  EXPECT_NE(shown[3].find("ZULU"), std::string::npos);
  EXPECT_NE(shown[4].find("Φ►◄"), std::string::npos);  // over screen 12
  EXPECT_NE(shown[4].find("Hit any key to RETURN to Menu  "), std::string::npos);
  // Without a criterion or the filter the first title comes at once, without screen 12.
  auto first = [&](const char* text) {
    // Gives the first recorded screen that holds the text. A text that was never shown gives the
    // end, which compares later than any screen found.
    return std::find_if(h.input.shown.begin(), h.input.shown.end(),
                        [&](const std::string& s) { return s.find(text) != std::string::npos; });
  };
  EXPECT_LT(first("SCANNING FILES..."), first("ALIEN"));
  EXPECT_LT(first("ALIEN"), first("Secondary File Sorting"));
}

TEST_F(FullListing, ReturnPromptInTheColoursInForce) {
  // The prompt's colours depend on what came before it: 10 and 0 after the title pages, 15 and 1
  // when the search shows no title and the typed criterion is still on the screen.
  Headless& shown = start("3{Enter}xxxx");
  EXPECT_EQ(shown.row_text(15, 27, 57), "Hit any key to RETURN to Menu  ");
  EXPECT_EQ(shown.screen.cell(15, 27).attr, platform::attribute(10, 0));
  Headless& none = start("31NOTHING{Enter}");
  EXPECT_EQ(none.row_text(10, 30, 36), "NOTHING");
  EXPECT_EQ(none.row_text(15, 27, 57), "Hit any key to RETURN to Menu  ");
  EXPECT_EQ(none.screen.cell(15, 27).attr, platform::attribute(15, 1));
}

TEST_F(FullListing, WithTheFilterOnACountRunsWhileTitlesAreSearched) {
  // F6 at the menu turns the filter on before the listing starts. With BODY HEAT skipped, three
  // screens remain, and the prompt is the fourth dump.
  Headless& h = start("{F6}3{Enter}{dump}x{dump}x{dump}x");
  auto shown = dumps();
  EXPECT_NE(shown[0].find("ALIEN"), std::string::npos);
  EXPECT_NE(shown[2].find("ZULU"), std::string::npos);  // BODY HEAT (X) is left out
  EXPECT_NE(shown[3].find("Hit any key to RETURN to Menu"), std::string::npos);
  // Step 2 found the adult title and skipped it: its count stood while the search went on.
  EXPECT_EQ(std::count_if(h.input.shown.begin(), h.input.shown.end(),
                          [](const std::string& s) {
                            // The blanks round the 2 keep numbers such as 12 or 20 from matching.
                            // The count must appear on exactly one recorded screen.
                            return s.find("Secondary File Sorting") != std::string::npos &&
                                   s.find(" 2 ") != std::string::npos;
                          }),
            1);
}

TEST_F(FullListing, AWordOfTheDescriptionTypedInCapitals) {
  // The word stands only in the extended description of ALIEN, so finding that title proves the
  // search reads those records. Its two pages come first, which puts the prompt in the third dump.
  start("39SCREAM{Enter}{dump}x{dump}x");
  auto shown = dumps();
  EXPECT_NE(shown[0].find("ALIEN"), std::string::npos);
  EXPECT_NE(shown[2].find("Hit any key to RETURN to Menu"), std::string::npos);
}

TEST_F(FullListing, F2IsOffUntilTheFirstTitleAndThenTogglesTheStrip) {
  // F2 comes while a title is on the screen, where it switches the strip on; at a page break of
  // option 4 the same key only goes on.
  Headless& h = start("3{Enter}{F2}{dump}");
  EXPECT_TRUE(h.program.shell.KeyStripShown);
  EXPECT_NE(dumps()[0].find("F7 - Show Last Viewed"), std::string::npos);
  EXPECT_TRUE(h.keyboard.is_enabled(2));
}

}  // namespace

namespace {

TEST_F(FullListing, ListingsLeaveEveryFileByteForByte) {
  // A run comes before the first reading, so the files are compared with what a plain run leaves
  // and not with what the fixture wrote.
  run_keys("0");
  // Joins the bytes of the three files with a mark after each, so the names are not needed to
  // compare them in one string.
  auto files = [&] {
    std::string all;
    for (const char* name :
         {store::TitleFileName, store::ExtendedFileName, store::PurchaseFileName})
      all += testing_support::read_bytes(dir.file(name)) + '|';
    return all;
  };
  const std::string before = files();
  // The runs follow one another on the same files and are all compared with the one first reading,
  // so a change made by any of them shows up at its own script. They cover both options, with and
  // without the filter, and searches that take typed text.
  for (const char* script : {"3{Enter}xxxxxx", "39scream{Enter}xxx", "{F6}31a{Enter}xxxx",
                             "4{Enter}xx", "47x{Enter}xx", "49x", "{F6}49x"}) {
    run_keys(script);
    EXPECT_EQ(files(), before) << script;
  }
}

}  // namespace
