// A date "__ / __ / __" taken part by part: month, day and year, two digits each.
#include <optional>
#include <string>

#include "console/console.h"

namespace console {
namespace {

using platform::Key;
namespace keys = platform::keys;

// Blinking is the Steady color plus 16, and marks digits still to be typed.
constexpr int Steady = 15;
constexpr int Blinking = 31;

bool is_digit(const Key& key) {
  return key.size() == 1 && key[0] >= '0' && key[0] <= '9';
}

void print_at(Program& p, int row, int col, std::string_view text, int foreground) {
  p.screen.set_foreground(foreground);
  p.screen.print_at(row, col, text);
}

// Two digits typed: the keys that belong to this part; any other starts the next part.
bool closes_full_part(const Key& key) {
  return key == keys::Enter || key == keys::Backspace || key == " " || key == keys::Tab;
}

// One part at (row, col); returns a key typed past its two digits, which belongs to the next
// part.
std::optional<Key> take_part(Program& p, int row, int col, std::optional<Key> held) {
  auto& in = p.input;
  for (;;) {
    // FieldPos is the position of the digit awaited, from 1; at 3 both digits are in and the next
    // key decides how the part ends.
    ++in.FieldPos;
    // A key carried over counts as just typed: a digit becomes this part's first, anything else is
    // handled or refused below.
    if (held) {
      in.LastKey = *held;
      held.reset();
    } else {
      wait_key(p);
      if (in.FieldPos == 3 && !closes_full_part(in.LastKey)) return in.LastKey;
    }
    for (;;) {
      const Key& key = in.LastKey;
      if (key == keys::Enter || (in.FieldPos == 3 && (key == " " || key == keys::Tab)))
        return std::nullopt;
      if (key == keys::Backspace) {
        // With "12" typed FieldPos is 3; Backspace makes it 2 and cuts the text to "1", so the
        // next digit lands in the second cell.
        in.FieldPos = std::max(in.FieldPos - 1, 1);
        in.FieldText.resize(std::min<std::size_t>(in.FieldText.size(), in.FieldPos - 1));
        print_at(p, row, col, "__", Blinking);
        print_at(p, row, col, in.FieldText, Steady);
      } else if (is_digit(key)) {
        in.FieldText += key;
        print_at(p, row, col + in.FieldPos - 1, key, Steady);
        break;
      } else {
        beep(p);
      }
      wait_key(p);
      if (in.FieldPos == 3 && !closes_full_part(in.LastKey)) return in.LastKey;
    }
  }
}

// Pads a part left early: "5" gives "05", while "0" or nothing gives "00".
std::string two_digits(const std::string& typed) {
  if (typed.size() == 2) return typed;
  if (typed.size() == 1 && typed != "0") return "0" + typed;
  return "00";
}

}  // namespace

std::string date_field(Program& p, DateLayout layout) {
  auto& in = p.input;
  int row = 15, col = 26;
  if (layout == DateLayout::Standard) {
    // From a base of 0, two calls in a row use rows 14 and 17, so the base has to be set before a
    // series of dates.
    in.DateRowBase += 3;
    row = in.DateRowBase + 11;
    col = 45;
  }
  in.DateResult.clear();
  in.LastKey.clear();
  std::optional<Key> held;
  // Offsets of the parts: two digits and a three-character separator make five columns. Typing
  // 122598 straight through gives "122598", the 2 and the 9 being handed on through held.
  for (int part : {0, 5, 10}) {
    in.FieldText.clear();
    in.FieldPos = 0;
    held = take_part(p, row, col + part, held);
    const std::string digits = two_digits(in.FieldText);
    print_at(p, row, col + part, digits, Steady);
    in.DateResult += digits;
    in.FieldText.clear();
    in.FieldPos = 0;
    in.LastKey.clear();
    if (part < 10) {
      // Only the next part's blanks are drawn here; the first part's are not.
      print_at(p, row, col + part + 5, "__", Blinking);
      p.screen.set_foreground(Steady);
    }
  }
  return in.DateResult;
}

}  // namespace console
