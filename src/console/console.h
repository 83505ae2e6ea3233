#pragma once
// The console toolkit: stored screen pictures and their windows, the key strip, keyboard and
// field input, prompted input, beeps and pauses.
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "catalogue/catalogue.h"
#include "program.h"

namespace console {

// ---- Pictures and windows ----

// A stored screen by its number, one of catalogue::ScreenId (tests also name others).
using ScreenId = int;

// Character codes 252 to 255 in a rectangle draw a frame of border style 0 to 3.
enum class Border : std::uint8_t {
  Single = 252,
  Double = 253,
  DoubleHorizontal = 254,
  DoubleVertical = 255
};

struct Rectangle {
  int row, col, height, width;
  std::uint8_t ch;  // 0-251 fill, 252-255 frame
  std::uint8_t attr;
};

struct Run {
  int row, col;
  std::vector<platform::Cell> cells;
};

// Rectangles are drawn in order, then the runs in order over them; the first rectangle is the
// area a window saves. `flat`, once made by flatten(), holds the cells all that leaves, so
// that drawing the picture is a copy however many rectangles overlap in it.
struct ScreenImage {
  std::vector<Rectangle> rectangles;
  std::vector<Run> runs;
  std::vector<Run> flat;
};

using PictureEntry = std::variant<Rectangle, Run>;
ScreenImage picture(std::initializer_list<PictureEntry> entries);
Rectangle fill(int row, int col, int height, int width, std::uint8_t ch, std::uint8_t attr);
Rectangle frame(int row, int col, int height, int width, Border style, std::uint8_t attr);
// A run of code page 437 text in one attribute.
Run text(int row, int col, std::string_view cp437, std::uint8_t attr);
// A run of one character repeated.
Run repeat(int row, int col, std::uint8_t ch, int count, std::uint8_t attr);
// Makes `flat` for a picture that is drawn again and again.
void flatten(ScreenImage& image);

// The stored picture of that id; a picture not built in is empty.
const ScreenImage& screen_image(ScreenId id);
// Draws a picture into a screen (no cursor or colour change).
void draw_picture(platform::TextScreen& screen, const ScreenImage& image);

void show_screen(Program& p, ScreenId id);
// One window at a time, since all share the one save area: while a window other than the key
// strip is open, the keyboard holds the traps that open a window or redraw the screen, except
// `live_traps` (a window's own keys), until the window is restored.
void open_window(Program& p, ScreenId id);
void open_window(Program& p, ScreenId id, std::initializer_list<int> live_traps);
void restore_window(Program& p, ScreenId id);

// The F2 key strip is a window too: operations that open their own window or redraw the
// screen take it off first and put it back afterwards.
void suspend_key_strip(Program& p);
void resume_key_strip(Program& p);
// Whether rows 22 to 25 show the strip right now.
bool key_strip_on_screen(const Program& p);

// ---- Sound and pauses ----

void beep(Program& p);
// The program's busy counts, as fixed pauses.
enum class Pause { Count85000, Count12222, Count2222 };
void pause(Program& p, Pause length);

// ---- Keyboard and field input ----

// Reads one key into LastKey (enabled function keys run their handlers meanwhile).
void wait_key(Program& p);

// Whether a key is one printable character: no two-character key, no control character
// (Escape, Tab, Ctrl and a letter) and no DEL, none of which a text or a code may hold.
bool is_character(const platform::Key& key);

// Where a field lies on the screen: its row, its first column and its length.
struct InputSpec {
  int row = 0, col = 0, length = 0;
};

// The field template: `length` underscores at (row, col), the cursor then at the start of the
// next line.
void draw_field_template(Program& p, const InputSpec& field);
// Form A leaves FieldPos at the new length + 1 (loops that do not count up after a Backspace),
// form B at the new length (loops that count up at the top of every cycle).
enum class EraseForm { A, B };
// Takes the last character off FieldText, redraws the template and reprints the rest.
void erase_last_char(Program& p, const InputSpec& field, EraseForm form);
// Appends LastKey to FieldText and echoes it at the field's column + FieldPos - 1.
void append_key(Program& p, const InputSpec& field);
// Beeps, then beeps at every key until Enter.
void full_field_wait(Program& p);
// Beeps at every key until Enter.
void wait_for_enter(Program& p);
// MenuChoice = the digit typed; Enter gives 0; any other key beeps. No echo.
void read_digit_or_enter(Program& p);
// MenuChoice = the digit typed; any other key beeps. No echo, and LastKey is left as it was.
void read_menu_digit(Program& p);

// Standard: each call moves DateRowBase three rows down and takes the date on row base + 11 from
// column 45. Window: row 15 from column 26.
enum class DateLayout { Standard, Window };
// Takes month, day and year (two digits each) into DateResult and returns it.
std::string date_field(Program& p, DateLayout layout);

// The free-text field family: one loop, configured per field.
enum class FieldCase { AsTyped, Upper };
// Ends: a one-character key the field does not take ends it and is dropped; a two-character
// key beeps.
enum class RefusedKey { Beep, Ignore, Ends };
enum class FieldEcho {
  Key,        // append_key: the key alone at its position
  WholeText,  // FieldText reprinted from the field's first column
};
// What happens when the field's last character has been typed.
enum class FieldEnd {
  AtLastCharacter,         // the field ends at once
  OnKeyAfterLast,          // the next key ends it and is dropped
  OnTakenKeyAfterLast,     // the next key the field takes ends it and is dropped
  FullFieldWait,           // the next key is refused with full_field_wait, which ends it
  AtLastThenWaitForEnter,  // the field ends at once, then wait_for_enter
};
// `beeps` beeps when the character at position `position` has been typed.
struct WarningBeep {
  int position;
  int beeps;
};
struct FieldRules {
  FieldCase letter_case = FieldCase::AsTyped;
  // The one-character keys the field takes; empty: every printable character (a free-text
  // field, which beeps at a control character or a two-character key and does not store it).
  std::string_view taken{};
  char taken_once = 0;  // a key of `taken` the field takes at most once (the cost's point)
  RefusedKey refused = RefusedKey::Ignore;
  // A: Backspace is answered without counting up, and on an empty field does nothing.
  // B: every Backspace counts up; on an empty field it clears the field and redraws the template.
  EraseForm erase = EraseForm::B;
  bool beep_on_empty_backspace = false;
  int beep_every_key_above = 0;  // beep at every key once FieldPos is above this; 0: never
  std::vector<WarningBeep> warnings{};
  FieldEnd end = FieldEnd::AtLastCharacter;
  FieldEcho echo = FieldEcho::Key;
};
// Runs one field at `field`: empties FieldText, sets FieldPos to 0,
// draws the template and takes keys until the field ends. The text typed is left in FieldText;
// padding, cutting and the labels are the form's.
void field_editor(Program& p, const InputSpec& field, const FieldRules& rules);

// The settings of every field of the family.
FieldRules title_field_rules();
FieldRules artist_field_rules();
FieldRules year_field_rules();
FieldRules running_time_field_rules();
FieldRules counter_index_field_rules();
FieldRules rating_field_rules();
FieldRules short_description_field_rules();
FieldRules vertical_line_field_rules();
FieldRules horizontal_line_field_rules();
FieldRules cost_field_rules();
// A new line of the vertical description typed in the change path (echoed key by key), and a
// stored line being replaced (the whole text reprinted).
FieldRules added_description_line_rules();
FieldRules changed_description_line_rules();

// One-key code fields.
struct CodeKeyOptions {
  bool confirm = false;  // a second key confirms; Backspace erases and asks again
  char erased = ' ';     // what Backspace leaves at the input position
  // Called before every ask (the form shows its label and sets the colours of the key).
  std::function<void()> ask;
  // Turns the upper-cased key into the one shown and given (defaults, Y/N); none: as it is.
  std::function<platform::Key(const platform::Key&)> shown_as;
};
// Prints "_" at (row, col), reads a key and shows it upper-cased; returns it (as shown).
platform::Key code_key_field(Program& p, int row, int col, const CodeKeyOptions& options);

// Prompted line input of the platform, at the cursor: the prompt, then "? " with
// PromptMark::Question, then the typed line with Backspace editing (Escape clears it) until
// Enter; the cursor is shown meanwhile and afterwards rests at the start of the next row.
enum class PromptMark { Question, None };
// A whole number from -32768 to 32767; an empty line is 0. Anything else is refused with
// "Redo from start" on the next line and the prompt again on the line after it.
int input_number(Program& p, std::string_view prompt, PromptMark mark);
// Everything typed before Enter.
std::string input_line(Program& p, std::string_view prompt, PromptMark mark);
// One item: blanks around it dropped, a leading double quote takes the text up to the next one;
// a comma outside quotes is refused with "Redo from start". Enter alone gives "".
std::string input_item(Program& p, std::string_view prompt, PromptMark mark);

}  // namespace console
