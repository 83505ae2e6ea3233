#pragma once
// The music-macro notation of tunes, turned into notes with their pitch and timing. Kept apart
// from the sound output so that it can be checked without a device.
#include <string_view>
#include <vector>

namespace platform {

enum class Articulation { Normal, Legato, Staccato };

// What carries over from one tune to the next; the defaults are the state at start-up.
struct MusicState {
  int octave = 4;
  int tempo = 120;  // quarter notes per minute
  int length = 4;   // 1 whole note, 2 half, 4 quarter ... 64
  Articulation articulation = Articulation::Normal;

  bool operator==(const MusicState&) const = default;
};

// `frequency` Hz sounds for `sound_seconds`, then silence for `silence_seconds`. A rest has
// frequency 0 and no sound.
struct Note {
  double frequency = 0;
  double sound_seconds = 0;
  double silence_seconds = 0;
};

struct ParsedTune {
  std::vector<Note> notes;
  MusicState state;  // after the tune
};

// No note lasts longer, however many dots it has.
inline constexpr double LongestNoteSeconds = 30.0;

// The commands: A to G (with # or + sharp, - flat, an optional length, dots), Nn, Pn, On, < >,
// Ln, Tn, MN ML MS, MB MF; case-insensitive, blanks skipped. Every tune plays in the background,
// so MB and MF change nothing. A command the notation does not allow (an unknown character, a
// missing or out-of-range number, a sharp or flat on a key that has none, an unknown M command) is
// skipped whole and the rest of the tune plays.
ParsedTune parse_tune(std::string_view tune, MusicState state);

// Octave 2 holds A = 440 Hz; semitone 0 is C, 11 is B.
double note_frequency(int octave, int semitone);

}  // namespace platform
