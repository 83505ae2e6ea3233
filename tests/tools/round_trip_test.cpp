// Export, import into a freshly reset catalogue, export again: the same file, and every title
// and purchase record byte for byte (the description may land in another extended record),
// over catalogues with every value the forms store; and check finds no damage in either.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "tools/catalogue_fixture.h"

namespace {

using tools_testing::Catalogue;
using tools_testing::Files;

struct RandomCatalogue {
  std::mt19937 random;
  explicit RandomCatalogue(unsigned seed) : random(seed) {}

  int number(int from, int to) { return std::uniform_int_distribution<int>(from, to)(random); }
  template <typename T>
  T pick(std::initializer_list<T> choices) {
    return *(choices.begin() + number(0, static_cast<int>(choices.size()) - 1));
  }
  // Often empty or at the field's full width; any PC character but NUL, the CSV and JSON
  // specials included.
  std::string text(int width, bool upper_only) {
    int length = pick({0, width, width - 1, 1, number(0, width)});
    std::string value;
    for (int k = 0; k < length; ++k) {
      int kind = number(0, 5);
      char ch = kind == 0   ? pick({',', '"', ' ', '\\', '{', '\''})
                : kind == 1 ? static_cast<char>(number(1, 31))
                : kind == 2 ? static_cast<char>(number(127, 255))
                            : static_cast<char>(number(32, 126));
      if (upper_only && ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 32);
      value += ch;
    }
    return value;
  }
  std::string digits(int count) {
    std::string value;
    for (int k = 0; k < count; ++k) value += static_cast<char>('0' + number(0, 9));
    return value;
  }

  store::TitleRecord title() {
    store::TitleRecord record;
    record.set_status(store::InUseMarker);
    std::string title = text(40, true);
    title.erase(0, title.find_first_not_of(' ') == std::string::npos
                       ? title.size()
                       : title.find_first_not_of(' '));
    record.set_title(title);
    record.set_artist(text(28, false));
    record.set_short_description(text(76, false));
    // The year, running time and counter as the new-title form stores them, or as typed into
    // a change of one field: any characters, blanks first or only blanks included.
    std::string year = pick<std::string>({"00", "99", "01", "5 ", digits(2)});
    record.set_year(pick<std::string>({year == "0 " ? "00" : year, text(2, false)}));
    std::string minutes = pick<std::string>({"000", "999", "1", digits(number(1, 3))});
    record.set_running_time(
        pick<std::string>({std::stoi(minutes) == 0 ? "000" : minutes, text(3, false)}));
    std::string counter;
    for (int k = number(1, 4); k > 0; --k) counter += pick({'0', '9', '.', '/', ':'});
    record.set_counter_index(pick<std::string>({"0000", counter, text(4, false)}));
    // Any key is a code: the tables' letters, and every PC character but NUL, letters upper-cased.
    auto code = [&](std::string_view table) {
      if (number(0, 1) == 0) return std::string(1, table[number(0, int(table.size()) - 1)]);
      return text(1, true).append(" ").substr(0, 1);
    };
    record.set_medium(code("BVCULXEO"));
    record.set_classification(code("ACDMWKSIOHNPUX"));
    record.set_chroma(code("BC"));
    record.set_sound(code("MHSR"));
    record.set_noise_reduction(code("YN"));
    record.set_rating(pick<std::string>({"NR", "G ", "PG", "P3", "R ", "NC", "X ", "XX"}));
    return record;
  }

  std::string description(int form) {
    int width = form == 1 ? 20 : 50, lines = form == 1 ? 10 : 4;
    std::string value;
    for (int k = 0; k < lines; ++k) {
      std::string line = text(width, false);
      line.resize(static_cast<std::size_t>(width), ' ');
      value += line;
    }
    return value;
  }

  // The cost as the form stores it, from a blank and a 0 up to eight digits without a blank.
  std::string cost() {
    std::string whole = digits(number(0, 7));
    whole.erase(0, std::min(whole.find_first_not_of('0'), whole.size()));
    std::string fraction = digits(number(0, 8 - static_cast<int>(whole.size()) - 1));
    fraction.erase(fraction.find_last_not_of('0') + 1);
    std::string value = whole + (fraction.empty() ? "" : "." + fraction);
    if (value.empty()) value = "0";
    if (value.size() > 8) value = value.substr(0, 8);
    if (value.back() == '.') value.pop_back();
    return value.size() < 8 ? " " + value : value;
  }

