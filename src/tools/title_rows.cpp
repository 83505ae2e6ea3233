// A title as a row of text: the exported values, and the names of the columns.
#include <algorithm>
#include <string_view>

#include "catalogue/catalogue.h"
#include "platform/cp437.h"
#include "tools/internal.h"

namespace tools {
namespace {

using platform::all_digits;
using platform::cp437_to_utf8;
using platform::trim;
using platform::trim_right;

// The columns of the title record's fields are named as the fields are; a code's text column
// adds "_name".
const std::array<std::string, ColumnCount> ColumnNames = [] {
  namespace field = catalogue::field;
  std::array<std::string, ColumnCount> names;
  // A name_column of -1 means the field has no text column. With one, the same field name fills
  // both: the code's column as it is, the text column with "_name" added.
  auto name = [&](int column, const catalogue::TitleField& f, int name_column = -1) {
    names[column] = f.name;
    if (name_column >= 0) names[name_column] = std::string(f.name) + "_name";
  };
  names[Number] = "number";
  name(Title, field::Title);
  name(Artist, field::Artist);
  name(Year, field::Year);
  name(Medium, field::Medium, MediumName);
  name(Classification, field::Classification, ClassificationName);
  name(Chroma, field::Chroma, ChromaName);
  name(RunningTime, field::RunningTime);
  name(CounterIndex, field::CounterIndex);
  name(Sound, field::Sound, SoundName);
  name(NoiseReduction, field::NoiseReduction, NoiseReductionName);
  name(Rating, field::Rating, RatingName);
  name(ShortDescription, field::ShortDescription);
  names[ExtendedForm] = "extended_form";
  // k = 1 fills Extended1 and k = 10 fills Extended1 + 9, so the ten extended columns must stay
  // consecutive in the column numbering.
  for (int k = 1; k <= 10; ++k) names[Extended1 + k - 1] = "extended_" + std::to_string(k);
  names[Purchased] = "purchased";
  names[LastViewed] = "last_viewed";
  names[Cost] = "cost";
  names[Place] = "place";
  names[OnLoanTo] = "on_loan_to";
  names[LentOn] = "lent_on";
  names[DueOn] = "due_on";
  names[Viewings] = "viewings";
  return names;
}();

constexpr std::string_view TableForm = "table";
constexpr std::string_view ParagraphForm = "paragraph";

// A stored "85" is exported as "1985", and "00" as an empty year.
std::string exported_year(std::string_view stored) {
  if (stored == "00") return "";
  if (all_digits(stored)) return "19" + std::string(stored);
  // A single typed digit is kept as that digit, so that it comes back as it was.
  return cp437_to_utf8(trim(stored));
}

// The cost as a plain number ("12.5", "0.5"); empty for a title without purchase data.
std::string exported_cost(std::string_view stored) {
  if (stored == store::NoPurchaseCost) return "";
  std::string text(trim(stored));
  // A stored ".5" becomes "0.5". The test for empty comes first because front() is undefined on an
  // empty string.
  if (!text.empty() && text.front() == '.') text.insert(0, "0");
  return cp437_to_utf8(text);
}

}  // namespace

// The column is not range-checked, so it must lie between 0 and ColumnCount - 1. The reference
// stays good while the program runs, since the names are a constant table.
const std::string& column_name(int column) {
  return ColumnNames[static_cast<std::size_t>(column)];
}

// An exact match, upper and lower case being distinct: "number" is found, "Number" is not. The
// position in the table is itself the column number.
std::optional<int> column_of(std::string_view name) {
  auto found = std::find(ColumnNames.begin(), ColumnNames.end(), name);
  if (found == ColumnNames.end()) return std::nullopt;
  return static_cast<int>(found - ColumnNames.begin());
}

// Both records are read by the same title number. The loan columns (OnLoanTo, LentOn, DueOn) and
// Viewings are not set here and stay as a new TitleRow has them.
TitleRow export_row(const CatalogueImage& catalogue, int number) {
  store::TitleRecord title = catalogue.title(number);
  store::PurchaseRecord purchase = catalogue.purchase(number);
  auto text = [](std::string_view field) { return cp437_to_utf8(trim_right(field)); };
  // A code is one key, a blank included.
  auto code = [](std::string_view field) { return cp437_to_utf8(field); };
  // Left empty by a change, it reads as what Enter alone stores.
  auto count = [](std::string_view field, std::string_view empty) {
    // A running time of blanks alone gives "000" and such a counter index "0000"; otherwise only
    // the blanks at the end are cut.
    return trim_right(field).empty() ? std::string(empty) : cp437_to_utf8(trim_right(field));
  };
  // Trims without converting from code page 437, unlike the rating's name below, which is
  // converted.
  auto name = [](std::string_view shown) { return std::string(trim(shown)); };
  TitleRow row;
  row[Number] = std::to_string(number);
  row[Title] = text(title.title());
  row[Artist] = text(title.artist());
  row[Year] = exported_year(title.year());
  row[Medium] = code(title.medium());
  row[MediumName] = name(catalogue::medium_name(title.medium()));
  row[Classification] = code(title.classification());
  row[ClassificationName] = name(catalogue::classification_name(title.classification()));
  row[Chroma] = code(title.chroma());
  row[ChromaName] = catalogue::chroma_name(title.chroma());
  row[RunningTime] = count(title.running_time(), "000");
  row[CounterIndex] = count(title.counter_index(), "0000");
  row[Sound] = code(title.sound());
  row[SoundName] = name(catalogue::sound_name(title.sound()));
  row[NoiseReduction] = code(title.noise_reduction());
  row[NoiseReductionName] = catalogue::noise_reduction_name(title.noise_reduction());
  row[Rating] = text(title.rating());
  row[RatingName] = cp437_to_utf8(catalogue::rating_name(title.rating()));
  row[ShortDescription] = text(title.short_description());
  // Without a description, ExtendedForm and all ten extended columns are left unset.
  if (auto description = catalogue.description(title)) {
    // Only form 1 is a table; every other value is exported as a paragraph.
    bool table = title.extended_form() == 1;
    row[ExtendedForm] = table ? TableForm : ParagraphForm;
    // Both forms cut up the same 200 characters: 10 pieces of 20 or 4 of 50. In a paragraph k = 1
    // takes characters 50 to 99, and the last six extended columns stay unset. substr throws when
    // its start is past the end, so the description must reach at least to the start of the last
    // piece.
    int width = table ? 20 : 50, lines = table ? 10 : 4;
    for (int k = 0; k < lines; ++k)
      row[Extended1 + k] = text(std::string_view(*description).substr(k * width, width));
  }
  row[Purchased] = ledger::file_date(purchase.purchased());
  row[LastViewed] = ledger::file_date(purchase.last_viewed());
  row[Cost] = exported_cost(purchase.cost());
  return row;
}

}  // namespace tools
