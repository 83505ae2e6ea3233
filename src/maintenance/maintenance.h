#pragma once
// Keeping the catalogue: changing one element of a title (option 7), deleting one title
// (option 8) and adding or changing a title's extended description (letter M of option 7).
#include <string>
#include <string_view>

#include "program.h"

namespace maintenance {

// Menu option 7.
void change_one_element(Program& p);
// Menu option 8.
void delete_one_title(Program& p);
// Letter M, with title TitleNumber (a title in use) in the title buffer.
void change_extended_description(Program& p);

// The entry box of width w on rows 10 to 12, its black bar on row 11; leaves the colours at
// white on black for what is typed on the bar.
void draw_entry_box(Program& p, int width);

// ---- Shared by the operations of this folder ----

// A whole number as the program prints it unformatted: " 5 ", "-3 ".
std::string signed_form(int number);
// The column nearest to `centre` - length / 2, a half going to the even column.
int centred_column(int centre, int length);
// Reads title n; a slot that holds no title is answered with " n IS AN NULL RECORD" at
// (row, 30) and a pause, and gives false.
bool read_title_in_use(Program& p, int n, int message_row);

}  // namespace maintenance
