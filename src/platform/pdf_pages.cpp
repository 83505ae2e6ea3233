#include "platform/pdf_pages.h"

#include <cairo-pdf.h>
#include <cairo.h>

#include <algorithm>
#include <vector>

#include "platform/cp437.h"
#include "platform/shared_library.h"

namespace platform {
namespace {

// The font: DejaVu Sans Mono (Debian's fonts-dejavu-core) draws every code page 437 character,
// the box and shade characters included; fontconfig finds it, or the nearest monospace font.
constexpr const char* FontFamily = "DejaVu Sans Mono";

// The cairo functions used here, looked up at the first PDF (see shared_library.h).
struct Cairo {
  SharedLibrary library{"libcairo.so.2"};
  REELCHRONICLE_LIBRARY_FUNCTION(library, cairo_pdf_surface_create_for_stream);
  REELCHRONICLE_LIBRARY_FUNCTION(library, cairo_surface_finish);
  REELCHRONICLE_LIBRARY_FUNCTION(library, cairo_surface_status);
  REELCHRONICLE_LIBRARY_FUNCTION(library, cairo_surface_destroy);
  REELCHRONICLE_LIBRARY_FUNCTION(library, cairo_create);
  REELCHRONICLE_LIBRARY_FUNCTION(library, cairo_status);
  REELCHRONICLE_LIBRARY_FUNCTION(library, cairo_destroy);
  REELCHRONICLE_LIBRARY_FUNCTION(library, cairo_select_font_face);
  REELCHRONICLE_LIBRARY_FUNCTION(library, cairo_set_font_size);
  REELCHRONICLE_LIBRARY_FUNCTION(library, cairo_set_font_matrix);
  REELCHRONICLE_LIBRARY_FUNCTION(library, cairo_font_extents);
  REELCHRONICLE_LIBRARY_FUNCTION(library, cairo_move_to);
  REELCHRONICLE_LIBRARY_FUNCTION(library, cairo_show_text);
  REELCHRONICLE_LIBRARY_FUNCTION(library, cairo_show_page);
  REELCHRONICLE_LIBRARY_FUNCTION(library, cairo_debug_reset_static_data);
  // cairo brings fontconfig along; its own state is let go with cairo's.
  SharedLibrary fontconfig{"libfontconfig.so.1"};
  void (*FcFini)() = fontconfig.symbol<void()>("FcFini");
};

Cairo* cairo() {
  static Cairo library;
  return library.library.loaded() ? &library : nullptr;
}

cairo_status_t append(void* closure, const unsigned char* data, unsigned int length) {
  static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
  return CAIRO_STATUS_SUCCESS;
}

std::vector<std::string> printed_lines(std::string_view printed) {
  std::vector<std::string> lines;
  while (!printed.empty()) {
    auto end = printed.find("\r\n");
    if (end == std::string_view::npos) end = printed.size();
    lines.push_back(cp437_to_utf8(std::string(printed.substr(0, end))));
    printed.remove_prefix(std::min(printed.size(), end + 2));
  }
  return lines;
}

// The font stretched to the grid's cell: one advance fills a column and ascent plus descent a
// line, so the box characters join across columns and lines as they do on the screen. Returns
// the baseline's distance from the top of a line.
double fit_font_to_cell(const Cairo& c, cairo_t* page) {
  c.cairo_select_font_face(page, FontFamily, CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
  c.cairo_set_font_size(page, 1);
  cairo_font_extents_t unit{};
  c.cairo_font_extents(page, &unit);
  const double height = unit.ascent + unit.descent;
  cairo_matrix_t cell{
      PdfGrid::ColumnWidth / unit.max_x_advance, 0, 0, PdfGrid::LineHeight / height, 0, 0};
  c.cairo_set_font_matrix(page, &cell);
  return unit.ascent * PdfGrid::LineHeight / height;
}

}  // namespace

std::optional<std::string> pdf_pages(std::string_view printed) {
  Cairo* c = cairo();
  if (!c) return std::nullopt;
  std::string pdf;
  cairo_surface_t* surface =
      c->cairo_pdf_surface_create_for_stream(append, &pdf, PdfGrid::PageWidth, PdfGrid::PageHeight);
  cairo_t* page = c->cairo_create(surface);
  const double baseline = fit_font_to_cell(*c, page);
  const auto lines = printed_lines(printed);
  for (std::size_t first = 0; first < lines.size(); first += PdfGrid::Lines) {
    for (std::size_t row = 0; row < PdfGrid::Lines && first + row < lines.size(); ++row) {
      if (lines[first + row].empty()) continue;
      c->cairo_move_to(page, PdfGrid::Left, PdfGrid::Top + PdfGrid::LineHeight * row + baseline);
      c->cairo_show_text(page, lines[first + row].c_str());
    }
    c->cairo_show_page(page);
  }
  const bool drawn = c->cairo_status(page) == CAIRO_STATUS_SUCCESS;
  c->cairo_destroy(page);
  c->cairo_surface_finish(surface);
  const bool written = c->cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS;
  c->cairo_surface_destroy(surface);
  // The font caches go with the document: a printout is rare, and what cairo and fontconfig
  // keep would otherwise outlive the program unreleased.
  c->cairo_debug_reset_static_data();
  if (c->FcFini) c->FcFini();
  if (!drawn || !written) return std::nullopt;
  return pdf;
}

}  // namespace platform
