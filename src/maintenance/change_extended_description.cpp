// Letter M of option 7: a description added to a title that has none, or the one it has
// changed.
#include <string>

#include "catalogue/catalogue.h"
#include "console/console.h"
#include "entry/entry.h"
#include "maintenance/maintenance.h"
#include "platform/cp437.h"

namespace maintenance {
namespace {
constexpr int LineLength = 20;

std::string padded_line(std::string text) {
  text.resize(LineLength, ' ');
  return text;
}

void write_description(Program& p, int record, const std::string& text) {
  p.store.extended = store::ExtendedRecord{};
  p.store.extended.set_text(text);
  p.store.write_extended(record);
}

// Ten lines typed from scratch on the vertical layout, left column first; each ends by itself
// after its 20th character.
std::string type_vertical_description(Program& p) {
  auto& in = p.input;
  p.screen.clear();
  console::show_screen(p, catalogue::VerticalLayout);
  in.FieldText.clear();
  std::string description;
  struct Column {
    int field, arrow;
    const char* symbol;
  };
  for (const Column& column : {Column{15, 10, "\x1A"}, Column{43, 67, "\x1B"}}) {
    for (int line = 1; line <= 5; ++line) {
      const int row = 3 * line + 5;
      p.screen.set_colour(16, 6);
      p.screen.print_at(row, column.arrow, column.symbol);
      p.screen.set_colour(15, 0);
      console::field_editor(p, {row, column.field, LineLength},
                            console::added_description_line_rules());
      const std::string typed = padded_line(in.FieldText);
      description += typed;
      p.screen.print_at(row, column.field, typed);
      in.FieldText.clear();
      p.screen.set_colour(0, 6);
      p.screen.print_at(row, column.arrow, column.symbol);
    }
  }
  return description;
}

// Every record up to the last one holds a description: none can be added.
void description_file_full(Program& p) {
  p.screen.set_colour(15, 6);
  p.screen.print_at(23, 16, "NO ROOM FOR PAGE 2 - THE DESCRIPTION FILE IS FULL");
  p.screen.print_at(24, 29, p.shell.HitAnyKey + "to continue");
  console::wait_key(p);
}

void add_description(Program& p) {
  store::TitleRecord& title = p.store.title;
  p.screen.set_colour(15, 1);
  const std::string shown(platform::trim_right(title.title()));
  p.screen.print_at(10, 10, "Title #" + signed_form(p.shell.TitleNumber) + " - \"" + shown + "\"");
  p.screen.print_at(12, 19, "Does not use page 2.");
  p.screen.print_at(14, 15, "To add this page to the description,");
  p.screen.print_at(16, 15, "enter \" Y \". If not, hit any other key...");
  console::wait_key(p);
  if (p.input.LastKey != "Y" && p.input.LastKey != "y") return;

  entry::show_layout_choice(p);
  // A full file is said before the form is asked for: no answer could be used.
  const int record = store::available_extended_record(p.store);
  if (record == 0) return description_file_full(p);
  console::wait_key(p);
  if (p.input.LastKey == "0") return;  // "0 - None"
  const int form = p.input.LastKey == "1" ? 1 : 2;
  p.screen.print_at(22, 53, signed_form(form));

  // The record is taken (written blank) before the title points to it, so that an end inside
  // the editor never leaves a link to a record the next description would be given too.
  store::take_extended_record(p.store, record);
  title.set_extended_form(static_cast<std::int16_t>(form));
  title.set_extended_record(static_cast<std::int16_t>(record));
  p.store.write_title(p.shell.TitleNumber);
  if (form == 2) return entry::horizontal_editor(p, record);
  write_description(p, record, type_vertical_description(p));
}

// The ten stored lines offered one by one: Enter alone keeps a line, typing replaces it.
void change_vertical_description(Program& p, int record) {
  auto& in = p.input;
  in.FieldText.clear();
  p.store.read_extended(record);
  const std::string stored = p.store.extended.text();
  std::string description;
  for (int line = 1; line <= 10; ++line) {
    const std::string old_line = stored.substr((line - 1) * LineLength, LineLength);
    p.screen.set_colour(15, 1);
    p.screen.print_at(10, 20, "Line #" + signed_form(line) + "is " + old_line);
    p.screen.print_at(12, 20, "Hit Return not to change or Enter New Line...");
    console::field_editor(p, {14, 20, LineLength}, console::changed_description_line_rules());
    description += in.FieldText.empty() ? old_line : padded_line(in.FieldText);
    in.FieldText.clear();
    p.screen.set_colour(15, 1);
    p.screen.clear();
    console::show_screen(p, catalogue::GeneralFrame);
  }
  write_description(p, record, description);

  // The record after it is marked as well, unless it is free (erased or past the end), holds
  // a description written by a change, or is no record at all.
  const int next = record + 1;
  if (next > store::LastExtendedRecord) return;
  p.store.read_extended(next);
  const std::uint8_t kind = p.store.extended.kind();
  if (p.store.extended_end_of_file() || kind == 0 || kind == store::ErasedKind) return;
  p.store.extended.set_kind(store::PlaceholderKind);
  p.store.write_extended(next);
}

}  // namespace

void change_extended_description(Program& p) {
  console::show_screen(p, catalogue::GeneralFrame);
  const store::TitleRecord& title = p.store.title;
  // A damaged link counts as no description: adding one rewrites both link fields.
  if (!title.has_extended_description()) return add_description(p);
  if (title.extended_form() == 1) return change_vertical_description(p, title.extended_record());
  entry::horizontal_editor(p, title.extended_record());
}

}  // namespace maintenance
