#include <algorithm>

#include "tools/internal.h"

namespace tools {

void append_csv_field(std::string& out, std::string_view text) {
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

CsvText parse_csv(std::string_view text) {
  CsvText result;
  int line = 1;
  std::size_t i = 0;
  // A line end is LF, CRLF or a lone CR; it is used up and counted.
  auto at_line_end = [&] { return i < text.size() && (text[i] == '\n' || text[i] == '\r'); };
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
    CsvRecord record{line, {}};
    for (;;) {
      std::string field;
      if (i < text.size() && text[i] == '"') {
        int opened = line;
        for (++i;; ++i) {
          if (i >= text.size()) {
            result.error = Refusal{opened, "", "a quoted field is never closed"};
            return result;
          }
          if (text[i] == '"') {
            if (i + 1 < text.size() && text[i + 1] == '"') {
              field += '"';
              ++i;
              continue;
            }
            ++i;
            break;
          }
          if (text[i] == '\n' || (text[i] == '\r' && (i + 1 >= text.size() || text[i + 1] != '\n')))
            ++line;
          field += text[i];
        }
        if (i < text.size() && text[i] != ',' && !at_line_end()) {
          result.error = Refusal{line, "", "text after the closing quote of a field"};
          return result;
        }
      } else {
        while (i < text.size() && text[i] != ',' && !at_line_end()) {
          if (text[i] == '"') {
            result.error = Refusal{line, "", "a quote inside a field that does not start with one"};
            return result;
          }
          field += text[i++];
        }
      }
      record.fields.push_back(std::move(field));
      if (i < text.size() && text[i] == ',') {
        ++i;
        continue;
      }
      if (i < text.size()) skip_line_end();
      break;
    }
    result.records.push_back(std::move(record));
  }
  return result;
}

}  // namespace tools
