/*
 * Plays through a tune's text once and collects timed notes, without touching any sound device.
 * The reader hides blanks and letter case; the parser takes one command letter at a time and lets
 * its handler read the arguments. Handlers either change the running state or append a note made
 * from the state at that moment, so a later tempo or articulation leaves earlier notes alone. The
 * final state is returned with the notes, and the caller passes it in again to carry it into the
 * next tune.
 */
#include "platform/music_macro.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace platform {
namespace {

constexpr int LowestOctave = 0;
constexpr int HighestOctave = 6;
constexpr int SlowestTempo = 32;
constexpr int FastestTempo = 255;
constexpr int ShortestLength = 64;
constexpr int HighestNoteNumber = 84;
// Every number the notation allows is far below this, so a longer run of digits stays out of
// range without overflowing.
constexpr int NumberCeiling = 100000;

// Semitones of A to G above C.
constexpr int LetterSemitone[] = {9, 11, 0, 2, 4, 5, 7};

bool has_sharp(char letter) {
  return letter != 'E' && letter != 'B';
}
bool has_flat(char letter) {
  return letter != 'C' && letter != 'F';
}

bool in_range(std::optional<int> value, int low, int high) {
  return value && *value >= low && *value <= high;
}

// The characters of a tune, upper-cased, with the blanks left out.
class Reader {
 public:
  explicit Reader(std::string_view text) : text_(text) {}

  // Also moves past blanks, so the other methods call it before they look at a character. Blanks
  // vanish even inside a number: "L1 6" reads as L16.
  bool at_end() {
    while (position_ < text_.size() && text_[position_] == ' ') ++position_;
    return position_ >= text_.size();
  }
  // The NUL returned at the end matches no command or mode, so a tune ending in a bare M changes
  // nothing.
  char next() { return at_end() ? '\0' : upper(text_[position_++]); }
  bool take(char wanted) {
    if (at_end() || upper(text_[position_]) != wanted) return false;
    ++position_;
    return true;
  }
  // Nothing when no digit follows, which keeps a missing number apart from a written 0.
  std::optional<int> number() {
    if (!digit_follows()) return std::nullopt;
    int value = 0;
    while (digit_follows()) value = std::min(value * 10 + (next() - '0'), NumberCeiling);
    return value;
  }
  int dots() {
    int count = 0;
    while (take('.')) ++count;
    return count;
  }

 private:
  static char upper(char ch) { return ch >= 'a' && ch <= 'z' ? static_cast<char>(ch - 32) : ch; }
  bool digit_follows() { return !at_end() && text_[position_] >= '0' && text_[position_] <= '9'; }

  std::string_view text_;
  std::size_t position_ = 0;
};

// Every dot multiplies the length by 3/2, as the released runtime does (so two dots give 9/4).
double note_seconds(int tempo, int length, int dots) {
  // A whole note is four quarters, 240 / tempo seconds: at tempo 120 a quarter note lasts 240 /
  // (120 * 4) = 0.5 s. Tempo and length must not be 0.
  double seconds = 240.0 / (tempo * length);
  // Stops once the limit is reached, so a long run of dots cannot grow the value without end.
  for (int i = 0; i < dots && seconds < LongestNoteSeconds; ++i) seconds *= 1.5;
  return std::min(seconds, LongestNoteSeconds);
}

// Splits the time without changing its total, so the beat stays the same: 0.5 s becomes 0.4375 s
// of sound and 0.0625 s of silence in Normal, 0.375 and 0.125 in Staccato.
Note articulated(double frequency, double seconds, Articulation articulation) {
  switch (articulation) {
    case Articulation::Legato:
      return {frequency, seconds, 0};
    case Articulation::Staccato:
      return {frequency, seconds * 3 / 4, seconds / 4};
    case Articulation::Normal:
      break;
  }
  return {frequency, seconds * 7 / 8, seconds / 8};
}

class Parser {
 public:
  Parser(std::string_view tune, MusicState state) : in_(tune), state_(state) {}

