#pragma once
// Labels and cards: the title label (F3) and the index card (F4) of the title on the screen,
// printed from the title buffer and TitleNumber; neither reads nor writes a file.
#include <string>

#include "program.h"

namespace printing {

// The F3 handler: the printer window with "Title Label"; the space bar prints the label.
void print_title_label(Program& p);
// The F4 handler: the printer window; the space bar prints the thirteen lines of the card.
void print_index_card(Program& p);

// Where the card breaks the 76-character short description: after the first blank among
// positions 40 down to 30, else after position 29.
int description_break(const std::string& short_description);

}  // namespace printing
