/*
 * Stands in for a keyboard with a script of keys and renders screens as text or SVG. The read
 * method drives it: script items marked as dumps write the screen, keys are handed out one per
 * wait, and an empty script ends the program by throwing EndProgram. The screen is held as a
 * pointer set by present, so a dump shows what it contains at that moment, and it must outlive its
 * use here.
 */
#include "platform/replay.h"

#include <cstdio>
#include <fstream>

#include "platform/cp437.h"
#include "platform/errors.h"

namespace platform {
namespace {

// The CGA text palette.
constexpr const char* Palette[16] = {
    "#000000", "#0000AA", "#00AA00", "#00AAAA", "#AA0000", "#AA00AA", "#AA5500", "#AAAAAA",
    "#555555", "#5555FF", "#55FF55", "#55FFFF", "#FF5555", "#FF55FF", "#FFFF55", "#FFFFFF"};

// Covers what would break element text; quotes pass unchanged, so the result must not go into an
// attribute value.
std::string xml_escaped(char32_t ch) {
  switch (ch) {
    case U'&':
      return "&amp;";
    case U'<':
      return "&lt;";
    case U'>':
      return "&gt;";
    default:
      return utf8(ch);
  }
}

}  // namespace

ReplayInput::ReplayInput(std::vector<ScriptItem> script, std::ostream& out,
                         std::string svg_directory)
    : script_(script.begin(), script.end()), out_(out), svg_directory_(std::move(svg_directory)) {}

std::optional<KeyPress> ReplayInput::read(bool waiting) {
  // A check point is not a wait: the script's keys are typed only when the program waits.
  if (!waiting) return std::nullopt;
  while (!script_.empty() && script_.front().dump) {
    script_.pop_front();
    dump();
  }
  // A script that ends in a dump item writes the screen twice, once for the item and once here.
  if (script_.empty()) {
    dump();
    throw EndProgram{};
  }
  Key key = script_.front().key;
  script_.pop_front();
  return KeyPress{key};
}

void ReplayInput::bell() {
  ++beeps_;
  if (trace_) *trace_ << "beep\n" << std::flush;
}

void ReplayInput::tune(std::string_view tune) {
  if (trace_) *trace_ << "tune " << tune << "\n" << std::flush;
}

void ReplayInput::pausing(int count, const TextScreen& screen) {
  if (trace_) *trace_ << "pause " << count << "\n" << text_dump(screen) << std::flush;
}

void ReplayInput::dump() {
  if (!screen_) return;
  ++dumps_;
  out_ << text_dump(*screen_) << std::flush;
  if (svg_directory_.empty()) return;
  char name[32];
  std::snprintf(name, sizeof name, "/screen-%03d.svg", dumps_);
  std::ofstream file(svg_directory_ + name);
  file << svg_picture(*screen_);
}

std::string text_dump(const TextScreen& screen) {
  std::string out;
  const auto& cells = screen.visible();
  // Rows lie MaxColumns cells apart in the 40-column mode too, so the index does not use the
  // visible width.
  for (int row = 0; row < TextScreen::Rows; ++row) {
    for (int col = 0; col < screen.visible_columns(); ++col)
      out += utf8(cp437_to_unicode(cells[row * TextScreen::MaxColumns + col].ch));
    out += '\n';
  }
  out += "--\n";
  return out;
}

std::string svg_picture(const TextScreen& screen) {
  const int columns = screen.visible_columns();
  // A 40-column cell is twice as wide, as on the PC.
  const int cell_width = columns == 40 ? 18 : 9, cell_height = 16;
  const auto& cells = screen.visible();
  std::string svg;
  // Both modes fill the same 720 pixels: 80 x 9 and 40 x 18.
  svg += "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(80 * 9) +
         "\" height=\"" + std::to_string(25 * cell_height) + "\" shape-rendering=\"crispEdges\">\n";
  svg +=
      "<style>text{font-family:'DejaVu Sans Mono',monospace;font-size:14px;"
      "white-space:pre}.blink{animation:b 1s steps(1) infinite}"
      "@keyframes b{50%{opacity:0}}</style>\n";
  for (int row = 0; row < TextScreen::Rows; ++row) {
    const int y = row * cell_height;
    const Cell* line = &cells[row * TextScreen::MaxColumns];
    // One rectangle per run of one background, on whole pixels, so that no seam shows
    // between neighbouring cells.
    for (int col = 0; col < columns;) {
      const int background = background_of(line[col].attr);
      // For backgrounds 1, 1, 0 in 9-pixel cells the first rectangle covers x 0 to 18 and the next
      // starts at 18.
      int end = col + 1;
      while (end < columns && background_of(line[end].attr) == background) ++end;
      svg += "<rect x=\"" + std::to_string(col * cell_width) + "\" y=\"" + std::to_string(y) +
             "\" width=\"" + std::to_string((end - col) * cell_width) + "\" height=\"" +
             std::to_string(cell_height) + "\" fill=\"" + Palette[background] + "\"/>";
      col = end;
    }
    // SVG paints in document order, so the characters come after the row's rectangles or would be
    // covered by them.
    for (int col = 0; col < columns; ++col) {
      const Cell& c = line[col];
      char32_t ch = cp437_to_unicode(c.ch);
      if (ch != U' ' && ch != 0xA0) {
        // Each character is its own element centred in its cell, so the font's widths cannot shift
        // the columns: column 2 of 9-pixel cells is centred at 18 + 4 = 22.
        svg += "<text x=\"" + std::to_string(col * cell_width + cell_width / 2) + "\" y=\"" +
               std::to_string(y + 12) + "\" text-anchor=\"middle\" fill=\"" +
               Palette[foreground_of(c.attr)] + "\"" + (blinks(c.attr) ? " class=\"blink\"" : "") +
               ">" + xml_escaped(ch) + "</text>";
      }
    }
    svg += "\n";
  }
  svg += "</svg>\n";
  return svg;
}

}  // namespace platform
