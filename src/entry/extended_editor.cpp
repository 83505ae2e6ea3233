// The question about a new title's extended description, and the two editors that type one.
#include <string>

#include "catalogue/catalogue.h"
#include "console/console.h"
#include "entry/entry.h"
#include "store/store.h"

namespace entry {
namespace {
constexpr const char* RightArrow = "\x1A";
constexpr const char* LeftArrow = "\x1B";

// One row of a description: the arrow blinks while it is typed, the row is padded or cut to
// its width and added to the description, and the arrow stays black once the row is done.
void take_row(Program& p, const console::InputSpec& field, int arrow_col, std::string_view arrow,
              const console::FieldRules& rules, std::string& description) {
  auto& in = p.input;
  p.screen.set_colour(16, 6);
  p.screen.print_at(field.row, arrow_col, arrow);
  p.screen.set_colour(15, 0);
  console::field_editor(p, field, rules);
  std::string slice = in.FieldText;
  slice.resize(static_cast<std::size_t>(field.length), ' ');
  description += slice;
  p.screen.print_at(field.row, field.col, slice);
  in.FieldText.clear();
  in.FieldPos = 0;
  p.screen.set_colour(0, 6);
  p.screen.print_at(field.row, arrow_col, arrow);
}

void start_editor(Program& p, console::ScreenId screen) {
  p.screen.set_colour(0, 6);
  p.screen.clear();
  console::show_screen(p, screen);
  p.input.FieldText.clear();
}

void write_description(Program& p, int record, const std::string& text) {
  p.store.extended = store::ExtendedRecord{};
  p.store.extended.set_kind(store::TypedKind);
  p.store.extended.set_text(text);
  p.store.write_extended(record);
}

// Every extended record up to the last one belongs to a title: this title goes without one.
void description_file_full(Program& p) {
  p.screen.set_colour(15, 6);
  p.screen.print_at(23, 10, "NO ROOM FOR AN EXTENDED DESCRIPTION - TITLE SAVED WITHOUT ONE");
  p.screen.print_at(24, 29, p.shell.HitAnyKey + "to continue");
  console::wait_key(p);
}

}  // namespace

void show_layout_choice(Program& p) {
  p.screen.set_colour(0, 6);
  p.screen.clear();
  console::show_screen(p, catalogue::LayoutChoice);
  p.input.FieldText.clear();
  p.input.FieldPos = 0;
}

void extended_question(Program& p) {
  show_layout_choice(p);
  console::read_menu_digit(p);
  const int choice = p.input.MenuChoice <= 2 ? p.input.MenuChoice : 0;
  p.screen.print_at(22, 53, " " + std::to_string(choice) + " ");

  // The description's record is written before the title that points to it, so that an end
  // inside the editor can never leave a link to a record the next title would be given too.
  const int record = choice == 0 ? 0 : store::reserve_extended_record(p.store);
  auto& title = p.store.title;
  title.set_extended_form(static_cast<std::int16_t>(record == 0 ? 0 : choice));
  title.set_extended_record(static_cast<std::int16_t>(record));
  p.store.write_title(p.shell.TitleNumber);
  if (choice == 0) return;
  if (record == 0) {
    description_file_full(p);
  } else if (choice == 1) {
    vertical_editor(p, record);
  } else {
    horizontal_editor(p, record);
  }
}

void vertical_editor(Program& p, int record) {
  start_editor(p, catalogue::VerticalLayout);
  std::string description;
  const console::FieldRules rules = console::vertical_line_field_rules();
  for (int r = 1; r <= 5; ++r) take_row(p, {3 * r + 5, 15, 20}, 10, RightArrow, rules, description);
  for (int r = 1; r <= 5; ++r) take_row(p, {3 * r + 5, 43, 20}, 67, LeftArrow, rules, description);
  write_description(p, record, description);
}

void horizontal_editor(Program& p, int record) {
  start_editor(p, catalogue::HorizontalLayout);
  std::string description;
  const console::FieldRules rules = console::horizontal_line_field_rules();
  for (int r = 1; r <= 4; ++r) take_row(p, {3 * r + 8, 18, 50}, 14, RightArrow, rules, description);
  write_description(p, record, description);
}

}  // namespace entry
