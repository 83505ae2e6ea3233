#include <algorithm>
#include <array>

#include "entry/entry.h"

namespace entry {
namespace {

struct CodeText {
  std::string_view code;
  std::string_view text;
};

template <std::size_t N>
std::string look_up(const std::array<CodeText, N>& table, std::string_view code,
                    std::string_view not_entered) {
  auto found = std::find_if(table.begin(), table.end(),
                            [&](const CodeText& entry) { return entry.code == code; });
  return std::string(found == table.end() ? not_entered : found->text);
}

constexpr std::array<CodeText, 8> MediumNames{{
    {"B", "  Beta Tape "},
    {"V", "  VHS Tape  "},
    {"C", " VHS-C Tape "},
    {"U", "U-matic Tape"},
    {"L", " Laser Disc "},
    {"X", "  CED Disc  "},
    {"E", "  8mm Tape  "},
    {"O", "    Other   "},
}};

constexpr std::array<std::string_view, 8> MediumList{
    "B - Beta Tape",  "V - VHS Tape", "C - VHS-C Tape", "U - U-matic Tape",
    "L - Laser Disc", "X - CED Disc", "E - 8mm Tape",   "O - Other",
};

constexpr std::array<CodeText, 14> ClassificationNames{{
    {"A", "   Action    "},
    {"C", "   Comedy    "},
    {"D", "   Drama     "},
    {"M", "   Musical   "},
    {"W", "   Western   "},
    {"K", "  Children   "},
    {"S", "Sci-Fi/Horror"},
    {"I", " Instruction "},
    {"O", " Documentary "},
    {"H", " Home Movies "},
    {"N", "    Dance    "},
    {"P", "   Sports    "},
    {"U", "    Music    "},
    {"X", "Miscellaneous"},
}};

constexpr std::array<CodeText, 4> SoundNames{{
    {"M", "     Mono     "},
    {"H", "  Hi-Fi Mono  "},
    {"S", " Hi-Fi Stereo "},
    {"R", "Surround Sound"},
}};

// The list texts start where their dashes line up in column 30.
struct ListLine {
  int col;
  std::string_view text;
};
constexpr std::array<ListLine, 8> RatingList{{
    {27, "NR - No Rating"},
    {27, " G - General"},
    {27, "PG - Parental Guidance"},
    {24, "PG-13 - No One Under 13 Allowed"},
    {27, " R - Restricted"},
    {24, "NC-17 - No One Under 17 Allowed"},
    {27, " X - Adult"},
    {26, "XXX - Adults Only"},
}};

std::string_view trimmed(std::string_view text) {
  auto end = text.find_last_not_of(' ');
  return end == std::string_view::npos ? std::string_view{} : text.substr(0, end + 1);
}

}  // namespace

std::string medium_name(std::string_view code) {
  return look_up(MediumNames, code, "Not Entered ");
}

std::string classification_name(std::string_view code) {
  return look_up(ClassificationNames, code, " Not Entered ");
}

std::string sound_name(std::string_view code) {
  return look_up(SoundNames, code, "  Not Entered ");
}

std::string rating_code(std::string_view typed) {
  if (typed == "NC-17") return "NC";
  if (typed == "PG-13") return "P3";
  if (typed == "XXX") return "XX";
  for (std::string_view code : {"G", "PG", "P3", "R", "NC", "X", "XX"})
    if (typed == code) return std::string(code);
  return "NR";
}

std::string rating_name(std::string_view code) {
  std::string_view shown = trimmed(code);
  if (shown == "NC") return "NC-17";
  if (shown == "XX") return "XXX";
  if (shown == "P3") return "PG-13";
  return std::string(shown);
}

void medium_list(Program& p) {
  for (std::size_t i = 0; i < MediumList.size(); ++i) {
    p.screen.print_at(10 + static_cast<int>(i), 20, MediumList[i]);
  }
}

void rating_list(Program& p) {
  for (std::size_t i = 0; i < RatingList.size(); ++i) {
    p.screen.print_at(13 + static_cast<int>(i), RatingList[i].col, RatingList[i].text);
  }
}

std::string chroma_name(std::string_view code) {
  return code == "B" ? "B & W" : "Color";
}
std::string chroma_printed(std::string_view code) {
  return code == "C" ? " Color" : "B&W";
}
std::string chroma_criterion(std::string_view code) {
  return code == "C" ? "Color" : "B & W";
}

std::string noise_reduction_name(std::string_view code) {
  return code == "Y" ? "ON" : "OFF";
}
std::string noise_reduction_change(std::string_view code) {
  return code == "Y" ? "   (ON)" : "   (OFF)";
}

}  // namespace entry
