#include "platform/terminal.h"

#include <thread>

namespace platform {

Terminal::Terminal() { throw std::runtime_error("the terminal front end is not built in yet"); }
Terminal::~Terminal() = default;
void Terminal::present(const TextScreen&) {}
std::optional<KeyPress> Terminal::read(bool) { return std::nullopt; }
void Terminal::sleep(std::chrono::milliseconds duration) { std::this_thread::sleep_for(duration); }
void Terminal::bell() {}

}  // namespace platform
