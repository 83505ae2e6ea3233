#include "platform/speaker.h"

namespace platform {

struct Speaker::Player {};

Speaker::Speaker(std::function<void()> bell, bool) : bell_(std::move(bell)) {}
Speaker::~Speaker() = default;

void Speaker::beep() {
  if (bell_) bell_();
}

void Speaker::play(std::string_view) {}

}  // namespace platform
