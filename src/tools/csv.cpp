#include <algorithm>

#include "tools/internal.h"

namespace tools {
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
      if (field.starts_with('\'') && store::needs_csv_guard(field)) field.erase(0, 1);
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
