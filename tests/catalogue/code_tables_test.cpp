// The code tables: every text exactly, its fixed width, the not-entered texts, the rating
// rules and the two printed lists.
#include <gtest/gtest.h>

#include <string>

#include "catalogue/catalogue.h"
#include "entry/entry.h"
#include "support/headless.h"

namespace catalogue {
namespace {

// One input and the exact text expected for it; the tests of names and ratings share this form.
struct CodeCase {
  const char* code;
  const char* text;
};

TEST(CodeTables, MediumNamesAreTwelveCharacters) {
  // A code must match as a whole and in capitals. The lower-case v, the empty text, a blank, the
  // doubled VV and a control character all give the not-entered text.
  const CodeCase cases[] = {
      {"B", "  Beta Tape "},  {"V", "  VHS Tape  "},    {"C", " VHS-C Tape "},
      {"U", "U-matic Tape"},  {"L", " Laser Disc "},    {"X", "  CED Disc  "},
      {"E", "  8mm Tape  "},  {"O", "    Other   "},    {"Q", "Not Entered "},
      {"v", "Not Entered "},  {"", "Not Entered "},     {" ", "Not Entered "},
      {"VV", "Not Entered "}, {"\x01", "Not Entered "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    EXPECT_EQ(medium_name(c.code), c.text);
    // The length is checked apart from the text, so a slip in the table's own padding is noticed
    // even when the function has the same slip.
    EXPECT_EQ(medium_name(c.code).size(), 12u);
  }
}

TEST(CodeTables, ClassificationNamesAreThirteenCharacters) {
  // The not-entered text is padded differently in each table, to 12, 13 or 14 characters, so it
  // cannot be shared between them.
  const CodeCase cases[] = {
      {"A", "   Action    "}, {"C", "   Comedy    "}, {"D", "   Drama     "},
      {"M", "   Musical   "}, {"W", "   Western   "}, {"K", "  Children   "},
      {"S", "Sci-Fi/Horror"}, {"I", " Instruction "}, {"O", " Documentary "},
      {"H", " Home Movies "}, {"N", "    Dance    "}, {"P", "   Sports    "},
      {"U", "    Music    "}, {"X", "Miscellaneous"}, {"Z", " Not Entered "},
      {"a", " Not Entered "}, {"", " Not Entered "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    EXPECT_EQ(classification_name(c.code), c.text);
    EXPECT_EQ(classification_name(c.code).size(), 13u);
  }
}

TEST(CodeTables, SoundNamesAreFourteenCharacters) {
  const CodeCase cases[] = {
      {"M", "     Mono     "}, {"H", "  Hi-Fi Mono  "}, {"S", " Hi-Fi Stereo "},
      {"R", "Surround Sound"}, {"Q", "  Not Entered "}, {"m", "  Not Entered "},
      {"", "  Not Entered "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    EXPECT_EQ(sound_name(c.code), c.text);
    EXPECT_EQ(sound_name(c.code).size(), 14u);
  }
}

TEST(CodeTables, RatingCodeOfTypedText) {
  // Both the full and the short spelling are taken: PG-13 and P3 give P3. Whatever is not matched
  // exactly becomes NR, be it for a trailing blank, lower case or a missing dash.
  const CodeCase cases[] = {
      {"NR", "NR"},  {"", "NR"},     {"G", "G"},      {"PG", "PG"},    {"PG-13", "P3"},
      {"P3", "P3"},  {"R", "R"},     {"NC-17", "NC"}, {"NC", "NC"},    {"X", "X"},
      {"XXX", "XX"}, {"XX", "XX"},   {"PG13", "NR"},  {"pg-13", "NR"}, {"NC17", "NR"},
      {"G ", "NR"},  {"XXXX", "NR"}, {"ABCDE", "NR"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    EXPECT_EQ(rating_code(c.code), c.text);
  }
}

TEST(CodeTables, RatingNameOfStoredCode) {
  // Stored codes are two characters wide, filled with a blank. The blank is dropped and an unknown
  // code is shown as it is, so "Q " gives Q and two blanks give an empty text; P3, NC and XX are
  // spelled out again.
  const CodeCase cases[] = {
      {"NR", "NR"}, {"G ", "G"},     {"PG", "PG"},       {"P3", "PG-13"},
      {"R ", "R"},  {"NC", "NC-17"}, {"X ", "X"},        {"XX", "XXX"},
      {"Q ", "Q"},  {"  ", ""},      {"A\x01", "A\x01"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    EXPECT_EQ(rating_name(c.code), c.text);
  }
}

TEST(CodeTables, ChromaAndNoiseReductionTexts) {
  struct Case {
    const char* code;
    const char* display;
    const char* printed;
    const char* criterion;
  };
  // The functions disagree on an unknown code, and this is pinned down here: the display takes all
  // but B for colour, while the printed text and the criterion take all but C for black and white.
  // Z is therefore Color on the screen and B&W on paper.
  const Case cases[] = {
      {"B", "B & W", "B&W", "B & W"},
      {"C", "Color", " Color", "Color"},
      {"Z", "Color", "B&W", "B & W"},
      {"c", "Color", "B&W", "B & W"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    EXPECT_EQ(chroma_name(c.code), c.display);
    EXPECT_EQ(chroma_printed(c.code), c.printed);
    EXPECT_EQ(chroma_criterion(c.code), c.criterion);
  }
  EXPECT_EQ(noise_reduction_name("Y"), "ON");
  EXPECT_EQ(noise_reduction_name("N"), "OFF");
  // Only the capital Y means on; a lower-case y or a blank counts as off.
  EXPECT_EQ(noise_reduction_name("y"), "OFF");
  EXPECT_EQ(noise_reduction_change("Y"), "   (ON)");
  EXPECT_EQ(noise_reduction_change(" "), "   (OFF)");
}

struct ListLine {
  int row, col;
  const char* text;
};

// `count` must be the number of entries in `lines`, since the pointer does not carry it. Each line
// needs a free cell on both sides, so it may touch neither edge of the screen.
void expect_lines(const testing_support::Headless& h, const ListLine* lines, int count,
                  std::uint8_t attr) {
  for (int i = 0; i < count; ++i) {
    const auto& line = lines[i];
    SCOPED_TRACE(line.text);
    std::string text = line.text;
    // The last column of the text: 13 characters from column 20 end at column 32.
    int end = line.col + static_cast<int>(text.size()) - 1;
    EXPECT_EQ(h.row_text(line.row, line.col, end), text);
    // The neighbouring cells must be blank; otherwise a text shifted or lengthened by one
    // character could still contain the expected one.
    EXPECT_EQ(h.row_text(line.row, line.col - 1, line.col - 1), " ") << "starts too early";
    EXPECT_EQ(h.row_text(line.row, end + 1, end + 1), " ") << "runs too long";
    for (int col = line.col; col <= end; ++col)
      EXPECT_EQ(h.screen.cell(line.row, col).attr, attr) << col;
  }
}

TEST(CodeTables, MediumListAtRowsTenToSeventeen) {
  testing_support::TempDir dir;
  testing_support::Headless h("", dir.path.string());
  // The list has no colour of its own and is expected in the one in force. The rating test sets
  // another pair, so a fixed colour could not pass both.
  h.screen.set_colour(14, 2);
  h.screen.clear();
  entry::medium_list(h.program);
  const ListLine lines[] = {
      {10, 20, "B - Beta Tape"},    {11, 20, "V - VHS Tape"},   {12, 20, "C - VHS-C Tape"},
      {13, 20, "U - U-matic Tape"}, {14, 20, "L - Laser Disc"}, {15, 20, "X - CED Disc"},
      {16, 20, "E - 8mm Tape"},     {17, 20, "O - Other"},
  };
  expect_lines(h, lines, 8, platform::attribute(14, 2));
  // The rows just above and below must be empty, so the list has exactly its eight lines.
  EXPECT_EQ(h.row_text(9), std::string(80, ' '));
  EXPECT_EQ(h.row_text(18), std::string(80, ' '));
}

TEST(CodeTables, RatingListWithTheDashesInOneColumn) {
  testing_support::TempDir dir;
  testing_support::Headless h("", dir.path.string());
  h.screen.set_colour(15, 1);
  h.screen.clear();
  entry::rating_list(h.program);
  const ListLine lines[] = {
      {13, 27, "NR - No Rating"},
      {14, 28, "G - General"},
      {15, 27, "PG - Parental Guidance"},
      {16, 24, "PG-13 - No One Under 13 Allowed"},
      {17, 28, "R - Restricted"},
      {18, 24, "NC-17 - No One Under 17 Allowed"},
      {19, 28, "X - Adult"},
      {20, 26, "XXX - Adults Only"},
  };
  expect_lines(h, lines, 8, platform::attribute(15, 1));
  // The starting columns differ so that the codes end at column 28: PG-13 from column 24, R from
  // column 28. The dash then stands at column 30 in every row.
  for (int row = 13; row <= 20; ++row) EXPECT_EQ(h.row_text(row, 30, 30), "-") << row;
  EXPECT_EQ(h.row_text(12), std::string(80, ' '));
  EXPECT_EQ(h.row_text(21), std::string(80, ' '));
}

}  // namespace
}  // namespace catalogue
