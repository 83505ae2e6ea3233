#include <cctype>
#include <cmath>
#include <map>
#include <nlohmann/json.hpp>

#include "platform/cp437.h"
#include "platform/errors.h"
#include "tools/internal.h"
#include "tools/tools.h"

namespace tools {
namespace {

void append_csv_line(std::string& text, const TitleRow& row) {
  for (int column = 0; column < ColumnCount; ++column) {
    if (column > 0) text += ',';
    store::append_csv_field(text, row[column]);
  }
  text += "\r\n";
}

// The title number and the cost as JSON numbers (a cost that does not read stays text, and a
// title without purchase data has none); every other value as text.
void append_json_value(std::string& out, int column, const std::string& value) {
  if (column == Number) {
    out += std::to_string(std::stoi(value));
    return;
  }
  if (column != Cost) {
    append_json_string(out, value);
    return;
  }
  if (value.empty()) {
    out += "null";
    return;
  }
  if (value.find_first_not_of("0123456789") == std::string::npos) {
    out += std::to_string(std::stoll(value));
    return;
  }
  // Plain decimals, and the power-of-ten form older records hold (" 1.2E+08").
  std::size_t used = 0;
  double number = 0;
  if (value.find_first_not_of("0123456789.Ee+-") == std::string::npos &&
      std::isdigit(static_cast<unsigned char>(value[0]))) {
    try {
      number = std::stod(value, &used);
    } catch (const std::exception&) {
      used = 0;
    }
  }
  if (used != value.size() || !std::isfinite(number)) {
    append_json_string(out, value);
    return;
  }
  // The shortest form that reads back as the same number, as the JSON library writes it.
  out += nlohmann::json(number).dump();
}

// Every title in use as exported, the ledger's columns included, with its ledger rows; one at
// a time, so that a thousand titles never sit in memory twice.
template <typename TakeRow>
void visit_titles(const CatalogueImage& catalogue, const std::map<int, ledger::TitleLedger>& rows,
                  TakeRow take_row) {
  for (int n = 1; n < store::LastTitleRecord; ++n) {
    auto record = catalogue.titles.record(n);
    if (!record || (*record)[0] != store::InUseMarker) continue;
    TitleRow row = export_row(catalogue, n);
    const ledger::TitleLedger title_rows = ledger::rows_of(rows, n, catalogue.title(n));
    add_ledger_columns(row, title_rows, catalogue.purchase(n));
    take_row(row, title_rows);
  }
}

std::string csv_text(const CatalogueImage& catalogue,
                     const std::map<int, ledger::TitleLedger>& rows) {
  std::string text;
  text.reserve(static_cast<std::size_t>(catalogue.titles.records()) * 400);
  TitleRow header;
  for (int column = 0; column < ColumnCount; ++column) header[column] = column_name(column);
  append_csv_line(text, header);
  visit_titles(catalogue, rows, [&](const TitleRow& row, const ledger::TitleLedger&) {
    append_csv_line(text, row);
  });
  return text;
}

// Written as it goes, a title at a time, laid out with two blanks a level.
std::string json_text(const CatalogueImage& catalogue,
                      const std::map<int, ledger::TitleLedger>& rows) {
  std::string text;
  text.reserve(static_cast<std::size_t>(catalogue.titles.records()) * 1200);
  text += '[';
  bool first = true;
  visit_titles(catalogue, rows, [&](const TitleRow& row, const ledger::TitleLedger& title_rows) {
    text += first ? "\n  {" : ",\n  {";
    first = false;
    for (int column = 0; column < Place; ++column) {
      text += column == 0 ? "\n    " : ",\n    ";
      append_json_string(text, column_name(column));
      text += ": ";
      append_json_value(text, column, row[column]);
    }
    append_ledger_members(text, title_rows);
    text += "\n  }";
  });
  text += first ? "]\n" : "\n]\n";
  return text;
}

}  // namespace

void append_json_string(std::string& out, std::string_view text) {
  static constexpr char Hex[] = "0123456789abcdef";
  out += '"';
  std::size_t kept = 0;  // the bytes from here to i go out as they are
  for (std::size_t i = 0; i < text.size();) {
    const auto ch = static_cast<unsigned char>(text[i]);
    if (ch >= 0x20 && ch != '"' && ch != '\\' && ch < 0x80) {
      ++i;
      continue;
    }
    if (ch >= 0x80) {
      std::size_t next = i;
      if (platform::next_utf8(text, next)) {
        i = next;
        continue;
      }
    }
    out.append(text.substr(kept, i - kept));
    ++i;
    switch (ch) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\b':
        out += "\\b";
        break;
      case '\f':
        out += "\\f";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      default:
        if (ch < 0x20) {
          out += "\\u00";
          out += Hex[ch >> 4];
          out += Hex[ch & 15];
        } else {
          // Not UTF-8: a lead byte and what follows of its sequence show as one U+FFFD.
          const int follows = ch >= 0xF0 ? 3 : ch >= 0xE0 ? 2 : ch >= 0xC0 ? 1 : 0;
          for (int n = 0; n < follows && i < text.size() && (text[i] & 0xC0) == 0x80; ++n) ++i;
          out += "\xEF\xBF\xBD";
        }
    }
    kept = i;
  }
  out.append(text.substr(kept));
  out += '"';
}

std::optional<std::string> export_text(platform::FileSystem& files, const std::string& directory,
                                       Format format, std::ostream& err) {
  ToolLock lock;
  if (!lock.take(files, directory, err)) return std::nullopt;
  try {
    CatalogueImage catalogue = read_catalogue(files, directory);
    if (auto problem = directory_in_place(catalogue)) {
      err << "reelchronicle: " << *problem << "\n";
      return std::nullopt;
    }
    if (!catalogue.titles.exists) {
      err << "reelchronicle: there is no catalogue here (no " << store::TitleFileName << ")\n";
      return std::nullopt;
    }
    const auto rows = ledger::Ledger(directory, ledger::Ledger::Access::Read).all();
    return format == Format::Json ? json_text(catalogue, rows) : csv_text(catalogue, rows);
  } catch (const ledger::LedgerError& failure) {
    err << "reelchronicle: " << failure.what() << "; nothing was exported\n";
    return std::nullopt;
  } catch (const platform::DeviceError& failure) {
    err << "reelchronicle: cannot read the catalogue: " << error_text(failure.number) << "\n";
    return std::nullopt;
  }
}

int export_catalogue(platform::FileSystem& files, const std::string& directory, Format format,
                     std::ostream& out, std::ostream& err) {
  auto text = export_text(files, directory, format, err);
  if (!text) return 1;
  out.write(text->data(), static_cast<std::streamsize>(text->size()));
  out.flush();
  if (!out) {
    err << "reelchronicle: the export could not be written\n";
    return 1;
  }
  return 0;
}

}  // namespace tools
