// The help text as data: its size and shape, and the lines that must stand word for word.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <utility>
#include <vector>

#include "help/help.h"

namespace {

using help::help_line;

// Two or more spaces count as text, so a line padded by mistake changes the number of blanks
// counted below.
bool blank(std::string_view line) {
  return line.empty() || line == " ";
}

TEST(HelpText, HasItsLinesWithinTheWidthAndTheBlankLinesWhereTheyBelong) {
  // An ASSERT, because the loops below ask for lines up to 277 and mean nothing if the text has
  // another size.
  ASSERT_EQ(help::HelpText.size(), 277u);
  int blanks = 0;
  for (int n = 1; n <= 277; ++n) {
    EXPECT_LE(help_line(n).size(), 72u) << "line " << n;
    blanks += blank(help_line(n));
  }
  // Both kinds of blank count. The 18 lines from 260 on and the five named below make 23, which
  // leaves 36 blank lines within the text.
  EXPECT_EQ(blanks, 59);
  // The lines between pages and after the end.
  for (int n : {134, 211, 256, 257, 258}) EXPECT_TRUE(blank(help_line(n))) << "line " << n;
  for (int n = 260; n <= 277; ++n) EXPECT_TRUE(help_line(n).empty()) << "line " << n;
  // Exactly as wide as a help page's text, columns 8 to 79, so one more character in it would
  // already be too many.
  EXPECT_EQ(help_line(250).size(), 72u) << "the longest line";
}

TEST(HelpText, NamesTheProductOnlyOnItsOwnLines) {
  // The list is held in both directions: a listed line without the name fails, and so does the
  // name on a line not listed.
  const std::vector<int> named = {2, 158, 212, 224, 230, 239, 243};
  for (int n = 1; n <= 277; ++n) {
    std::string lower(help_line(n));
    // Lower case lets every spelling of the name match. The parameter is unsigned because tolower
    // is undefined for negative values other than EOF.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    bool names = lower.find("reelchronicle") != std::string::npos;
    EXPECT_EQ(names, std::find(named.begin(), named.end(), n) != named.end()) << "line " << n;
  }
}

TEST(HelpText, TheFixedLinesStandWordForWordAtTheirNumbers) {
  const std::vector<std::pair<int, std::string>> fixed = {
      {1, "                 **  1 - CREATING A NEW FILE  **"},
      {2, " Each REELCHRONICLE Record consists of the following information:"},
      {3, "                       Title"},
      {4, "                       Artist Name"},
      {5, "                       Program Date"},
      {6, "                       Program Medium"},
      {7, "                       Date Purchased (Optional)"},
      {8, "                       Date Last Viewed (Optional)"},
      {9, "                       Cost (Optional)"},
      {10, "                       Classification"},
      {11, "                       Chroma"},
      {12, "                       Running Time"},
      {13, "                       Counter Index #"},
      {14, "                       Sound Type"},
      {15, "                       Noise Reduction\\Expansion"},
      {16, "                       Program Rating"},
      {17, "                       Short Description"},
      {18, "                       Extended Description (Optional)"},
      {24, "  PROGRAM TITLE:"},
      {32, "  ARTIST NAME:"},
      {37, "  PROGRAM DATE:"},
      {42, "  PROGRAM MEDIUM:"},
      {50, "  PROGRAM CLASSIFICATION:"},
      {56, "PROGRAM DATE PURCHASED, LAST VIEWED & COST:"},
      {74, "  CHROMA:"},
      {77, "  RUNNING TIME:"},
      {83, "  COUNTER/INDEX NUMBER:"},
      {89, "  SOUND:"},
      {92, "  NOISE REDUCTION/EXPANSION:"},
      {96, "  PROGRAM RATING:"},
      {102, "               PROGRAM DESCRIPTIONS:"},
      {142, "                      ** 2 - LIST ONE ENTRY **"},
      {157, "                       **   3 -  LIST ALL   **"},
      {176, "                  **  4 - LIST ALL (TITLE ONLY) **"},
      {187, "    ** 5 - LIST ON PRINTER  **  6 - LIST ON PRINTER (TITLE ONLY) **"},
      {196, "             ** 7 - CHANGE ONE DATA ELEMENT IN FILE **"},
      {216, "                  ** 8 - DELETE ONE ENTRY **"},
      {223, "                 ** 9 - DELETE ALL ENTRIES **"},
      {229, "               ** 0 - End **"},
      {236, "          ** SPECIAL FUCTION KEYS **"},
      {245, "The Function Keys uses are:"},
      {246, "  F1 - End Program"},
      {247, "  F2 - Show Function Key List At Screen Bottom"},
      {248, "  F3 - Make Label Of Currently Listed Title (Option 2 & 3)"},
      {249, "  F4 - Make Index Card Of Currently Listed Title (Option 2 & 3)"},
      {250, "  F5 - Make Hard Copy Of Instructions (Only When Instructions Are Shown)"},
      {251, "  F6 - Do Not List Adult Titles (Main Menu)"},
      {252, "  F7 - Show When Title Was Last Viewed (Option 2 & 3)"},
      {253, "  F8 - Change When Title Was Last Viewed (Option 2 & 3)"},
      {254, "  F9 - Add When Title Was Last Viewed (Option 2 & 3)"},
      {255, "  F10- View Instructions (First Time Main Menu)"},
      {259, "                          END"},
  };
  for (const auto& [n, text] : fixed) EXPECT_EQ(help_line(n), text) << "line " << n;
  // The example under the title heading, somewhere in its section.
  bool example = false;
  for (int n = 25; n <= 31; ++n) example |= help_line(n) == "                  Ex: TRIP TO HOME, A";
  EXPECT_TRUE(example);
}

}  // namespace
