// Menu option 2: one title by its number.
#include "catalogue/catalogue.h"
#include "console/console.h"
#include "listing/listing.h"
#include "store/store.h"

namespace listing {
namespace {

void refuse_adult_title(Program& p) {
  p.screen.clear();
  console::show_screen(p, catalogue::GeneralFrame);
  p.screen.set_foreground(15);
  p.screen.print_at(12, 25, "Title Rating cannot be listed");
  p.screen.print_at(16, 25, p.shell.HitAnyKey + "to continue");
  console::wait_key(p);
  console::suspend_key_strip(p);
}

}  // namespace

void list_one_title(Program& p) {
  p.screen.clear();
  console::show_screen(p, catalogue::GeneralFrame);
  console::resume_key_strip(p);
  // Must be set before show_title, which reads it to decide what it leaves on the screen.
  p.listing.CallerMode = ListingState::Caller::ListOne;
  p.screen.locate(10, 14);
  const int n =
      console::input_number(p, "Enter Title Number to be listed...", console::PromptMark::Question);
  // An entry out of range goes back without a message, before the title number or the title buffer
  // changes.
  if (n < 1 || n > 1000) return;
  p.shell.TitleNumber = n;
  // Fills the title buffer that both the status test and adult_title_hidden look at, so it has to
  // come first.
  p.store.read_title(n);
  // Any status but "in use", a damaged one included, is no title to show.
  if (p.store.title.status() != store::InUseMarker) {
    p.screen.print_at(12, 30, "NULL ENTRY");
    console::beep(p);
    console::pause(p, console::Pause::Count85000);
    return;
  }
  if (adult_title_hidden(p)) {
    refuse_adult_title(p);
    return;
  }
  show_title(p);
  // show_title leaves its last page standing for this caller, so it is wiped here.
  p.screen.set_colour(15, 1);
  p.screen.clear();
}

}  // namespace listing
