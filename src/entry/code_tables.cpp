/*
 * Prints code tables as lists, one code to a row.
 */
#include "entry/entry.h"

namespace entry {

void code_list(Program& p, const catalogue::CodeTable& table, int row, int col) {
  for (const catalogue::Code& code : table.codes) p.screen.print_at(row++, col, code.list_line);
}

void medium_list(Program& p) {
  code_list(p, catalogue::Medium, 10, 20);
}

void rating_list(Program& p) {
  constexpr int DashColumn = 30;
  int row = 13;
  for (const catalogue::Code& code : catalogue::Rating.codes) {
    // For a line with " - " at index 1, dash is 2, so printing starts at column 28 and the dash
    // lands in 30.
    const int dash = static_cast<int>(code.list_line.find(" - ")) + 1;
    p.screen.print_at(row++, DashColumn - dash, code.list_line);
  }
}

}  // namespace entry
