// The criteria of the listing menu, typed as a user types them, through option 4.
#include <gtest/gtest.h>

#include <cstring>

#include "listing/catalogue_fixture.h"
#include "listing/listing.h"

namespace {

using listing_fixture::Catalogue;
using listing_fixture::title;
using testing_support::Headless;
using testing_support::padded;

testing_support::TitleFields described(testing_support::TitleFields t, int form, int record) {
  t.extended_form = static_cast<std::int16_t>(form);
  t.extended_record = static_cast<std::int16_t>(record);
  return t;
}

// One title per line, each differing from the others in the fields the criteria test.
struct Selection : Catalogue {
  void SetUp() override {
    auto t = [](const std::string& text, const std::string& artist, const std::string& year,
                const std::string& medium, const std::string& type, const std::string& chroma,
                const std::string& rating, const std::string& sound, const std::string& line) {
      testing_support::TitleFields r = title(text);
      r.artist = artist;
      r.year = year;
      r.medium = medium;
      r.classification = type;
      r.chroma = chroma;
      r.rating = rating;
      r.sound = sound;
      r.short_description = line;
      return r;
    };
    write_titles({
        {1, t("STAR WARS", "Rur Zereze", "58", "V", "S", "C", "PG", "S", "SPACE OPERA")},
        {2, t("LUCKY STARS", "ANN BELL", "80", "L", "C", "B", "P3", "H", "a Reaction shot")},
        {3, t("THE STAR GAZER", "JOHN STARR", "88", "B", "D", "C", "X ", "M", "")},
        {4, described(t("NIGHT", "ANN BELL", "61", "V", "H", "C", "XX", "S", "DARK"), 1, 1)},
        {5, described(t("DAY", "ANN BELL", "66", "V", "D", "C", "G ", "S", "LIGHT"), 2, 2)},
        {6, described(t("DUSK", "ANN BELL", "75", "V", "D", "C", "NC", "S", "GREY"), 7, 3)},
        {7, described(t("DAWN", "ANN BELL", "75", "V", "D", "C", "R ", "S", "RED"), 1, 5000)},
        {8, t("CAF\x90", "ANN BELL", "75", "V", "D", "C", "NR", "S", "")},
    });
    write_descriptions({
        // Ten rows of 20: a word in the second row.
        {1, padded("FIRST ROW", 20) + padded("ZEPPELIN", 20) + std::string(160, ' ')},
        // Four rows of 50: a word split across the first two.
        {2, padded("", 45) + "MARMA" + padded("LADE ON TOAST", 50) + std::string(100, ' ')},
        // Behind the damaged links.
        {3, padded("WOMBAT", 200)},
        {5, padded("WOMBAT", 200)},
    });
  }
};

std::vector<int> listed_numbers(const Headless& h) {
  std::vector<int> numbers;
  for (int row = 2; row <= 23; ++row)
    if (h.row_text(row, 16, 22) == "Title #") numbers.push_back(std::stoi(h.row_text(row, 23, 27)));
  return numbers;
}

struct CriterionCase {
  const char* keys;  // after the menu's 4, up to the end of the search text
  std::vector<int> listed;
  const char* not_found = "";  // the search text as the report shows it
};

struct Criteria : Selection, ::testing::WithParamInterface<CriterionCase> {};

TEST_P(Criteria, SelectsTheTitlesThatMatch) {
  const CriterionCase& c = GetParam();
  Headless& h = run_keys(std::string("4") + c.keys);
  EXPECT_EQ(listed_numbers(h), c.listed);
  if (*c.not_found) {
    EXPECT_EQ(h.row_text(10, 30, 29 + static_cast<int>(std::strlen(c.not_found))), c.not_found);
    EXPECT_EQ(h.row_text(12, 25, 49), "was not found in any file");
    EXPECT_EQ(h.row_text(16, 25, 53), "Hit any key to RETURN to Menu");
  }
  EXPECT_EQ(h.input.beeps(), 0);
}

// Title order: CAFÉ 8, DAWN 7, DAY 5, DUSK 6, LUCKY STARS 2, NIGHT 4, STAR WARS 1, THE STAR
// GAZER 3.
INSTANTIATE_TEST_SUITE_P(
    EachCriterion, Criteria,
    ::testing::Values(
        CriterionCase{"{Enter}", {8, 7, 5, 6, 2, 4, 1, 3}},
        CriterionCase{"1star{Enter}", {2, 1, 3}}, CriterionCase{"1 STAR {Enter}", {3}},
        CriterionCase{"1{Enter}", {8, 7, 5, 6, 2, 4, 1, 3}},
        CriterionCase{"1WARS  {Enter}", {}, "WARS  "},
        CriterionCase{"1\u00c9{Enter}", {8}},         // É, code 144
        CriterionCase{"1\u00e9{Enter}", {}, "\x82"},  // é stays é
        CriterionCase{"2zereze{Enter}", {1}}, CriterionCase{"2star{Enter}", {3}},
        CriterionCase{"38{Enter}", {2, 1, 3}}, CriterionCase{"3 6 {Enter}", {5, 4}},
        CriterionCase{"31988{Enter}", {}, "191988"},
        CriterionCase{"3a,b{Enter}6{Enter}", {5, 4}},  // "Redo from start", then asked again
        CriterionCase{"4l{Enter}", {2}}, CriterionCase{"4q{Enter}", {}, "Not Entered "},
        CriterionCase{"5d{Enter}", {8, 7, 5, 6, 3}},
        CriterionCase{"5z{Enter}", {}, " Not Entered "}, CriterionCase{"6b{Enter}", {2}},
        CriterionCase{"6anything{Enter}", {8, 7, 5, 6, 4, 1, 3}},
        CriterionCase{"7pg-13{Enter}", {2}}, CriterionCase{"7x{Enter}", {4, 3}},
        CriterionCase{"7g{Enter}", {5}},
        CriterionCase{"7q{Enter}", {8, 7, 5, 6, 2, 4, 1, 3}},  // not a rating: all titles
        CriterionCase{"8h{Enter}", {2}}, CriterionCase{"8r{Enter}", {}, "Surround Sound"}));

// Option 4 keeps choice 9 for the listing by number: the description is searched through the
// shared loop itself.
TEST_F(Selection, AWordInTheShortOrTheExtendedDescription) {
  struct Case {
    std::string key;
    std::vector<int> selected;
  };
  Headless& h = headless("");
  h.program.store.open_all();
  for (const auto& [key, selected] :
       std::vector<Case>{{"action", {2}},     // inside REACTION, whatever the case stored
                         {"zeppelin", {4}},   // the second row of a table of rows
                         {"marmalade", {5}},  // split across two rows of a paragraph
                         {"wombat", {}},      // only behind damaged links
                         {"", {8, 7, 5, 6, 2, 4, 1, 3}}}) {
    h.program.selection = {9, key};
    std::vector<int> visited;
    listing::ScanListing scan;
    scan.action = [&](int number) { visited.push_back(number); };
    listing::scan_titles_in_order(h.program, scan);
    EXPECT_EQ(visited, selected) << key;
  }
}

TEST_F(Selection, TheAdultFilterLeavesOutNcXAndXxx) {
  Headless& all = run_keys("{F6}4{Enter}");
  EXPECT_EQ(listed_numbers(all), (std::vector<int>{8, 7, 5, 2, 1}));
  Headless& none = run_keys("{F6}47x{Enter}");
  EXPECT_EQ(listed_numbers(none), std::vector<int>{});
  EXPECT_EQ(none.row_text(10, 30, 30), "X");
  EXPECT_EQ(none.row_text(12, 25, 49), "was not found in any file");
  EXPECT_EQ(none.row_text(14, 20, 54), "Or was not able to list this Rating");
}

TEST_F(Selection, TheListingByNumberKeepsTheAdultFiltersPromise) {
  Headless& all = run_keys("49");
  EXPECT_EQ(listed_numbers(all), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}));
  Headless& filtered = run_keys("{F6}49");
  EXPECT_EQ(listed_numbers(filtered), (std::vector<int>{1, 2, 5, 7, 8}));
}

TEST_F(Selection, TheRatingIsTypedOnRow22WithTheKeyStripKeptOff) {
  Headless& h = run_keys("{F2}37pg{dump}{Enter}");
  const std::vector<std::string> rows = listing_fixture::rows_of(dumps()[0]);
  EXPECT_NE(rows[21].find("...pg"), std::string::npos);
  for (int row = 22; row < 25; ++row)
    EXPECT_EQ(rows[static_cast<std::size_t>(row)].find("F1-End"), std::string::npos) << row + 1;
  EXPECT_TRUE(h.program.shell.KeyStripShown);
  EXPECT_EQ(h.program.selection.SearchKey, "PG");
}

TEST_F(Selection, OtherKeysAtTheListingMenuBeep) {
  Headless& h = run_keys("4x{F3}{Up}{Enter}");
  EXPECT_EQ(h.input.beeps(), 3);
  EXPECT_EQ(listed_numbers(h).size(), 8u);
}

}  // namespace
