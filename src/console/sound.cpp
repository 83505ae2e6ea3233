#include <chrono>

#include "console/console.h"

namespace console {

void beep(Program& p) {
  p.speaker.beep();
}

void pause(Program& p, Pause length) {
  using std::chrono::milliseconds;
  // The counts were timed by the speed of the PC; these keep a message long enough to read.
  static constexpr int Counts[] = {85000, 12222, 2222};
  p.keyboard.input().pausing(Counts[static_cast<int>(length)], p.screen);
  switch (length) {
    case Pause::Count85000:
      p.keyboard.pause(milliseconds(1500));
      break;
    case Pause::Count12222:
      p.keyboard.pause(milliseconds(600));
      break;
    case Pause::Count2222:
      p.keyboard.pause(milliseconds(300));
      break;
  }
}

}  // namespace console
