#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/errors.h"
#include "tools/internal.h"
#include "tools/tools.h"

namespace tools {
namespace {

std::string csv_text(const std::vector<TitleRow>& rows) {
  std::ostringstream text;
  auto line = [&](auto value_of) {
    for (int column = 0; column < ColumnCount; ++column)
      text << (column ? "," : "") << csv_field(value_of(column));
    text << "\r\n";
  };
  line([](int column) { return column_name(column); });
  for (const TitleRow& row : rows) line([&](int column) { return row[column]; });
  return text.str();
}

// The title number and the cost as JSON numbers (a cost that does not read stays text, and a
// title without purchase data has none); every other value as text.
nlohmann::ordered_json json_value(int column, const std::string& value) {
  if (column == Number) return std::stoi(value);
  if (column != Cost) return value;
  if (value.empty()) return nullptr;
  if (value.find_first_not_of("0123456789.") != std::string::npos ||
      std::count(value.begin(), value.end(), '.') > 1)
    return value;
  if (value.find('.') == std::string::npos) return std::stoll(value);
  return std::stod(value);
}

std::string json_text(const std::vector<TitleRow>& rows) {
  auto titles = nlohmann::ordered_json::array();
  for (const TitleRow& row : rows) {
    nlohmann::ordered_json title;
    for (int column = 0; column < ColumnCount; ++column)
      title[column_name(column)] = json_value(column, row[column]);
    titles.push_back(std::move(title));
  }
  return titles.dump(2) + "\n";
}

}  // namespace

int export_catalogue(platform::FileSystem& files, const std::string& directory, Format format,
                     std::ostream& out, std::ostream& err) {
  ToolLock lock;
  if (!lock.take(files, directory, err)) return 1;
  std::vector<TitleRow> rows;
  try {
    CatalogueImage catalogue = read_catalogue(files, directory);
    if (!catalogue.titles.exists) {
      err << "reelchronicle: there is no catalogue here (no " << store::TitleFileName << ")\n";
      return 1;
    }
    for (int n = 1; n <= store::LastTitleRecord - 1; ++n)
      if (catalogue.title(n).status() == store::InUseMarker) rows.push_back(export_row(catalogue, n));
  } catch (const platform::DeviceError& failure) {
    err << "reelchronicle: cannot read the catalogue: " << error_text(failure.number) << "\n";
    return 1;
  }
  out << (format == Format::Json ? json_text(rows) : csv_text(rows));
  out.flush();
  if (!out) {
    err << "reelchronicle: the export could not be written\n";
    return 1;
  }
  return 0;
}

}  // namespace tools
