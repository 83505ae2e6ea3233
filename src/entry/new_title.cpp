// Menu option 1: the new-title form, walked field by field.
#include <string>

#include "catalogue/catalogue.h"
#include "console/console.h"
#include "entry/entry.h"
#include "store/store.h"

namespace entry {

namespace key = catalogue::key;
namespace {

using platform::Key;
namespace field = catalogue::field;

// A prompt and its fixed screen place. The same label is printed twice, before and after its field
// is typed, so both calls must use the same row and column.
struct Label {
  int row, col;
  std::string_view text;
};

// Foreground 31 is 15 plus 16, the blinking form of the same white. Printing the label again with
// `asked` false overwrites the same cells and so stops the blinking.
void show_label(Program& p, const Label& label, bool asked) {
  p.screen.set_colour(asked ? 31 : 15, 6);
  p.screen.print_at(label.row, label.col, label.text);
}

// Fills with blanks on the right, or cuts: "AB" at width 4 becomes "AB" and two blanks, and
// "ABCDE" becomes "ABCD".
std::string padded(std::string text, int width) {
  text.resize(static_cast<std::size_t>(width), ' ');
  return text;
}

// Runs one typed field with its label blinking; returns what was typed, the input state then
// emptied for the next field.
std::string typed_field(Program& p, std::initializer_list<Label> labels, int row, int col,
                        int length, const console::FieldRules& rules) {
  for (const Label& label : labels) show_label(p, label, true);
  auto& in = p.input;
  p.screen.set_colour(15, 0);
  console::field_editor(p, {row, col, length}, rules);
  std::string text = in.FieldText;
  in.FieldText.clear();
  in.FieldPos = 0;
  return text;
}

// The text with its value below 1 (only zeros or nothing) is "no value".
bool only_zeros(std::string_view digits) {
  return digits.find_first_not_of('0') == std::string_view::npos;
}

// Prints an echo or a stored value in the field colours.
void echo(Program& p, int row, int col, std::string_view text) {
  p.screen.set_colour(15, 0);
  p.screen.print_at(row, col, text);
}

// A one-key code field with its confirmation. `lowest` is the first key kept as typed; a key
// below it is replaced by the table's default, shown before the confirmation when
// `default_first`.
std::string code_field(Program& p, const Label& label, int col, char erased, char lowest,
                       const catalogue::CodeTable& table, bool default_first) {
  const std::string lowest_key(1, lowest), fallback_key(table.default_code);
  console::CodeKeyOptions options;
  options.confirm = true;
  options.erased = erased;
  // Both callbacks capture by reference, which works because `options` lives no longer than this
  // call. The label is drawn first and the colour set last, so the field colours are current when
  // the key is read.
  options.ask = [&] {
    show_label(p, label, true);
    p.screen.set_colour(15, 0);
  };
  if (default_first)
    options.shown_as = [&](const Key& key) { return key < lowest_key ? fallback_key : key; };
  Key key = console::code_key_field(p, label.row, col, options);
  // Without `default_first` the key is swapped only here, after the confirmation, so the default
  // has to be echoed over it. The comparison is between strings: with "A" as the lowest key, a
  // digit sorts below it and gives way to the default.
  if (key < lowest_key) {
    key = fallback_key;
    echo(p, label.row, col, key);
  }
  show_label(p, label, false);
  return key;
}

void title_and_artist(Program& p) {
  auto& title = p.store.title;
  std::string typed = typed_field(p, {{5, 5, "PROGRAM TITLE"}}, 5, 25, field::Title.width,
                                  console::title_field_rules());
  // The title loses its leading blanks, while the artist below keeps them. An empty or all-blank
  // entry gives npos, which substr would throw on, so it becomes a blank title. The padded echo is
  // needed because the text moves left: "  JAWS" is redrawn as "JAWS" and the blanks cover its old
  // end.
  const auto first = typed.find_first_not_of(' ');
  typed = padded(first == std::string::npos ? "" : typed.substr(first), field::Title.width);
  echo(p, 5, 25, typed);
  show_label(p, {5, 5, "PROGRAM TITLE"}, false);
  title.set_title(typed);

  typed = padded(typed_field(p, {{7, 5, "ARTIST NAME"}}, 7, 19, field::Artist.width,
                             console::artist_field_rules()),
                 field::Artist.width);
  echo(p, 7, 19, typed);
  show_label(p, {7, 5, "ARTIST NAME"}, false);
  title.set_artist(typed);
}

void year(Program& p) {
  std::string typed = typed_field(p, {{7, 53, "PROGRAM DATE"}}, 7, 69, field::Year.width,
                                  console::year_field_rules());
  // An empty entry, "0" and "00" are all stored as "00". Only then does the screen differ from
  // what was typed, so only then is it redrawn.
  if (only_zeros(typed)) {
    typed = "00";
    echo(p, 7, 69, typed);
  }
  show_label(p, {7, 53, "PROGRAM DATE"}, false);
  p.store.title.set_year(typed);
}

// The purchase record goes to its file here, under the title's number, while the title record
// waits for extended_question at the end of the form.
void purchase_details(Program& p) {
  console::open_window(p, catalogue::PurchaseOverForm);
  purchase_window(p);
  console::restore_window(p, catalogue::PurchaseOverForm);
  p.store.write_purchase(p.shell.TitleNumber);
}

void running_time_and_counter(Program& p) {
  const Label running{17, 6, "RUNNING TIME"};
  std::string typed = typed_field(p, {running}, 18, 9, field::RunningTime.width,
                                  console::running_time_field_rules());
  // Nothing or only zeros is stored as "000". Other entries are filled with blanks on the right,
  // not with zeros on the left, so "90" stays "90" followed by blanks.
  if (only_zeros(typed)) typed = "000";
  echo(p, 18, 9, typed);
  show_label(p, running, false);
  typed = padded(typed, field::RunningTime.width);
  echo(p, 18, 9, typed);
  p.store.title.set_running_time(typed);

  const Label counter{17, 24, "COUNTER/"}, index{18, 24, "INDEX NO."};
  typed = typed_field(p, {counter, index}, 18, 35, field::CounterIndex.width,
                      console::counter_index_field_rules());
  // Only an empty entry becomes "0000". Typed zeros stay as they are, unlike in the running time,
  // so "0" is stored as "0" and blanks.
  typed = padded(typed.empty() ? "0000" : typed, field::CounterIndex.width);
  echo(p, 18, 35, typed);
  show_label(p, counter, false);
  show_label(p, index, false);
  p.store.title.set_counter_index(typed);
}

// Does not go through code_field, because the prompt covers three rows and there is no code table
// with a default.
void noise_reduction(Program& p) {
  console::CodeKeyOptions options;
  options.confirm = true;
  options.erased = '_';
  options.ask = [&] {
    show_label(p, {17, 64, "NOISE"}, true);
    show_label(p, {18, 64, "REDUCTION/"}, true);
    show_label(p, {19, 64, "EXPANSION"}, true);
    p.screen.set_colour(15, 0);
  };
  // Every key other than "Y" turns into "N", so no separate check for a wrong key follows.
  options.shown_as = [](const Key& key) { return Key(key == "Y" ? "Y" : "N"); };
  p.store.title.set_noise_reduction(console::code_key_field(p, 19, 75, options));
  show_label(p, {17, 64, "NOISE:"}, false);
  show_label(p, {18, 64, "REDUCTION/"}, false);
  show_label(p, {19, 64, "EXPANSION"}, false);
}

void rating(Program& p) {
  const Label label{20, 10, "PROGRAM RATING"};
  std::string typed = typed_field(p, {label}, 20, 27, 5, console::rating_field_rules());
  // Nothing typed is "NR" too.
  const std::string code = padded(catalogue::rating_code(typed), field::Rating.width);
  // The name is centred on column 29, the middle of the five cells from 27 to 31: two letters
  // start at 29 - 1 = 28, five at 29 - 2 = 27. The cells are blanked first, since the name may be
  // shorter than the typed text.
  const std::string name = catalogue::rating_name(code);
  echo(p, 20, 27, "     ");
  echo(p, 20, 29 - static_cast<int>(name.size()) / 2, name);
  show_label(p, label, false);
  p.store.title.set_rating(code);
}

// The label is not redrawn without blinking: extended_question comes next and clears the whole
// screen.
void short_description(Program& p) {
  const std::string typed =
      padded(typed_field(p, {{22, 6, "PROGRAM DESCRIPTION  (Short)"}}, 23, 3,
                         field::ShortDescription.width, console::short_description_field_rules()),
             field::ShortDescription.width);
  echo(p, 23, 3, typed);
  p.store.title.set_short_description(typed);
}

// No slot is free among the thousand: said on the screen the menu cleared, nothing written.
void all_titles_filled(Program& p) {
  p.screen.print_at(1, 1, "ALL TITLES FILLED");
  p.screen.print_at(3, 1, p.shell.HitAnyKey + "to continue");
  console::wait_key(p);
}

}  // namespace

// Fills p.store.title field by field in the order of the form. Only the purchase record is written
// on the way; the title itself is written by extended_question.
void new_title(Program& p) {
  p.keyboard.disable(key::KeyStrip);
  const int slot = store::find_free_title_slot(p.store);
  // LastTitleRecord is the answer for "no free slot", so that record is not used for a title.
  if (slot == store::LastTitleRecord) {
    all_titles_filled(p);
    return;
  }
  // Must be set before the fields are walked: write_purchase and write_title both take their
  // record number from here.
  p.shell.TitleNumber = slot;
  p.screen.set_colour(10, 6);
  p.screen.clear();
  console::show_screen(p, catalogue::NewTitleForm);
  echo(p, 3, 10, " " + std::to_string(slot) + " ");
  // Marks the record in memory only. The file shows the slot as used once extended_question has
  // written the title.
  p.store.title.set_status(store::InUseMarker);
  echo(p, 20, 27, "      ");

  auto& title = p.store.title;
  title_and_artist(p);
  year(p);
  title.set_medium(code_field(p, {9, 6, "PROGRAM MEDIUM"}, 22, ' ', 'A', catalogue::Medium, false));
  title.set_classification(code_field(p, {9, 42, "PROGRAM CLASSIFICATION"}, 66, '_', 'A',
                                      catalogue::Classification, false));
  purchase_details(p);
  // The lowest key kept here is "B", so an "A" is replaced by the table's default as well.
  title.set_chroma(code_field(p, {15, 6, "CHROMA"}, 15, ' ', 'B', catalogue::Chroma, false));
  running_time_and_counter(p);
  title.set_sound(code_field(p, {17, 42, "SOUND"}, 49, '_', 'A', catalogue::Sound, true));
  noise_reduction(p);
  rating(p);
  short_description(p);
  // Has to come last, because it writes the title record: a field set after it would not reach the
  // file.
  extended_question(p);
}

}  // namespace entry
