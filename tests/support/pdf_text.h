#pragma once
// What a PDF printout shows, read back with poppler's tools: pdfinfo for the number of pages,
// pdftotext -bbox for every word and its box. Each word is put back on the grid of the line
// printer's page (platform/pdf_pages.h) from its box, so a page comes back as its 66 lines;
// a word off the grid makes the page unreadable. (pdftotext -layout alone cannot give the
// lines back: it merges runs of empty lines and rounds columns.)
#ifdef REELCHRONICLE_HAVE_CAIRO
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "platform/cp437.h"
#include "platform/pdf_pages.h"
#include "support/headless.h"

namespace testing_support {

using PrintedPage = std::vector<std::string>;  // 66 lines, trailing blanks cut off

inline bool poppler_installed() {
  return std::system("command -v pdftotext >/dev/null && command -v pdfinfo >/dev/null") == 0;
}

// The pages of a line printer's printout: 66 lines each, the last one filled up with empty
// lines.
inline std::vector<PrintedPage> line_printer_pages(const std::string& printed) {
  std::vector<PrintedPage> pages;
  std::size_t at = 0, line = 0;
  while (at < printed.size()) {
    auto end = printed.find("\r\n", at);
    if (end == std::string::npos) end = printed.size();
    if (line % platform::PdfGrid::Lines == 0) pages.emplace_back();
    std::string text = platform::cp437_to_utf8(printed.substr(at, end - at));
    text.erase(text.find_last_not_of(' ') + 1);
    pages.back().push_back(text);
    at = end + 2;
    ++line;
  }
  for (auto& page : pages) page.resize(platform::PdfGrid::Lines);
  return pages;
}

inline int pdf_page_count(const std::string& pdf_path) {
  TempDir scratch;
  std::system(("pdfinfo '" + pdf_path + "' >'" + scratch.file("info") + "' 2>&1").c_str());
  std::smatch found;
  std::string info = read_bytes(scratch.file("info"));
  return std::regex_search(info, found, std::regex("Pages:\\s+(\\d+)")) ? std::stoi(found[1]) : -1;
}

inline std::string unescaped(std::string text) {
  const std::pair<const char*, const char*> entities[] = {{"&lt;", "<"},    {"&gt;", ">"},
                                                          {"&quot;", "\""}, {"&apos;", "'"},
                                                          {"&#39;", "'"},   {"&amp;", "&"}};
  for (const auto& [entity, ch] : entities)
    for (auto at = text.find(entity); at != std::string::npos; at = text.find(entity, at + 1))
      text.replace(at, std::string(entity).size(), ch);
  return text;
}

// Characters of UTF-8 text (each takes one column).
inline std::vector<std::string> characters(const std::string& utf8) {
  std::vector<std::string> out;
  for (std::size_t i = 0; i < utf8.size();) {
    std::size_t length = 1;
    while (i + length < utf8.size() &&
           (static_cast<unsigned char>(utf8[i + length]) & 0xC0) == 0x80)
      ++length;
    out.push_back(utf8.substr(i, length));
    i += length;
  }
  return out;
}

// Every page of the PDF as its 66 lines (UTF-8, trailing blanks cut off); nothing when a word
// lies off the grid or poppler cannot read the file.
inline std::optional<std::vector<PrintedPage>> pdf_printed_pages(const std::string& pdf_path) {
  using Grid = platform::PdfGrid;
  TempDir scratch;
  if (std::system(("pdftotext -bbox '" + pdf_path + "' '" + scratch.file("words") + "' 2>/dev/null")
                      .c_str()) != 0)
    return std::nullopt;
  const std::string html = read_bytes(scratch.file("words"));
  const std::regex page_start("<page width=\"([0-9.]+)\" height=\"([0-9.]+)\">");
  const std::regex word(
      "<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"[0-9.]+\" "
      "yMax=\"[0-9.]+\">([^<]*)</word>");
  std::vector<std::vector<std::vector<std::string>>> grids;  // page, row, column
  std::size_t at = 0;
  for (std::smatch found;
       std::regex_search(html.begin() + static_cast<long>(at), html.end(), found, page_start);) {
    if (std::stod(found[1]) != Grid::PageWidth || std::stod(found[2]) != Grid::PageHeight)
      return std::nullopt;
    grids.emplace_back(Grid::Lines, std::vector<std::string>(Grid::Columns, " "));
    const std::size_t page_begin =
        at + static_cast<std::size_t>(found.position(0) + found.length(0));
    std::size_t page_end = html.find("</page>", page_begin);
    if (page_end == std::string::npos) return std::nullopt;
    const std::string body = html.substr(page_begin, page_end - page_begin);
    for (auto it = std::sregex_iterator(body.begin(), body.end(), word);
         it != std::sregex_iterator(); ++it) {
      const double column = (std::stod((*it)[1]) - Grid::Left) / Grid::ColumnWidth;
      const double row = (std::stod((*it)[2]) - Grid::Top) / Grid::LineHeight;
      const long c = std::lround(column), r = std::lround(row);
      if (std::abs(column - static_cast<double>(c)) > 0.01 ||
          std::abs(row - static_cast<double>(r)) > 0.01 || r < 0 || r >= Grid::Lines || c < 0)
        return std::nullopt;
      auto chars = characters(unescaped((*it)[3]));
      if (c + static_cast<long>(chars.size()) > Grid::Columns) return std::nullopt;
      for (std::size_t k = 0; k < chars.size(); ++k)
        grids.back()[static_cast<std::size_t>(r)][static_cast<std::size_t>(c) + k] = chars[k];
    }
    at = page_end;
  }
  std::vector<PrintedPage> pages;
  for (const auto& grid : grids) {
    PrintedPage page;
    for (const auto& row : grid) {
      std::string text;
      for (const auto& ch : row) text += ch;
      text.erase(text.find_last_not_of(' ') + 1);
      page.push_back(text);
    }
    pages.push_back(page);
  }
  return pages;
}

// The PDF shows the line printer's printout page for page and line for line.
inline void expect_same_pages(const std::string& pdf_path, const std::string& printed) {
  const auto expected = line_printer_pages(printed);
  EXPECT_EQ(pdf_page_count(pdf_path), static_cast<int>(expected.size()));
  const auto pages = pdf_printed_pages(pdf_path);
  ASSERT_TRUE(pages) << "a word off the line printer's grid in " << pdf_path;
  ASSERT_EQ(pages->size(), expected.size());
  for (std::size_t page = 0; page < expected.size(); ++page)
    for (std::size_t line = 0; line < expected[page].size(); ++line)
      EXPECT_EQ((*pages)[page][line], expected[page][line])
          << "page " << page + 1 << ", line " << line + 1;
}

}  // namespace testing_support
#endif
