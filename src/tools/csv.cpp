#include <algorithm>

#include "tools/internal.h"

namespace tools {
namespace {

// A spreadsheet takes a cell that starts with one of these for a formula (a tab or a carriage
// return can hide the start of one).
bool formula_start(std::string_view text) {
  return !text.empty() && std::string_view("=+-@\t\r").find(text[0]) != std::string_view::npos;
}

// A cell is guarded by one leading quote when its leading quotes are followed by the start of a
// formula: "=1" is written '=1 and "'=1" is written ''=1, so taking one quote off on reading
// gives every text back.
bool needs_guard(std::string_view text) {
  return formula_start(text.substr(std::min(text.find_first_not_of('\''), text.size())));
}

}  // namespace

void append_csv_field(std::string& out, std::string_view text) {
  std::string guarded;
  if (needs_guard(text)) {
    guarded = "'" + std::string(text);
    text = guarded;
  }
  bool plain = std::none_of(text.begin(), text.end(), [](char ch) {
    return ch == ',' || ch == '"' || ch == '\r' || ch == '\n';
  });
  if (plain) {
    out += text;
    return;
  }
  out += '"';
  for (char ch : text) {
    if (ch == '"') out += '"';
    out += ch;
  }
  out += '"';
}

namespace {

// Line breaks inside a quoted field: LF, CRLF and a lone CR each count once.
int line_breaks(std::string_view text) {
  int count = 0;
  for (std::size_t k = 0; k < text.size(); ++k)
    if (text[k] == '\n' || (text[k] == '\r' && (k + 1 >= text.size() || text[k + 1] != '\n')))
      ++count;
  return count;
}

}  // namespace

std::optional<Refusal> parse_csv(std::string_view text,
                                 const std::function<void(CsvRecord&)>& take) {
  CsvRecord record;
  int line = 1;
  std::size_t i = 0;
  auto at_line_end = [&] { return i < text.size() && (text[i] == '\n' || text[i] == '\r'); };
  // A line end is LF, CRLF or a lone CR; it is used up and counted.
  auto skip_line_end = [&] {
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    ++i;
    ++line;
  };
  while (i < text.size()) {
    if (at_line_end()) {
      skip_line_end();
      continue;
    }
    record.line = line;
    record.fields.clear();
    for (;;) {
      std::string field;
      if (i < text.size() && text[i] == '"') {
        // Runs of text up to the next quote; a doubled quote stands for one.
        int opened = line;
        for (++i;;) {
          std::size_t quote = text.find('"', i);
          if (quote == std::string_view::npos) {
            return Refusal{opened, "", "a quoted field is never closed"};
          }
          field.append(text.substr(i, quote - i));
          line += line_breaks(text.substr(i, quote - i));
          i = quote + 1;
          if (i < text.size() && text[i] == '"') {
            field += '"';
            ++i;
            continue;
          }
          break;
        }
        if (i < text.size() && text[i] != ',' && !at_line_end()) {
          return Refusal{line, "", "text after the closing quote of a field"};
        }
      } else {
        std::size_t end = i;
        while (end < text.size() && text[end] != ',' && text[end] != '\n' && text[end] != '\r')
          ++end;
        field.assign(text.substr(i, end - i));
        if (field.find('"') != std::string::npos) {
          return Refusal{line, "", "a quote inside a field that does not start with one"};
        }
        i = end;
      }
      if (field.starts_with('\'') && needs_guard(field)) field.erase(0, 1);
      record.fields.push_back(std::move(field));
      if (i < text.size() && text[i] == ',') {
        ++i;
        continue;
      }
      if (i < text.size()) skip_line_end();
      break;
    }
    take(record);
  }
  return std::nullopt;
}

}  // namespace tools
