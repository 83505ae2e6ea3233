// Letter M of option 7: a description added to a title that has none, or the one it has
// changed.
#include "console/console.h"
#include "maintenance/maintenance.h"

namespace maintenance {

void change_extended_description(Program& p) {
  // Until the description editors are in, the letter changes nothing.
  console::beep(p);
}

}  // namespace maintenance
