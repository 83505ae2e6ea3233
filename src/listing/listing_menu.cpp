// The listing menu, the prompt of each criterion, and the report of a listing that found
// nothing.
#include "catalogue/catalogue.h"
#include "console/console.h"
#include "entry/entry.h"
#include "listing/internal.h"
#include "listing/listing.h"

namespace listing {

namespace key = catalogue::key;
namespace {

using console::PromptMark;

// A page of its own: the key strip comes off first, and back where F2 is live (option 4
// keeps it off until the menu).
void new_page(Program& p, console::ScreenId id) {
  console::suspend_key_strip(p);
  p.screen.set_colour(15, 1);
  p.screen.clear();
  console::show_screen(p, id);
}

void page_drawn(Program& p) {
  if (p.keyboard.is_enabled(key::KeyStrip)) console::resume_key_strip(p);
  p.screen.set_colour(15, 1);
}

void spelling_warning(Program& p, std::string_view case_note) {
  p.screen.set_foreground(31);
  p.screen.print_at(10, 20, "IMPORTANT! ");
  p.screen.set_foreground(15);
  p.screen.print("Spelling Must Be Accurate");
  p.screen.print_at(12, 16, case_note);
}

std::string ask_item(Program& p, int row, int col, std::string_view prompt,
                     PromptMark mark = PromptMark::None) {
  p.screen.locate(row, col);
  return console::input_item(p, prompt, mark);
}

std::string ask_line(Program& p, int row, int col, std::string_view prompt) {
  p.screen.locate(row, col);
  return console::input_line(p, prompt, PromptMark::None);
}

// The search text of criteria 1 to 8 as typed (upper-cased by the caller); a rating as its
// code.
std::string ask_search_text(Program& p, int criterion) {
  switch (criterion) {
    case 1:
    case 2:
      new_page(p, catalogue::GeneralFrame);
      page_drawn(p);
      spelling_warning(p, "Upper/Lower case is disregarded in sort of Files.");
      return ask_line(p, 15, 20,
                      criterion == 1 ? "Enter Key Word/Words..." : "Enter Name for search...");
    case 3:
      new_page(p, catalogue::GeneralFrame);
      page_drawn(p);
      return ask_item(p, 10, 20, "Enter year...19");
    case 4:
      new_page(p, catalogue::GeneralFrame);
      page_drawn(p);
      p.screen.print_at(9, 20, "Enter Code for Recorded Medium...");
      entry::medium_list(p);
      return ask_item(p, 18, 30, "....");
    case 5:
      new_page(p, catalogue::ReelFrame);
      p.screen.set_colour(15, 1);
      p.screen.print_at(9, 20, "Enter Code for Program Classification:");
      console::show_screen(p, catalogue::ClassificationList);
      page_drawn(p);
      return ask_item(p, 11, 48, "...");
    case 6: {
      new_page(p, catalogue::GeneralFrame);
      page_drawn(p);
      const std::string typed = upper_case(ask_item(
          p, 12, 10, "Enter B for Black & White and C For Color...", PromptMark::Question));
      return typed == "B" ? "B" : "C";
    }
    case 7: {
      // The rating is typed on row 22, where the key strip would lie over it: the strip
      // stays off for this prompt (F2 still brings it).
      new_page(p, catalogue::ReelFrame);
      p.screen.print_at(10, 27, "Enter Rating...");
      entry::rating_list(p);
      std::string rating = upper_case(ask_item(p, 22, 36, "..."));
      if (rating == "PG-13") rating = "P3";
      return rating.substr(0, 2);
    }
    default: {  // 8
      new_page(p, catalogue::GeneralFrame);
      page_drawn(p);
      p.screen.print_at(10, 20, "Enter Code for Sound...");
      entry::code_list(p, catalogue::Sound, 12, 25);
      return ask_item(p, 16, 35, "...");
    }
  }
}

// The search text as the user knows it.
std::string search_text_shown(int criterion, const std::string& key) {
  switch (criterion) {
    case 3:
      return "19" + key;
    case 4:
      return catalogue::medium_name(key);
    case 5:
      return catalogue::classification_name(key);
    case 6:
      return catalogue::chroma_criterion(key);
    case 7:
      return catalogue::rating_name(key);
    case 8:
      return catalogue::sound_name(key);
    default:
      return key;
  }
}

}  // namespace

ListingRequest choose_listing(Program& p, ListingMenuMode mode) {
  p.listing.Listed = false;
  new_page(p, catalogue::ListingMenuScreen);
  page_drawn(p);
  if (mode == ListingMenuMode::TitleOnly) p.screen.print_at(21, 33, "By Title Number        ");
  console::read_digit_or_enter(p);
  int criterion = p.input.MenuChoice;
  SelectionState& selection = p.selection;
  if (criterion == 9) {
    if (mode == ListingMenuMode::TitleOnly) return ListingRequest::ByTitleNumber;
    new_page(p, catalogue::GeneralFrame);
    page_drawn(p);
    spelling_warning(p, "Upper/Lower case is disregarded in file sort.");
    selection.ListingCriterion = 9;
    selection.SearchKey = lower_case(ask_line(p, 15, 20, "Enter Key Word/Words..."));
    return ListingRequest::Criterion;
  }
  const std::string typed = criterion == 0 ? std::string(14, ' ') : ask_search_text(p, criterion);
  // A rating the tables do not know lists every title.
  if (criterion == 7 && !catalogue::known_rating(typed)) criterion = 0;
  selection.ListingCriterion = static_cast<std::int16_t>(criterion);
  selection.SearchKey = upper_case(typed);
  new_page(p, catalogue::GeneralFrame);
  page_drawn(p);
  return ListingRequest::Criterion;
}

void report_not_found(Program& p) {
  new_page(p, catalogue::GeneralFrame);
  page_drawn(p);
  const int criterion = p.selection.ListingCriterion;
  p.screen.print_at(10, 30, search_text_shown(criterion, p.selection.SearchKey));
  p.screen.print_at(12, 25, "was not found in any file");
  if (p.shell.AdultFilter) p.screen.print_at(14, 20, "Or was not able to list this Rating");
  p.screen.locate(16, 25);
}

}  // namespace listing
