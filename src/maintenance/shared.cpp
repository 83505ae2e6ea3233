// What the three operations of this folder share.
#include "console/console.h"
#include "maintenance/maintenance.h"

namespace maintenance {

std::string signed_form(int number) {
  return (number < 0 ? "" : " ") + std::to_string(number) + " ";
}

int centred_column(int centre, int length) {
  const int doubled = 2 * centre - length;
  // Doubling keeps the half exact in integers: centre 40 with length 44 gives 36, so column 18.
  if (doubled % 2 == 0) return doubled / 2;
  const int below = (doubled - 1) / 2;
  // Length 5 gives 75, so 37 is odd and 38 is taken; length 3 gives 77, and 38 stands.
  return below % 2 == 0 ? below : below + 1;
}

bool read_title_in_use(Program& p, int n, int message_row) {
  // On success the record stays in the title buffer, where callers go on to use it.
  p.store.read_title(n);
  // A damaged status is no title either: only 0 marks a slot in use.
  if (p.store.title.status() == store::InUseMarker) return true;
  p.screen.print_at(message_row, 30, signed_form(n) + "IS AN NULL RECORD");
  console::pause(p, console::Pause::Count12222);
  return false;
}

void draw_entry_box(Program& p, int width) {
  const int left = centred_column(40, width), right = left + width + 1;
  const std::string line(static_cast<std::size_t>(width), '\xC4');
  p.screen.print_at(10, left, "\xDA" + line + "\xBF");
  p.screen.print_at(11, left, "\xB3");
  p.screen.print_at(11, right, "\xB3");
  p.screen.print_at(12, left, "\xC0" + line + "\xD9");
  p.screen.set_foreground(0);
  // Centring on 42 starts the bar at left + 2, leaving one cell free inside each border: width 44
  // has borders at 18 and 63, bar 20 to 61. Width must be at least 2, as the count is unsigned.
  p.screen.print_at(11, centred_column(42, width),
                    std::string(static_cast<std::size_t>(width - 2), '\xDB'));
  p.screen.set_colour(15, 0);
}

}  // namespace maintenance
