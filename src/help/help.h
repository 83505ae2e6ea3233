#pragma once
// The instructions: the introduction pages and the paged help text behind F10, and their
// printout behind F5.
#include <array>
#include <string_view>

#include "program.h"

namespace help {

inline constexpr int HelpLines = 277;
// The help text, line 1 first; each line at most 72 characters, shown and printed as it stands.
extern const std::array<std::string_view, HelpLines> HelpText;
// Line `number`, counted from 1.
inline std::string_view help_line(int number) {
  return HelpText[static_cast<std::size_t>(number - 1)];
}

// The F10 handler: runs inside the first main menu's wait and returns into it.
void show_instructions(Program& p);
// The F5 handler, live on the third introduction page only.
void print_instructions(Program& p);

}  // namespace help
