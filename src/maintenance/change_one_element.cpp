// Option 7: one field of one title, chosen by a letter, typed or picked anew.
#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "catalogue/catalogue.h"
#include "console/console.h"
#include "entry/entry.h"
#include "ledger/commands.h"
#include "maintenance/maintenance.h"
#include "platform/cp437.h"

namespace maintenance {
namespace {

namespace keys = platform::keys;
using store::TitleRecord;

// The number typed, or 0 when it names no title in use (the refusal has been shown).
int choose_title(Program& p) {
  p.screen.set_colour(15, 1);
  console::show_screen(p, catalogue::ReelFrame);
  p.screen.locate(10, 22);
  const int n = console::input_number(p, "Enter Record Number ", console::PromptMark::None);
  if (n < 1 || n > store::LastTitleRecord - 1) {
    console::beep(p);
    p.screen.print_at(10, 30, "INVALID NUMBER!");
    console::pause(p, console::Pause::Count2222);
    return 0;
  }
  return read_title_in_use(p, n, 13) ? n : 0;
}

// The letter A to M typed at the letter menu, or nothing after a beep.
std::optional<char> choose_letter(Program& p) {
  p.input.FieldText.clear();
  p.input.LastKey.clear();
  p.input.FieldPos = 0;
  p.screen.set_colour(15, 1);
  p.screen.clear();
  console::show_screen(p, catalogue::LetterMenu);
  console::wait_key(p);
  const platform::Key& key = p.input.LastKey;
  char letter = key.size() == 1 ? key[0] : '\0';
  if (letter >= 'a' && letter <= 'z') letter = static_cast<char>(letter - 'a' + 'A');
  if (letter < 'A' || letter > catalogue::ExtendedDescriptionLetter) {
    console::beep(p);
    return std::nullopt;
  }
  return letter;
}

// One field of the title buffer, set from a text cut and padded to its width.
using FieldSetter = void (TitleRecord::*)(std::string_view);

void store_field(Program& p, FieldSetter set, std::string_view value) {
  const TitleRecord before = p.store.title;
  (p.store.title.*set)(value);
  p.store.write_title(p.shell.TitleNumber);
  // A new title text (letter A) takes the title's ledger rows with it, once it stands.
  p.store.commit();
  ledger::title_renamed(p.store.directory(), p.shell.TitleNumber, before, p.store.title);
}

struct Line {
  int row = 0, col = 0;
  std::string_view text{};
};

// Where the current value goes: after the "Current" line, on a line of its own, or centred
// on row 6 and underlined.
enum class ValueAt { After, Below, CentredUnderlined };

// The entry box of `box` and, at (11, column), a typed field of `length` or, after `marker`,
// one key for a code (length 0).
struct Entry {
  int box, column, length;
  std::string_view marker{};
};

std::optional<std::string> as_typed(const std::string& typed) {
  return typed;
}
void no_list(Program&) {}

// The form of one letter: the current value and the prompt over the reel frame, the list of
// codes, then the entry.
struct ChangeForm {
  char letter;
  bool fresh_frame = false;  // starts on a cleared screen and a new reel frame
  Line current{};
  std::string (*value)(const TitleRecord&);
  ValueAt value_at = ValueAt::After;
  Line value_line{};  // After: its text follows the value; Below: where the value goes
  Line enter{};
  void (*list)(Program&) = no_list;
  Entry entry{};
  console::FieldRules rules{};
  FieldSetter set;
  // What is stored for the typed text; nothing keeps the stored value.
  std::optional<std::string> (*stored)(const std::string& typed) = as_typed;
};

// Titles never start with a blank: the listings sort and search from the first letter.
std::optional<std::string> title_stored(const std::string& typed) {
  const auto first = typed.find_first_not_of(' ');
  if (first == std::string::npos) return std::nullopt;  // nothing typed keeps the title
  return typed.substr(first);
}

std::optional<std::string> rating_stored(const std::string& typed) {
  return catalogue::rating_code(typed);
}

void chroma_list(Program& p) {
  entry::code_list(p, catalogue::Chroma, 15, 26);
}
void sound_list(Program& p) {
  entry::code_list(p, catalogue::Sound, 10, 22);
}
void classification_list(Program& p) {
  console::show_screen(p, catalogue::ClassificationList);
}

using console::FieldCase;
using console::FieldEnd;
using console::RefusedKey;
namespace field = catalogue::field;

// One row a letter, A to L; M is the extended description.
const std::vector<ChangeForm>& change_forms() {
  using T = const TitleRecord&;
  static const std::vector<ChangeForm> forms{
      {.letter = field::Title.letter,
       .current = {4, 22, "Current Program title is "},
       .value = [](T t) { return t.title(); },
       .value_at = ValueAt::Below,
       .value_line = {6, 20, ""},
       .enter = {8, 21, "Enter New Program title..."},
       .entry = {44, 21, field::Title.width},
       .rules = {.letter_case = FieldCase::Upper, .warnings = {{39, 1}}},
       .set = &TitleRecord::set_title,
       .stored = title_stored},
      {.letter = field::Artist.letter,
       .current = {5, 22, "Current Artist Name is..."},
       .value = [](T t) { return t.artist(); },
       .value_at = ValueAt::Below,
       .value_line = {6, 24, ""},
       .enter = {8, 25, "Enter New Artist Name..."},
       .entry = {32, 28, field::Artist.width},
       .set = &TitleRecord::set_artist},
      {.letter = field::Medium.letter,
       .current = {4, 20, "Current Program Medium is "},
       .value = [](T t) { return catalogue::medium_name(t.medium()); },
       .value_at = ValueAt::Below,
       .value_line = {6, 24, ""},
       .enter = {8, 20, "Enter New Program Medium code..."},
       .list = entry::medium_list,
       .entry = {4, 40, 0, "__"},
       .set = &TitleRecord::set_medium},
      {.letter = field::Chroma.letter,
       .current = {5, 20, "Current Chroma is "},
       .value = [](T t) { return catalogue::chroma_name(t.chroma()); },
       .enter = {8, 20, "Enter New Chroma..."},
       .list = chroma_list,
       .entry = {5, 41, 0, "_"},
       .set = &TitleRecord::set_chroma},
      // A running time is minutes: the first key that is no digit ends it ("12x" is 12).
      {.letter = field::RunningTime.letter,
       .current = {5, 20, "Current Running Time is "},
       .value = [](T t) { return t.running_time(); },
       .value_line = {0, 0, " min."},
       .enter = {8, 20, "Enter New Running Time..."},
       .entry = {5, 40, field::RunningTime.width},
       .rules = {.taken = "0123456789",
                 .refused = RefusedKey::Ends,
                 .end = FieldEnd::OnKeyAfterLast},
       .set = &TitleRecord::set_running_time},
      {.letter = field::CounterIndex.letter,
       .current = {5, 20, "Current Counter\\Index Number is "},
       .value = [](T t) { return t.counter_index(); },
       .enter = {8, 20, "Enter New Counter\\Index Number..."},
       .entry = {6, 39, field::CounterIndex.width},
       .set = &TitleRecord::set_counter_index},
      {.letter = field::Year.letter,
       .fresh_frame = true,
       .current = {5, 25, "Current Program Date is "},
       .value = [](T t) { return "19" + t.year(); },
       .enter = {8, 25, "Enter New Program Date..."},
       .entry = {4, 40, field::Year.width},
       .rules = {.end = FieldEnd::OnKeyAfterLast},
       .set = &TitleRecord::set_year},
      {.letter = field::Classification.letter,
       .current = {5, 20, "Current Classification is "},
       .value = [](T t) { return catalogue::classification_name(t.classification()); },
       .enter = {8, 20, "Enter New Classification code..."},
       .list = classification_list,
       .entry = {4, 40, 0, "__"},
       .set = &TitleRecord::set_classification},
      {.letter = field::Sound.letter,
       .current = {5, 20, "Current Sound is "},
       .value = [](T t) { return catalogue::sound_name(t.sound()); },
       .enter = {8, 20, "Enter New Sound code..."},
       .list = sound_list,
       .entry = {5, 41, 0, "_"},
       .set = &TitleRecord::set_sound},
      {.letter = field::NoiseReduction.letter,
       .current = {5, 20, "Noise Reduction/Expansion is..."},
       .value =
           [](T t) {
             return t.noise_reduction() + catalogue::noise_reduction_change(t.noise_reduction());
           },
       .value_at = ValueAt::Below,
       .value_line = {6, 50, ""},
       .enter = {8, 20, "Enter Noise reduction (Y/N)..."},
       .entry = {5, 41, 0, "_"},
       .set = &TitleRecord::set_noise_reduction},
      // Typed as its name or its code, five characters at most; stored as its code.
      {.letter = field::Rating.letter,
       .current = {5, 20, "Current Rating is "},
       .value = [](T t) { return catalogue::rating_name(t.rating()); },
       .enter = {8, 20, "Enter New Rating..."},
       .list = entry::rating_list,
       .entry = {7, 38, 5},
       .rules = {.letter_case = FieldCase::Upper},
       .set = &TitleRecord::set_rating,
       .stored = rating_stored},
      {.letter = field::ShortDescription.letter,
       .current = {4, 22, "Current Program Short Description is"},
       .value = [](T t) { return std::string(platform::trim_right(t.short_description())); },
       .value_at = ValueAt::CentredUnderlined,
       .enter = {9, 18, "Enter New Program Short Description..."},
       .entry = {78, 4, field::ShortDescription.width},
       .rules = {.beep_on_empty_backspace = true, .warnings = {{75, 1}}},
       .set = &TitleRecord::set_short_description},
  };
  return forms;
}

void show_current(Program& p, const ChangeForm& form) {
  const Line& current = form.current;
  const std::string value = form.value(p.store.title);
  switch (form.value_at) {
    case ValueAt::After:
      p.screen.print_at(current.row, current.col,
                        std::string(current.text) + value + std::string(form.value_line.text));
      break;
    case ValueAt::Below:
      p.screen.print_at(current.row, current.col, current.text);
      p.screen.print_at(form.value_line.row, form.value_line.col, value);
      break;
    case ValueAt::CentredUnderlined: {
      p.screen.print_at(current.row, current.col, current.text);
      const int column = centred_column(40, static_cast<int>(value.size()));
      p.screen.print_at(6, column, value);
      p.screen.print_at(7, column, std::string(value.size(), '\xDF'));
      break;
    }
  }
}

// Runs the typed field at (11, column); the text is left in FieldText.
void typed_entry(Program& p, const Entry& entry, const console::FieldRules& rules) {
  draw_entry_box(p, entry.box);
  console::field_editor(p, {11, entry.column, entry.length}, rules);
}

// One key for a one-letter code: the key upper-cased, or nothing when Enter or Escape keeps the
// stored value. Keys that are no character of a code (cursor, function and control keys) beep
// and the field goes on waiting.
std::optional<char> one_key_entry(Program& p, const Entry& entry) {
  draw_entry_box(p, entry.box);
  p.screen.print_at(11, entry.column, entry.marker);
  for (;;) {
    console::wait_key(p);
    const platform::Key& key = p.input.LastKey;
    if (key == keys::Enter || key == keys::Escape) return std::nullopt;
    if (!console::is_character(key)) {
      console::beep(p);
      continue;
    }
    char code = key[0];
    if (code >= 'a' && code <= 'z') code = static_cast<char>(code - 'a' + 'A');
    p.screen.print_at(11, 41, std::string(1, code));
    return code;
  }
}

void change_field(Program& p, char letter) {
  p.screen.set_colour(15, 1);
  const auto& forms = change_forms();
  const auto form = std::find_if(forms.begin(), forms.end(),
                                 [&](const ChangeForm& f) { return f.letter == letter; });
  if (form == forms.end()) return change_extended_description(p);
  if (form->fresh_frame) {
    p.screen.clear();
    console::show_screen(p, catalogue::ReelFrame);
  }
  show_current(p, *form);
  p.screen.print_at(form->enter.row, form->enter.col, form->enter.text);
  form->list(p);
  if (form->entry.length == 0) {
    if (const auto code = one_key_entry(p, form->entry))
      store_field(p, form->set, std::string(1, *code));
    return;
  }
  typed_entry(p, form->entry, form->rules);
  if (const auto value = form->stored(p.input.FieldText)) store_field(p, form->set, *value);
}

}  // namespace

void change_one_element(Program& p) {
  const int n = choose_title(p);
  if (n == 0) return;
  p.shell.TitleNumber = n;
  const auto letter = choose_letter(p);
  if (!letter) return;
  console::show_screen(p, catalogue::ReelFrame);
  change_field(p, *letter);
  p.input.FieldText.clear();
}

}  // namespace maintenance
