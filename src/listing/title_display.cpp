// The display of one title: the television-set page and the page of its extended description.
#include <string>

#include "catalogue/catalogue.h"
#include "console/console.h"
#include "entry/entry.h"
#include "listing/internal.h"
#include "listing/listing.h"
#include "platform/cp437.h"
#include "platform/keys.h"
#include "store/store.h"

namespace listing {

namespace key = catalogue::key;
namespace {
constexpr std::string_view TitleTune = "MB  T188 E4 E8 C4 O3";

int length(std::string_view text) {
  return static_cast<int>(text.size());
}

// Centred on `col`, a half column to the left.
void print_centred(Program& p, int row, int col, std::string_view text) {
  // With column 42, five characters start at 40 and are centred exactly; four also start at 40 and
  // so sit half a column to the left. Empty text prints nothing.
  if (!text.empty()) p.screen.print_at(row, col - length(text) / 2, text);
}

// Centred on column 41, a half column going to the even neighbour.
int short_description_column(int length) {
  // Works on the doubled column to keep the half without fractions. Length 40 gives 42 and column
  // 21; length 39 gives 43, so 21.5 goes up to 22; length 37 gives 45, so 22.5 stays at 22.
  const int twice = 82 - length;
  int col = twice / 2;
  if (twice % 2 != 0 && col % 2 != 0) ++col;
  return col;
}

std::string right_aligned(int value, int width) {
  std::string text = std::to_string(value);
  // 7 in width 4 becomes three blanks and the digit; a number wider than the width is kept whole,
  // not cut.
  if (length(text) < width) text.insert(0, static_cast<std::size_t>(width - length(text)), ' ');
  return text;
}

// The key that moves the display on. The title's function keys that are off at the moment
// arrive as ordinary keys and must not move it on.
void wait_for_next_key(Program& p) {
  for (;;) {
    console::wait_key(p);
    bool title_key = false;
    for (int n : {3, 4, 7, 8, 9})
      title_key = title_key || p.input.LastKey == platform::function_key(n);
    if (!title_key) return;
  }
}

void print_fields(Program& p) {
  const store::TitleRecord& title = p.store.title;
  p.screen.print_at(19, 55, catalogue::noise_reduction_name(title.noise_reduction()));
  p.screen.print_at(15, 13, title.year());
  p.screen.print_at(15, 68, right_aligned(p.shell.TitleNumber, 4));
  p.screen.print_at(17, 37, catalogue::medium_name(title.medium()));
  print_centred(p, 10, 41, catalogue::rating_name(title.rating()));
  const std::string counter = title.counter_index();
  p.screen.print_at(12, 23, counter == "    " ? "0000" : counter);
  p.screen.print_at(9, 10, catalogue::chroma_name(title.chroma()));
  p.screen.print_at(15, 37, catalogue::classification_name(title.classification()));
  p.screen.print_at(9, 68, right_aligned(store::running_minutes(title.running_time()), 3));
  p.screen.print_at(12, 59, catalogue::sound_name(title.sound()));
  // Blanks columns 27 to 54 first, since print_centred writes no more than the artist's own
  // characters, and nothing at all for an empty name.
  p.screen.print_at(7, 27, std::string(28, ' '));
  print_centred(p, 7, 42, platform::trim(title.artist()));
  print_centred(p, 4, 42, platform::trim(title.title()));
}

// Loads the title buffer that print_fields and second_page then read, so it has to run before
// them.
void first_page(Program& p) {
  auto& store = p.store;
  store.read_title(p.shell.TitleNumber);
  console::suspend_key_strip(p);
  p.keyboard.enable(key::TitleLabel);
  p.keyboard.enable(key::IndexCard);
  p.screen.set_colour(10, 0);
  p.screen.clear();
  console::show_screen(p, catalogue::TitlePage);
  p.listing.Listed = true;
  const std::string description(platform::trim(store.title.short_description()));
  if (!description.empty())
    p.screen.print_at(23, short_description_column(length(description)), description);
  console::resume_key_strip(p);
  print_fields(p);

  // Cleared before the wait, so that the test after it sees only a details window opened while
  // this page was up.
  p.listing.details_shown = false;
  store.read_purchase(p.shell.TitleNumber);
  // A title without a purchase date gets the key to add one; a title with a date gets the keys to
  // show it and to change the viewing instead.
  if (store.purchase.purchased() == store::NoPurchaseDate) {
    p.keyboard.enable(key::AddPurchase);
  } else {
    p.speaker.play(TitleTune);
    p.keyboard.enable(key::ShowPurchase);
    p.keyboard.enable(key::ChangeViewed);
  }
  wait_for_next_key(p);
  // A key while the details window is up ends the page: the window goes as a second F7
  // takes it, which also puts F3 and F4 back for the second page.
  if (p.listing.details_shown) entry::show_purchase_details(p);
  // Only these two go off here. The label, index card and add-purchase keys, where enabled, stay
  // live during the second page until show_title ends.
  p.keyboard.disable(key::ShowPurchase);
  p.keyboard.disable(key::ChangeViewed);
  p.screen.set_foreground(10);
}

// The first 100 characters fill the left column and the next 100 the right, 20 to a row on every
// other row. For k = 2, characters 40 to 59 and 140 to 159 share row 15. The text must hold at
// least 180 characters, or the last substr throws.
void columns_page(Program& p, const std::string& text) {
  for (int k = 0; k < 5; ++k) {
    p.screen.print_at(11 + 2 * k, 15, text.substr(20 * k, 20));
    p.screen.print_at(11 + 2 * k, 48, text.substr(100 + 20 * k, 20));
  }
}

void lines_page(Program& p, const std::string& text) {
  for (int k = 0; k < 4; ++k) {
    const std::string line(platform::trim_right(text.substr(50 * k, 50)));
    // Centred within the 50 columns from 17: a line of 30 characters starts at column 27. Leading
    // blanks are kept and count towards the length.
    if (!line.empty()) p.screen.print_at(13 + 2 * k, 17 + (50 - length(line)) / 2, line);
  }
}

void second_page(Program& p) {
  const store::TitleRecord& title = p.store.title;
  const bool has_page = title.has_extended_description();
  if (has_page) p.store.read_extended(title.extended_record_number());
  p.screen.clear();
  // Without a description the screen is left cleared and no key is awaited.
  if (!has_page) return;
  // Form 1 is the two-column table; any other value is shown as lines.
  const bool columns = title.extended_form() == 1;
  console::show_screen(p, columns ? catalogue::ColumnsPage : catalogue::LinesPage);
  console::resume_key_strip(p);
  print_centred(p, 4, 42, platform::trim(title.title()));
  const std::string text = p.store.extended.text();
  if (columns) {
    columns_page(p, text);
  } else {
    lines_page(p, text);
  }
  wait_for_next_key(p);
}

}  // namespace

// Judges whichever title is in the buffer, so the caller must read the record first. With the
// filter off the buffer is not looked at.
bool adult_title_hidden(const Program& p) {
  if (!p.shell.AdultFilter) return false;
  return catalogue::adult_rating(p.store.title.rating());
}

void show_title(Program& p) {
  first_page(p);
  second_page(p);
  // The whole-collection scan goes on after this title and prints its step count on the sorting
  // frame, so that frame is drawn again.
  if (p.listing.CallerMode == ListingState::Caller::ListAll) {
    console::suspend_key_strip(p);
    console::show_screen(p, catalogue::SortingFrame);
    console::resume_key_strip(p);
  }
  for (int trap :
       {key::TitleLabel, key::IndexCard, key::ShowPurchase, key::ChangeViewed, key::AddPurchase})
    p.keyboard.disable(trap);
}

}  // namespace listing