  store::PurchaseRecord purchase() {
    store::PurchaseRecord record;
    if (number(0, 3) == 0) return record;  // no purchase data
    record.set_purchased(pick<std::string>({"000000", "010291", "129999", digits(6)}));
    record.set_last_viewed(pick<std::string>({"000000", "000091", digits(6)}));
    record.set_cost(pick<std::string>({" 0", " .5", " 12.5", "12345678", "12345.67", cost()}));
    if (record.purchased() == "000000" && record.last_viewed() == "000000" &&
        record.cost_value() == 0)
      record.set_cost(" 1");
    return record;
  }

  // Titles in random slots, deleted titles left in free slots, descriptions of both forms in
  // extended records of kinds 99 and 0, some erased records among them.
  Files files() {
    Files files = tools_testing::reset_files_with({});
    std::vector<int> records;
    int next_record = 2;
    for (int n = 1; n <= 1000; ++n) {
      int chance = number(0, 99);
      if (chance >= 8) continue;
      store::TitleRecord record = title();
      if (chance == 0) record.set_status(store::FreeMarker);  // a deleted title
      int form = number(0, 2);
      if (form > 0) {
        store::ExtendedRecord extended;
        extended.set_kind(pick<std::uint8_t>({99, 0}));
        extended.set_text(description(form));
        if (number(0, 4) == 0) {
          store::ExtendedRecord erased;
          erased.set_kind(store::ErasedKind);
          files.extended += erased.bytes();
          ++next_record;
        }
        files.extended += extended.bytes();
        record.set_extended_form(static_cast<std::int16_t>(form));
        record.set_extended_record(static_cast<std::int16_t>(next_record++));
      }
      files.titles.replace(static_cast<std::size_t>(n - 1) * 167, 167, record.bytes());
      files.purchases.replace(static_cast<std::size_t>(n - 1) * 20, 20, purchase().bytes());
    }
    return files;
  }
};

// Every byte of the title record but the extended record number, with the fields that a change
// left empty as the import stores them (the export gives them as the form's empty values) and
// the year without leading blanks (the export shows it so).
std::string as_imported(const std::string& bytes) {
  store::TitleRecord record;
  record.assign(bytes);
  auto blank = [](const std::string& field) {
    return field.find_first_not_of(' ') == std::string::npos;
  };
  std::string year = record.year();
  year.erase(0, std::min(year.find_first_not_of(' '), year.size()));
  record.set_year(year.empty() ? "00" : year);
  if (blank(record.running_time())) record.set_running_time("000");
  if (blank(record.counter_index())) record.set_counter_index("0000");
  return std::string(record.bytes()).replace(163, 2, "..");
}

void expect_round_trip(unsigned seed, tools::Format format) {
  SCOPED_TRACE("seed " + std::to_string(seed));
  RandomCatalogue random(seed);
  Catalogue original;
  const Files files = random.files();
  original.write(files);
  // Whatever the forms store is no damage.
  auto checked = original.check();
  EXPECT_EQ(checked.status, 0) << checked.out;
  auto first = original.export_as(format);
  ASSERT_EQ(first.status, 0) << first.err;
  ASSERT_GT(std::count(first.out.begin(), first.out.end(), '\n'), 40) << "titles to carry";

  Catalogue copy;
  copy.reset();
  auto imported =
      copy.import_text(first.out, format == tools::Format::Json ? "all.json" : "all.csv", format);
  ASSERT_EQ(imported.status, 0) << imported.err;
  auto second = copy.export_as(format);
  ASSERT_EQ(second.status, 0) << second.err;
  EXPECT_EQ(second.out, first.out);
  EXPECT_EQ(copy.check().status, 0);

  const Files after = copy.files();
  ASSERT_EQ(after.titles.size(), files.titles.size());
  for (std::size_t n = 1; n <= 1000; ++n) {
    std::string was = files.titles.substr((n - 1) * 167, 167);
    if (was[0] != store::InUseMarker) continue;
    EXPECT_EQ(as_imported(after.titles.substr((n - 1) * 167, 167)), as_imported(was))
        << "title " << n;
    EXPECT_EQ(after.purchases.substr((n - 1) * 20, 20), files.purchases.substr((n - 1) * 20, 20))
        << "purchase " << n;
  }
}

TEST(RoundTrip, CsvExportImportExportOverRandomCatalogues) {
  for (unsigned seed = 1; seed <= 12; ++seed) expect_round_trip(seed, tools::Format::Csv);
}

TEST(RoundTrip, JsonExportImportExportOverRandomCatalogues) {
  for (unsigned seed = 101; seed <= 106; ++seed) expect_round_trip(seed, tools::Format::Json);
}

// A spreadsheet must not run a cell as a formula, and the quote that prevents it is the only
// one import takes off again.
TEST(RoundTrip, FormulasAreQuotedInCsvAndComeBackAsTheyWere) {
  struct Case {
    std::string text, cell;
  } cases[] = {
      {"=1+1", "'=1+1"}, {"+A", "'+A"},         {"-", "'-"},  {"@SUM(A1)", "'@SUM(A1)"},
      {"'=X", "''=X"},   {"''-X", "'''-X"},     {"'A", "'A"}, {"'", "'"},
      {"A=B", "A=B"},    {"=A,B", "\"'=A,B\""},
  };
  std::vector<store::TitleRecord> titles;
  for (const auto& each : cases) titles.push_back(tools_testing::title_record(each.text));
  Catalogue original;
  original.write(tools_testing::reset_files_with(titles));
  auto first = original.export_as(tools::Format::Csv);
  ASSERT_EQ(first.status, 0) << first.err;
  for (std::size_t k = 0; k < std::size(cases); ++k)
    EXPECT_NE(first.out.find("\r\n" + std::to_string(k + 1) + "," + cases[k].cell + ","),
              std::string::npos)
        << cases[k].text << "\n"
        << first.out;
  auto json = original.export_as(tools::Format::Json);
  EXPECT_NE(json.out.find("\"title\": \"=1+1\""), std::string::npos) << "JSON is unchanged";

  Catalogue copy;
  copy.reset();
  auto imported = copy.import_text(first.out, "all.csv");
  ASSERT_EQ(imported.status, 0) << imported.err;
  EXPECT_EQ(copy.export_as(tools::Format::Csv).out, first.out);
  EXPECT_EQ(copy.files().titles.substr(0, titles.size() * 167),
            original.files().titles.substr(0, titles.size() * 167));
  // A hand-made file guarded the same way.
  Catalogue typed;
  typed.reset();
  ASSERT_EQ(typed.import_text("title,artist\n'=A,'@B\n", "typed.csv").status, 0);
  EXPECT_EQ(typed.files().titles.substr(1, 40), "=A" + std::string(38, ' '));
  EXPECT_EQ(typed.files().titles.substr(41, 28), "@B" + std::string(26, ' '));
}

TEST(RoundTrip, DescriptionsKeepTheirTextInTheRecordTheyLandIn) {
  Catalogue original;
  RandomCatalogue random(7);
  Files files = tools_testing::reset_files_with({});
  store::TitleRecord title = random.title();
  title.set_extended_form(2);
  title.set_extended_record(5);
  files.titles.replace(3 * 167, 167, title.bytes());
  store::ExtendedRecord description;
  description.set_kind(99);
  description.set_text(random.description(2));
  for (int k = 2; k <= 5; ++k)
    files.extended += (k == 5 ? description : store::ExtendedRecord{}).bytes();
  original.write(files);

  Catalogue copy;
  copy.reset();
  ASSERT_EQ(copy.import_text(original.export_as().out).status, 0);
  Files after = copy.files();
  store::TitleRecord landed;
  landed.assign(after.titles.substr(3 * 167, 167));
  EXPECT_EQ(landed.extended_form(), 2);
  EXPECT_EQ(landed.extended_record(), 2) << "the first record after the placeholder";
  EXPECT_EQ(after.extended.substr(201), description.bytes());
}

}  // namespace
