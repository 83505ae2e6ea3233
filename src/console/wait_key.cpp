/*
 * Waits for a key and leaves it in LastKey.
 */
#include "console/console.h"

namespace console {

void wait_key(Program& p) {
  p.input.LastKey = p.keyboard.wait_key();
}

}  // namespace console
