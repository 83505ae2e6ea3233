#pragma once
// The line printer's pages as a PDF, for page printers and PDF files: each page is one sheet of
// the continuous paper, 66 lines of 80 columns, in a monospace font that has every code page 437
// glyph. Built only when CMake finds cairo; cairo itself is opened at the first PDF.
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// The grid on the page, in points (1/72 inch) from the page's top left corner. The page is US
// Letter; the grid fits inside the margins of a Letter and of an A4 sheet (a quarter inch at the
// sides, half an inch at the top and bottom), centred, so a printer that centres or scales one
// size onto the other keeps it on the paper.
struct PdfGrid {
  static constexpr int Lines = 66;
  static constexpr int Columns = 80;
  static constexpr double PageWidth = 612;
  static constexpr double PageHeight = 792;
  static constexpr double Width = 595 - 2 * 18;
  static constexpr double Height = 792 - 2 * 36;
  static constexpr double ColumnWidth = Width / Columns;
  static constexpr double LineHeight = Height / Lines;
  static constexpr double Left = (PageWidth - Width) / 2;
  static constexpr double Top = (PageHeight - Height) / 2;
};

// The PDF of printed lines (code page 437 bytes, each line ended by CR LF), one page for every
// 66 lines and one for a last part page; nothing when cairo or its font cannot be had.
std::optional<std::string> pdf_pages(std::string_view printed);

}  // namespace platform
