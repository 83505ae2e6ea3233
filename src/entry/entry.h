#pragma once
// Title entry: the new-title form, the extended-description editors, the purchase, viewing and
// cost details, and the code lists the forms show.
#include <string>
#include <string_view>

#include "catalogue/catalogue.h"
#include "program.h"

namespace entry {

// Menu option 1: records one title in the first free slot, field by field, then asks for its
// extended description.
void new_title(Program& p);

// Stored screen 3, the choice of layout for an extended description, on a screen cleared to
// brown, with FieldText and FieldPos emptied for the answer.
void show_layout_choice(Program& p);

// The last step of the form: asks for the layout of the extended description and writes the
// title buffer as title TitleNumber, linked to a description reserved for it first.
void extended_question(Program& p);

// Each clears the screen, shows its layout, takes the rows of a description typed from scratch
// and writes them as extended record `record` of kind 99. The record number must already be
// reserved and linked: the editors write nothing else.
void vertical_editor(Program& p, int record);    // ten rows of 20, in two columns of five
void horizontal_editor(Program& p, int record);  // four rows of 50

// The list lines of a code table, one a row from (row, col), in the current colours.
void code_list(Program& p, const catalogue::CodeTable& table, int row, int col);
// The medium list at rows 10 to 17, column 20, and the rating list at rows 13 to 20 with its
// dashes in column 30.
void medium_list(Program& p);
void rating_list(Program& p);

// ---- Purchase, viewing and cost details ----

// Asks the date purchased, the date last viewed and the cost into the purchase buffer; all
// three left empty give the no-purchase marker. Runs inside stored screen 17 (over the
// new-title form) or 22 (over the title display), which the caller opens before and restores
// after; the caller writes the record.
void purchase_window(Program& p);

// The handlers of F7, F8 and F9 while a title is displayed; they act on the purchase buffer
// of title p.shell.TitleNumber, which the display has read.
// F7: shows the cost and the dates in a window that stays over the title; F7 again hides it.
void show_purchase_details(Program& p);
// F8: asks a new last-viewed date and writes the record; once per display.
void change_last_viewed(Program& p);
// F9: asks all three details in the purchase window and writes the record.
void add_purchase_details(Program& p);

// Cents as the details window shows money: right-aligned in 14 characters, "$" before the
// first digit, commas between groups of three, two decimals ("     $1,234.00").
std::string money_text(long long cents);
// A stored six-character date as month/day/year ("01/02/91").
std::string date_text(std::string_view date);

}  // namespace entry
