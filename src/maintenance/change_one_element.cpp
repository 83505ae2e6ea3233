// Option 7: one field of one title, chosen by a letter, typed or picked anew.
#include <optional>
#include <string>

#include "console/console.h"
#include "entry/entry.h"
#include "ledger/commands.h"
#include "maintenance/maintenance.h"

namespace maintenance {
namespace {

namespace keys = platform::keys;
using store::TitleRecord;

constexpr console::ScreenId LetterMenuScreen = 9;
constexpr console::ScreenId ReelFrameScreen = 10;
constexpr console::ScreenId ClassificationListScreen = 21;

const std::string Current = "Current ";
const std::string EnterNew = "Enter New ";

// The number typed, or 0 when it names no title in use (the refusal has been shown).
int choose_title(Program& p) {
  p.screen.set_colour(15, 1);
  console::show_screen(p, ReelFrameScreen);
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
  console::show_screen(p, LetterMenuScreen);
  console::wait_key(p);
  const platform::Key& key = p.input.LastKey;
  char letter = key.size() == 1 ? key[0] : '\0';
  if (letter >= 'a' && letter <= 'z') letter = static_cast<char>(letter - 'a' + 'A');
  if (letter < 'A' || letter > 'M') {
    console::beep(p);
    return std::nullopt;
  }
  return letter;
}

// One field of the title buffer, set from a text cut and padded to its width.
using FieldSetter = void (TitleRecord::*)(std::string_view);

void store_field(Program& p, FieldSetter set, std::string_view value) {
  (p.store.title.*set)(value);
  p.store.write_title(p.shell.TitleNumber);
}

// Runs the typed field at (11, column) inside an entry box of `width`; the text is left in
// FieldText.
void typed_entry(Program& p, int width, int column, int length, char letter) {
  p.input.InputSpec[1] = 11;
  p.input.InputSpec[2] = static_cast<std::int16_t>(column);
  p.input.InputSpec[3] = static_cast<std::int16_t>(length);
  draw_entry_box(p, width);
  console::field_editor(p, console::change_field_rules(letter));
}

// A typed field stored as typed (an empty entry blanks it).
void change_typed(Program& p, int width, int column, int length, char letter, FieldSetter set) {
  typed_entry(p, width, column, length, letter);
  store_field(p, set, p.input.FieldText);
}

// One key for a one-letter code: the key upper-cased, or nothing when Enter or Escape keeps the
// stored value. Keys that are no character of a code (cursor, function and control keys) beep
// and the field goes on waiting.
std::optional<char> one_key_entry(Program& p, int width, int marker_column,
                                  std::string_view marker) {
  draw_entry_box(p, width);
  p.screen.print_at(11, marker_column, marker);
  for (;;) {
    console::wait_key(p);
    const platform::Key& key = p.input.LastKey;
    if (key == keys::Enter || key == keys::Escape) return std::nullopt;
    if (key.size() != 1 || static_cast<unsigned char>(key[0]) < ' ' || key[0] == '\x7F') {
      console::beep(p);
      continue;
    }
    char code = key[0];
    if (code >= 'a' && code <= 'z') code = static_cast<char>(code - 'a' + 'A');
    p.screen.print_at(11, 41, std::string(1, code));
    return code;
  }
}

void change_title(Program& p) {
  const TitleRecord& t = p.store.title;
  p.screen.print_at(4, 22, Current + "Program title is ");
  p.screen.print_at(6, 20, t.title());
  p.screen.print_at(8, 21, EnterNew + "Program title...");
  typed_entry(p, 44, 21, 40, 'A');
  // Titles never start with a blank: the listings sort and search from the first letter.
  const std::string& typed = p.input.FieldText;
  const auto first = typed.find_first_not_of(' ');
  if (first == std::string::npos) return;  // nothing typed keeps the title
  const TitleRecord before = p.store.title;
  store_field(p, &TitleRecord::set_title, std::string_view(typed).substr(first));
  ledger::title_renamed(p.store.directory(), p.shell.TitleNumber, before, p.store.title);
}

void change_artist(Program& p) {
  const TitleRecord& t = p.store.title;
  p.screen.print_at(5, 22, Current + "Artist Name is...");
  p.screen.print_at(6, 24, t.artist());
  p.screen.print_at(8, 25, EnterNew + "Artist Name...");
  change_typed(p, 32, 28, 28, 'B', &TitleRecord::set_artist);
}

void change_running_time(Program& p) {
  const TitleRecord& t = p.store.title;
  p.screen.print_at(5, 20, Current + "Running Time is " + t.running_time() + " min.");
  p.screen.print_at(8, 20, EnterNew + "Running Time...");
  change_typed(p, 5, 40, 3, 'E', &TitleRecord::set_running_time);
}

void change_counter_index(Program& p) {
  const TitleRecord& t = p.store.title;
  p.screen.print_at(5, 20, Current + "Counter\\Index Number is " + t.counter_index());
  p.screen.print_at(8, 20, EnterNew + "Counter\\Index Number...");
  change_typed(p, 6, 39, 4, 'F', &TitleRecord::set_counter_index);
}

void change_year(Program& p) {
  const TitleRecord& t = p.store.title;
  p.screen.clear();
  console::show_screen(p, ReelFrameScreen);
  p.screen.print_at(5, 25, Current + "Program Date is 19" + t.year());
  p.screen.print_at(8, 25, EnterNew + "Program Date...");
  change_typed(p, 4, 40, 2, 'G', &TitleRecord::set_year);
}

void change_rating(Program& p) {
  const TitleRecord& t = p.store.title;
  p.screen.print_at(5, 20, Current + "Rating is " + entry::rating_name(t.rating()));
  p.screen.print_at(8, 20, EnterNew + "Rating...");
  entry::rating_list(p);
  typed_entry(p, 7, 38, 5, 'K');
  store_field(p, &TitleRecord::set_rating, entry::rating_code(p.input.FieldText));
}

void change_short_description(Program& p) {
  const TitleRecord& t = p.store.title;
  p.screen.print_at(4, 22, Current + "Program Short Description is");
  const std::string shown = trimmed(t.short_description());
  const int column = centred_column(40, static_cast<int>(shown.size()));
  p.screen.print_at(6, column, shown);
  p.screen.print_at(7, column, std::string(shown.size(), '\xDF'));
  p.screen.print_at(9, 18, EnterNew + "Program Short Description...");
  change_typed(p, 78, 4, 76, 'L', &TitleRecord::set_short_description);
}

// The one-key fields: lines, then the key.
void change_code(Program& p, int width, int marker_column, std::string_view marker,
                 FieldSetter set) {
  const auto code = one_key_entry(p, width, marker_column, marker);
  if (code) store_field(p, set, std::string(1, *code));
}

void change_medium(Program& p) {
  const TitleRecord& t = p.store.title;
  p.screen.print_at(4, 20, Current + "Program Medium is ");
  p.screen.print_at(6, 24, entry::medium_name(t.medium()));
  p.screen.print_at(8, 20, EnterNew + "Program Medium code...");
  entry::medium_list(p);
  change_code(p, 4, 40, "__", &TitleRecord::set_medium);
}

void change_chroma(Program& p) {
  const TitleRecord& t = p.store.title;
  p.screen.print_at(5, 20, Current + "Chroma is " + entry::chroma_name(t.chroma()));
  p.screen.print_at(8, 20, EnterNew + "Chroma...");
  p.screen.print_at(15, 26, "B - B & W");
  p.screen.print_at(16, 26, "C - Color");
  change_code(p, 5, 41, "_", &TitleRecord::set_chroma);
}

void change_classification(Program& p) {
  const TitleRecord& t = p.store.title;
  p.screen.print_at(
      5, 20, Current + "Classification is " + entry::classification_name(t.classification()));
  p.screen.print_at(8, 20, EnterNew + "Classification code...");
  console::show_screen(p, ClassificationListScreen);
  change_code(p, 4, 40, "__", &TitleRecord::set_classification);
}

void change_sound(Program& p) {
  const TitleRecord& t = p.store.title;
  p.screen.print_at(5, 20, Current + "Sound is " + entry::sound_name(t.sound()));
  p.screen.print_at(8, 20, EnterNew + "Sound code...");
  p.screen.print_at(10, 22, "M - Mono");
  p.screen.print_at(11, 22, "H - Hi-Fi Mono");
  p.screen.print_at(12, 22, "S - Hi-Fi Stereo");
  p.screen.print_at(13, 22, "R - Surround Sound");
  change_code(p, 5, 41, "_", &TitleRecord::set_sound);
}

void change_noise_reduction(Program& p) {
  const TitleRecord& t = p.store.title;
  p.screen.print_at(5, 20, "Noise Reduction/Expansion is...");
  p.screen.print_at(6, 50,
                    t.noise_reduction() + entry::noise_reduction_change(t.noise_reduction()));
  p.screen.print_at(8, 20, "Enter Noise reduction (Y/N)...");
  change_code(p, 5, 41, "_", &TitleRecord::set_noise_reduction);
}

void change_field(Program& p, char letter) {
  p.screen.set_colour(15, 1);
  switch (letter) {
    case 'A':
      return change_title(p);
    case 'B':
      return change_artist(p);
    case 'C':
      return change_medium(p);
    case 'D':
      return change_chroma(p);
    case 'E':
      return change_running_time(p);
    case 'F':
      return change_counter_index(p);
    case 'G':
      return change_year(p);
    case 'H':
      return change_classification(p);
    case 'I':
      return change_sound(p);
    case 'J':
      return change_noise_reduction(p);
    case 'K':
      return change_rating(p);
    case 'L':
      return change_short_description(p);
    default:
      return change_extended_description(p);
  }
}

}  // namespace

void change_one_element(Program& p) {
  const int n = choose_title(p);
  if (n == 0) return;
  p.shell.TitleNumber = n;
  const auto letter = choose_letter(p);
  if (!letter) return;
  console::show_screen(p, ReelFrameScreen);
  change_field(p, *letter);
  p.input.FieldText.clear();
}

}  // namespace maintenance
