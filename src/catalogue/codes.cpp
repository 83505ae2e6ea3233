/*
 * Holds the fixed code tables of the catalogue, turns codes into the names shown for them, and
 * turns a typed rating into its code. A CodeTable wraps each array of rows and can add a text for
 * a missing entry and a default code. Searches go through find_code, find_stored_code or
 * find_rating, which give a null pointer when no row fits, and the callers put their own fallback
 * in its place. The chroma and noise reduction functions pick rows by index instead, so the order
 * of those rows matters.
 */
#include <algorithm>
#include <array>

#include "catalogue/catalogue.h"
#include "platform/cp437.h"

namespace catalogue {
namespace {

// Names are centred in 12 characters, the width of this table's "Not Entered " text too, so either
// one covers the other when printed in the same place.
constexpr std::array<Code, 8> MediumCodes{{
    {"B", "  Beta Tape ", "B - Beta Tape", {}},
    {"V", "  VHS Tape  ", "V - VHS Tape", {}},
    {"C", " VHS-C Tape ", "C - VHS-C Tape", {}},
    {"U", "U-matic Tape", "U - U-matic Tape", {}},
    {"L", " Laser Disc ", "L - Laser Disc", {}},
    {"X", "  CED Disc  ", "X - CED Disc", {}},
    {"E", "  8mm Tape  ", "E - 8mm Tape", {}},
    {"O", "    Other   ", "O - Other", {}},
}};

// The classifications are listed by a stored screen of their own.
constexpr std::array<Code, 14> ClassificationCodes{{
    {"A", "   Action    ", {}, {}},
    {"C", "   Comedy    ", {}, {}},
    {"D", "   Drama     ", {}, {}},
    {"M", "   Musical   ", {}, {}},
    {"W", "   Western   ", {}, {}},
    {"K", "  Children   ", {}, {}},
    {"S", "Sci-Fi/Horror", {}, {}},
    {"I", " Instruction ", {}, {}},
    {"O", " Documentary ", {}, {}},
    {"H", " Home Movies ", {}, {}},
    {"N", "    Dance    ", {}, {}},
    {"P", "   Sports    ", {}, {}},
    {"U", "    Music    ", {}, {}},
    {"X", "Miscellaneous", {}, {}},
}};

// B must stay row 0 and C row 1: the chroma functions index these rows without searching.
constexpr std::array<Code, 2> ChromaCodes{{
    {"B", "B & W", "B - B & W", "B&W"},
    {"C", "Color", "C - Color", " Color"},
}};

constexpr std::array<Code, 4> SoundCodes{{
    {"M", "     Mono     ", "M - Mono", {}},
    {"H", "  Hi-Fi Mono  ", "H - Hi-Fi Mono", {}},
    {"S", " Hi-Fi Stereo ", "S - Hi-Fi Stereo", {}},
    {"R", "Surround Sound", "R - Surround Sound", {}},
}};

// Y must stay first, because noise_reduction_name takes row 0 for it.
constexpr std::array<Code, 2> NoiseReductionCodes{{
    {"Y", "ON", {}, {}},
    {"N", "OFF", {}, {}},
}};

// Codes are at most two characters, so PG-13 is coded P3 and XXX is coded XX. The trailing true
// marks the ratings that adult_rating reports.
constexpr std::array<Code, 8> RatingCodes{{
    {"NR", "NR", "NR - No Rating", {}},
    {"G", "G", " G - General", {}},
    {"PG", "PG", "PG - Parental Guidance", {}},
    {"P3", "PG-13", "PG-13 - No One Under 13 Allowed", {}},
    {"R", "R", " R - Restricted", {}},
    {"NC", "NC-17", "NC-17 - No One Under 17 Allowed", {}, true},
    {"X", "X", " X - Adult", {}, true},
    {"XX", "XXX", "XXX - Adults Only", {}, true},
}};

std::string name_or_not_entered(const CodeTable& table, std::string_view code) {
  const Code* found = find_code(table, code);
  return std::string(found ? found->name : table.not_entered);
}

}  // namespace

const CodeTable Medium{"medium", MediumCodes, "Not Entered ", "O"};
const CodeTable Classification{"classification", ClassificationCodes, " Not Entered ", "U"};
const CodeTable Chroma{"chroma", ChromaCodes, {}, "B"};
const CodeTable Sound{"sound", SoundCodes, "  Not Entered ", "M"};
const CodeTable NoiseReduction{"noise reduction", NoiseReductionCodes, {}, "N"};
const CodeTable Rating{"rating", RatingCodes, {}, "NR"};

// The match is exact, blanks included: "R " does not find R. The row returned belongs to a static
// table, so callers may keep the pointer but must not free it.
const Code* find_code(const CodeTable& table, std::string_view code) {
  auto found = std::find_if(table.codes.begin(), table.codes.end(),
                            [&](const Code& row) { return row.code == code; });
  return found == table.codes.end() ? nullptr : &*found;
}

// Allows for blanks after the code. "X " finds X, but "XX" passes over the X row, since its second
// character is not blank, and matches the XX row further on.
const Code* find_stored_code(const CodeTable& table, std::string_view stored) {
  for (const Code& row : table.codes)
    if (stored.starts_with(row.code) &&
        stored.find_first_not_of(' ', row.code.size()) == std::string_view::npos)
      return &row;
  return nullptr;
}

std::string medium_name(std::string_view code) {
  return name_or_not_entered(Medium, code);
}

std::string classification_name(std::string_view code) {
  return name_or_not_entered(Classification, code);
}

std::string sound_name(std::string_view code) {
  return name_or_not_entered(Sound, code);
}

bool sound_entered(std::string_view code) {
  return find_code(Sound, code) != nullptr;
}

// Either the code or the name will do, so P3 and PG-13 find the same row. Lower case does not
// match.
const Code* find_rating(std::string_view typed) {
  for (const Code& row : Rating.codes)
    if (typed == row.code || typed == row.name) return &row;
  return nullptr;
}

std::string rating_code(std::string_view typed) {
  const Code* found = find_rating(typed);
  return std::string(found ? found->code : Rating.default_code);
}

// Trailing blanks go first because find_code is exact. A code outside the table is shown as it
// stands.
std::string rating_name(std::string_view code) {
  std::string_view shown = platform::trim_right(code);
  const Code* found = find_code(Rating, shown);
  return std::string(found ? found->name : shown);
}

bool known_rating(std::string_view code) {
  return find_code(Rating, code) != nullptr;
}

// An unknown or blank rating counts as not adult.
bool adult_rating(std::string_view stored) {
  const Code* found = find_stored_code(Rating, stored);
  return found && found->adult;
}

// Everything but B reads as Color here, while chroma_printed and chroma_criterion read everything
// but C as black and white.
std::string chroma_name(std::string_view code) {
  return std::string(ChromaCodes[code == "B" ? 0 : 1].name);
}
std::string chroma_printed(std::string_view code) {
  return std::string(ChromaCodes[code == "C" ? 1 : 0].printed);
}
std::string chroma_criterion(std::string_view code) {
  return std::string(ChromaCodes[code == "C" ? 1 : 0].name);
}

std::string noise_reduction_name(std::string_view code) {
  return std::string(NoiseReductionCodes[code == "Y" ? 0 : 1].name);
}
std::string noise_reduction_change(std::string_view code) {
  return "   (" + noise_reduction_name(code) + ")";
}

}  // namespace catalogue
