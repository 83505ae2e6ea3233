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
  decltype(&::cairo_pdf_surface_create_for_stream) pdf_surface_create_for_stream =
      library.symbol<decltype(::cairo_pdf_surface_create_for_stream)>(
          "cairo_pdf_surface_create_for_stream");
  decltype(&::cairo_surface_finish) surface_finish =
      library.symbol<decltype(::cairo_surface_finish)>("cairo_surface_finish");
  decltype(&::cairo_surface_status) surface_status =
      library.symbol<decltype(::cairo_surface_status)>("cairo_surface_status");
  decltype(&::cairo_surface_destroy) surface_destroy =
      library.symbol<decltype(::cairo_surface_destroy)>("cairo_surface_destroy");
  decltype(&::cairo_create) create = library.symbol<decltype(::cairo_create)>("cairo_create");
  decltype(&::cairo_status) status = library.symbol<decltype(::cairo_status)>("cairo_status");
  decltype(&::cairo_destroy) destroy = library.symbol<decltype(::cairo_destroy)>("cairo_destroy");
  decltype(&::cairo_select_font_face) select_font_face =
      library.symbol<decltype(::cairo_select_font_face)>("cairo_select_font_face");
  decltype(&::cairo_set_font_size) set_font_size =
      library.symbol<decltype(::cairo_set_font_size)>("cairo_set_font_size");
  decltype(&::cairo_set_font_matrix) set_font_matrix =
      library.symbol<decltype(::cairo_set_font_matrix)>("cairo_set_font_matrix");
  decltype(&::cairo_font_extents) font_extents =
      library.symbol<decltype(::cairo_font_extents)>("cairo_font_extents");
  decltype(&::cairo_move_to) move_to = library.symbol<decltype(::cairo_move_to)>("cairo_move_to");
  decltype(&::cairo_show_text) show_text =
      library.symbol<decltype(::cairo_show_text)>("cairo_show_text");
  decltype(&::cairo_show_page) show_page =
      library.symbol<decltype(::cairo_show_page)>("cairo_show_page");
  decltype(&::cairo_debug_reset_static_data) reset_static_data =
      library.symbol<decltype(::cairo_debug_reset_static_data)>("cairo_debug_reset_static_data");
  // cairo brings fontconfig along; its own state is let go with cairo's.
  SharedLibrary fontconfig{"libfontconfig.so.1"};
  void (*fontconfig_end)() = fontconfig.symbol<void()>("FcFini");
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
  c.select_font_face(page, FontFamily, CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
  c.set_font_size(page, 1);
  cairo_font_extents_t unit{};
  c.font_extents(page, &unit);
  const double height = unit.ascent + unit.descent;
  cairo_matrix_t cell{
      PdfGrid::ColumnWidth / unit.max_x_advance, 0, 0, PdfGrid::LineHeight / height, 0, 0};
  c.set_font_matrix(page, &cell);
  return unit.ascent * PdfGrid::LineHeight / height;
}

}  // namespace

std::optional<std::string> pdf_pages(std::string_view printed) {
  Cairo* c = cairo();
  if (!c) return std::nullopt;
  std::string pdf;
  cairo_surface_t* surface =
      c->pdf_surface_create_for_stream(append, &pdf, PdfGrid::PageWidth, PdfGrid::PageHeight);
  cairo_t* page = c->create(surface);
  const double baseline = fit_font_to_cell(*c, page);
  const auto lines = printed_lines(printed);
  for (std::size_t first = 0; first < lines.size(); first += PdfGrid::Lines) {
    for (std::size_t row = 0; row < PdfGrid::Lines && first + row < lines.size(); ++row) {
      if (lines[first + row].empty()) continue;
      c->move_to(page, PdfGrid::Left, PdfGrid::Top + PdfGrid::LineHeight * row + baseline);
      c->show_text(page, lines[first + row].c_str());
    }
    c->show_page(page);
  }
  const bool drawn = c->status(page) == CAIRO_STATUS_SUCCESS;
  c->destroy(page);
  c->surface_finish(surface);
  const bool written = c->surface_status(surface) == CAIRO_STATUS_SUCCESS;
  c->surface_destroy(surface);
  // The font caches go with the document: a printout is rare, and what cairo and fontconfig
  // keep would otherwise outlive the program unreleased.
  c->reset_static_data();
  if (c->fontconfig_end) c->fontconfig_end();
  if (!drawn || !written) return std::nullopt;
  return pdf;
}

}  // namespace platform
