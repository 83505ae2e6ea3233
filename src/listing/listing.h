#pragma once
// Listing and search: the display of one title and menu option 2, which shows one title by
// its number.
#include "program.h"

namespace listing {

// Menu option 2: asks for a title number and shows that title.
void list_one_title(Program& p);

// Shows title p.shell.TitleNumber, as p.listing.CallerMode asks, and sets p.listing.Listed:
// the television-set page, then the page of its extended description when it has one. F3 and
// F4 are live on both pages, F7 and F8 on the first for a title with purchase details, F9 on
// both for one without; all five are off when it returns. Called from a listing (ListAll) it
// ends on the searching picture; from option 2 (ListOne) it leaves the screen as it is.
void show_title(Program& p);

// Whether the adult filter hides the title in the title buffer: the filter is on and the
// rating code is exactly "NC", "X " or "XX".
bool adult_title_hidden(const Program& p);

}  // namespace listing
