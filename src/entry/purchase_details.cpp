// The purchase, viewing and cost details: the purchase window, and F7, F8 and F9 on the
// title display.
#include "catalogue/catalogue.h"
#include "console/console.h"
#include "entry/entry.h"
#include "store/store.h"

namespace entry {

namespace key = catalogue::key;
namespace {
constexpr std::string_view EmptyDate = "000000";

void print_at(Program& p, int row, int col, std::string_view text, int foreground, int background) {
  p.screen.set_colour(foreground, background);
  p.screen.print_at(row, col, text);
}

// A year part of "00" is a date left empty (so a purchase in 2000 is never shown).
bool date_entered(const std::string& date) {
  return date.substr(4, 2) != "00";
}

void read_cost(Program& p) {
  auto& in = p.input;
  print_at(p, 16, 44, "COST OF TITLE", 31, 6);
  print_at(p, 17, 46, "$", 15, 0);
  console::field_editor(p, {17, 47, 8}, console::cost_field_rules());
  const std::string cost = store::cost_text(in.FieldText);
  p.screen.print_at(17, 47, cost);
  p.store.purchase.set_cost(cost);
  in.FieldText.clear();
  in.FieldPos = 0;
}

bool nothing_entered(const store::PurchaseRecord& purchase) {
  return purchase.purchased() == EmptyDate && purchase.last_viewed() == EmptyDate &&
         purchase.cost_value() == 0;
}

void hide_details(Program& p) {
  p.listing.details_shown = false;
  console::restore_window(p, catalogue::DetailsWindow);
  p.keyboard.disable(key::ShowPurchase);
  p.keyboard.disable(key::ChangeViewed);
  console::resume_key_strip(p);
  // F6 stays off: the adult filter is set at the main menu only.
  p.keyboard.enable(key::TitleLabel);
  p.keyboard.enable(key::IndexCard);
}

}  // namespace

void purchase_window(Program& p) {
  auto& purchase = p.store.purchase;
  p.screen.set_colour(15, 0);
  p.input.DateRowBase = -3;
  purchase.set_purchased(console::date_field(p, console::DateLayout::Standard));
  print_at(p, 10, 38, "DATE TITLE PURCHASED/CREATED", 15, 6);
  print_at(p, 13, 40, "DATE TITLE LAST VIEWED", 31, 6);
  print_at(p, 14, 45, "__", 31, 0);
  p.screen.set_colour(15, 0);
  purchase.set_last_viewed(console::date_field(p, console::DateLayout::Standard));
  print_at(p, 13, 40, "DATE TITLE LAST VIEWED", 15, 6);
  read_cost(p);
  if (nothing_entered(purchase)) purchase.set_no_purchase();
}

void show_purchase_details(Program& p) {
  console::suspend_key_strip(p);
  // F2 stays as it is: the window holds it while it is open, and it toggles the strip again
  // once the window is gone.
  for (int trap : {key::TitleLabel, key::IndexCard, key::AdultFilter}) p.keyboard.disable(trap);
  if (p.listing.details_shown) {
    hide_details(p);
    return;
  }
  p.listing.details_shown = true;
  // The window stays over the title: F7 hides it again, F8 hides it before its own.
  console::open_window(p, catalogue::DetailsWindow, {key::ShowPurchase, key::ChangeViewed});
  const auto& purchase = p.store.purchase;
  p.screen.set_colour(10, 0);
  if (purchase.cost_value() > 0) {
    p.screen.print_at(11, 26, "Cost:");
    p.screen.print_at(12, 24, money_text(store::cost_cents(purchase.cost())));
  }
  if (date_entered(purchase.purchased())) {
    p.screen.print_at(15, 24, "Origination Date");
    p.screen.print_at(16, 29, date_text(purchase.purchased()));
    p.screen.print_at(17, 26, "Last Viewed");
    p.screen.print_at(18, 29, date_text(purchase.last_viewed()));
  } else {
    p.screen.print_at(14, 25, "Last Viewed");
    p.screen.print_at(16, 26, date_text(purchase.last_viewed()));
  }
  console::beep(p);
}

void change_last_viewed(Program& p) {
  if (p.listing.details_shown) hide_details(p);
  console::suspend_key_strip(p);
  console::open_window(p, catalogue::DetailsWindow);
  print_at(p, 11, 21, "Enter New Last Viewed", 14, 0);
  p.screen.print_at(12, 29, "Date");
  p.screen.print_at(15, 29, "/ __ / __");
  print_at(p, 15, 26, "__", 31, 0);
  p.screen.set_foreground(15);
  auto& purchase = p.store.purchase;
  purchase.set_last_viewed(console::date_field(p, console::DateLayout::Window));
  p.keyboard.disable(key::ChangeViewed);
  // With all three details empty the title has none again, and F9 can add them.
  if (nothing_entered(purchase)) {
    purchase.set_no_purchase();
    p.keyboard.disable(key::ShowPurchase);
    p.keyboard.enable(key::AddPurchase);
  }
  p.store.write_purchase(p.shell.TitleNumber);
  console::restore_window(p, catalogue::DetailsWindow);
  console::resume_key_strip(p);
}

void add_purchase_details(Program& p) {
  console::suspend_key_strip(p);
  console::open_window(p, catalogue::PurchaseOverTitle);
  purchase_window(p);
  console::restore_window(p, catalogue::PurchaseOverTitle);
  p.store.write_purchase(p.shell.TitleNumber);
  console::resume_key_strip(p);
}

}  // namespace entry