  ParsedTune run() {
    while (!in_.at_end()) command(in_.next());
    return {std::move(notes_), state_};
  }

 private:
  void command(char ch) {
    if (ch >= 'A' && ch <= 'G') return letter_note(ch);
    switch (ch) {
      case 'N':
        return numbered_note();
      case 'P':
        return rest();
      case 'O':
        return set(state_.octave, in_.number(), LowestOctave, HighestOctave);
      case 'T':
        return set(state_.tempo, in_.number(), SlowestTempo, FastestTempo);
      case 'L':
        return set(state_.length, in_.number(), 1, ShortestLength);
      case '<':
        state_.octave = std::max(state_.octave - 1, LowestOctave);
        return;
      case '>':
        state_.octave = std::min(state_.octave + 1, HighestOctave);
        return;
      // The letter after M is consumed here whatever it is; otherwise the B of MB would be played
      // as a note.
      case 'M':
        return mode(in_.next());
      default:
        return;  // not a command: skipped
    }
  }

  // A missing or out-of-range number leaves the setting as it was, so L0 never becomes a divisor
  // in note_seconds.
  static void set(int& setting, std::optional<int> value, int low, int high) {
    if (in_range(value, low, high)) setting = *value;
  }

  void letter_note(char letter) {
    int semitone = LetterSemitone[letter - 'A'];
    bool allowed = true;
    if (in_.take('#') || in_.take('+')) {
      allowed = has_sharp(letter);
      ++semitone;
    } else if (in_.take('-')) {
      allowed = has_flat(letter);
      --semitone;
    }
    // Length and dots are read before the note is refused, so they go with it. No length and a
    // length of 0 both mean the current L setting.
    const int length = in_.number().value_or(0);
    const int dots = in_.dots();
    if (!allowed || length > ShortestLength) return;
    sound(note_frequency(state_.octave, semitone), length == 0 ? state_.length : length, dots);
  }

  // N1 is C of octave 0; N0 is a rest. The current octave stays.
  void numbered_note() {
    const std::optional<int> number = in_.number();
    const int dots = in_.dots();
    if (!in_range(number, 0, HighestNoteNumber)) return;
    if (*number == 0) {
      notes_.push_back({0, 0, note_seconds(state_.tempo, state_.length, dots)});
      return;
    }
    // N34 gives octave 33 / 12 = 2 and semitone 33 % 12 = 9, the A of 440 Hz; N84 gives B of
    // octave 6, the highest.
    const int octave = (*number - 1) / 12;
    sound(note_frequency(octave, (*number - 1) % 12), state_.length, dots);
  }

  // A rest is never shortened by the articulation. P0 rests not at all.
  void rest() {
    const std::optional<int> length = in_.number();
    const int dots = in_.dots();
    if (!in_range(length, 1, ShortestLength)) return;
    notes_.push_back({0, 0, note_seconds(state_.tempo, *length, dots)});
  }

  void mode(char ch) {
    if (ch == 'N') state_.articulation = Articulation::Normal;
    if (ch == 'L') state_.articulation = Articulation::Legato;
    if (ch == 'S') state_.articulation = Articulation::Staccato;
  }

  void sound(double frequency, int length, int dots) {
    notes_.push_back(
        articulated(frequency, note_seconds(state_.tempo, length, dots), state_.articulation));
  }

  Reader in_;
  MusicState state_;
  std::vector<Note> notes_;
};

}  // namespace

double note_frequency(int octave, int semitone) {
  // Semitones are counted from the A at 12 * 2 + 9 = 33, and twelve of them double the frequency.
  // C of octave 2 is 9 below, about 261.6 Hz.
  return 440.0 * std::exp2((12 * octave + semitone - 33) / 12.0);
}

ParsedTune parse_tune(std::string_view tune, MusicState state) {
  return Parser(tune, state).run();
}

}  // namespace platform
