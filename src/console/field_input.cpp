// The field editor family: the template, its echo and erase, the field loop and its readers.
#include <algorithm>
#include <string>

#include "console/console.h"

namespace console {
namespace {

using platform::Key;
namespace keys = platform::keys;

// Prints text that starts `offset` cells into the field, only the part inside the field: a
// two-character key at the last position must not spill over the form's frame.
void print_in_field(Program& p, const InputSpec& field, int offset, std::string_view text) {
  const long first = std::max(0, -offset);
  const long last =
      std::min(static_cast<long>(text.size()), static_cast<long>(field.length - offset));
  if (first >= last) return;
  p.screen.print_at(field.row, field.col + offset + static_cast<int>(first),
                    text.substr(first, last - first));
}

// Only a typed letter changes: the scan code of a two-character key may look like one.
Key upper_cased(Key key) {
  if (key.size() == 1 && key[0] >= 'a' && key[0] <= 'z') key[0] = static_cast<char>(key[0] - 32);
  return key;
}

bool takes(const FieldRules& rules, const std::string& text, const Key& key) {
  if (key.size() != 1) return false;
  if (rules.taken.empty()) return true;
  if (key[0] == rules.taken_once && text.find(key[0]) != std::string::npos) return false;
  return rules.taken.find(key[0]) != std::string_view::npos;
}

bool ends_at_last_character(FieldEnd end) {
  return end == FieldEnd::AtLastCharacter || end == FieldEnd::AtLastThenWaitForEnter;
}

enum class Cycle { Next, Ended };

// Reads keys until one is used: a character is taken, the field ends, or (form B) a Backspace.
Cycle take_one_key(Program& p, const InputSpec& field, const FieldRules& rules) {
  auto& in = p.input;
  const int length = field.length;
  for (;;) {
    wait_key(p);
    if (rules.beep_every_key_above > 0 && in.FieldPos > rules.beep_every_key_above) beep(p);
    if (in.LastKey == keys::Enter) return Cycle::Ended;
    if (in.LastKey == keys::Backspace) {
      if (in.FieldPos < 2 && rules.beep_on_empty_backspace) beep(p);
      erase_last_char(p, field, rules.erase);
      if (rules.erase == EraseForm::A) continue;
      return Cycle::Next;
    }
    // A two-character key would put a NUL byte into the record, and a control character
    // (Escape, Tab, Ctrl and a letter, DEL) would be stored as a glyph nobody typed.
    if (rules.taken.empty() && !is_character(in.LastKey)) {
      beep(p);
      continue;
    }
    const bool taken = takes(rules, in.FieldText, in.LastKey);
    if (in.FieldPos > length && (taken || rules.end != FieldEnd::OnTakenKeyAfterLast)) {
      if (rules.end == FieldEnd::FullFieldWait) full_field_wait(p);
      return Cycle::Ended;
    }
    if (!taken) {
      // A cursor or function key is no typing mistake: it never ends the field.
      if (rules.refused == RefusedKey::Ends && in.LastKey.size() == 1) return Cycle::Ended;
      if (rules.refused != RefusedKey::Ignore) beep(p);
      continue;
    }
    if (rules.letter_case == FieldCase::Upper) in.LastKey = upper_cased(in.LastKey);
    if (rules.echo == FieldEcho::Key) {
      append_key(p, field);
    } else {
      in.FieldText += in.LastKey;
      print_in_field(p, field, 0, in.FieldText);
    }
    for (const auto& warning : rules.warnings)
      if (warning.position == in.FieldPos)
        for (int n = 0; n < warning.beeps; ++n) beep(p);
    if (in.FieldPos >= length && ends_at_last_character(rules.end)) {
      if (rules.end == FieldEnd::AtLastThenWaitForEnter) wait_for_enter(p);
      return Cycle::Ended;
    }
    return Cycle::Next;
  }
}

}  // namespace

bool is_character(const Key& key) {
  return key.size() == 1 && static_cast<unsigned char>(key[0]) >= ' ' && key[0] != '\x7F';
}

void draw_field_template(Program& p, const InputSpec& field) {
  p.screen.print_at(field.row, field.col, std::string(std::max(field.length, 0), '_'));
  // No scrolling on the last row: that would move the whole form.
  p.screen.locate(std::min(p.screen.cursor_row() + 1, platform::TextScreen::Rows), 1);
}

void erase_last_char(Program& p, const InputSpec& field, EraseForm form) {
  auto& in = p.input;
  if (form == EraseForm::A) {
    in.FieldPos = std::max(in.FieldPos - 1, 1);
    in.FieldText.resize(std::min<std::size_t>(in.FieldText.size(), in.FieldPos - 1));
  } else {
    in.FieldPos = std::max(in.FieldPos - 2, 0);
    in.FieldText.resize(std::min<std::size_t>(in.FieldText.size(), in.FieldPos));
  }
  draw_field_template(p, field);
  p.screen.locate(field.row, field.col);
  print_in_field(p, field, 0, in.FieldText);
}

void append_key(Program& p, const InputSpec& field) {
  auto& in = p.input;
  in.FieldText += in.LastKey;
  print_in_field(p, field, in.FieldPos - 1, in.LastKey);
}

void full_field_wait(Program& p) {
  beep(p);
  wait_for_enter(p);
}

void wait_for_enter(Program& p) {
  for (;;) {
    wait_key(p);
    if (p.input.LastKey == keys::Enter) return;
    beep(p);
  }
}

void read_digit_or_enter(Program& p) {
  for (;;) {
    wait_key(p);
    const Key& key = p.input.LastKey;
    if (key == keys::Enter) {
      p.input.MenuChoice = 0;
      return;
    }
    if (key.size() == 1 && key[0] >= '0' && key[0] <= '9') {
      p.input.MenuChoice = key[0] - '0';
      return;
    }
    beep(p);
  }
}

void read_menu_digit(Program& p) {
  for (;;) {
    platform::Key key = p.keyboard.wait_key();
    // A string comparison: every two-character key sorts below "0".
    if (key < "0" || key > "9") {
      beep(p);
      continue;
    }
    p.input.MenuChoice = key[0] - '0';
    return;
  }
}

void field_editor(Program& p, const InputSpec& field, const FieldRules& rules) {
  p.input.FieldText.clear();
  p.input.FieldPos = 0;
  draw_field_template(p, field);
  do {
    ++p.input.FieldPos;
  } while (take_one_key(p, field, rules) == Cycle::Next);
}

platform::Key code_key_field(Program& p, int row, int col, const CodeKeyOptions& options) {
  for (;;) {
    if (options.ask) options.ask();
    p.screen.print_at(row, col, "_");
    wait_key(p);
    Key key = upper_cased(p.input.LastKey);
    if (options.shown_as) key = options.shown_as(key);
    // One cell: what is stored of a two-character key is its first character.
    p.screen.print_at(row, col, std::string_view(key).substr(0, 1));
    if (!options.confirm) return key;
    wait_key(p);
    if (p.input.LastKey != keys::Enter) beep(p);
    if (p.input.LastKey != keys::Backspace) return key;
    p.screen.print_at(row, col, std::string(1, options.erased));
  }
}

}  // namespace console
