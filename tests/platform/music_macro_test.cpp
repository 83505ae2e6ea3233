/*
 * Checks how a tune string becomes notes, each with a frequency, a sounding time and a silent
 * time, and which settings are left for the next tune. parse_tune takes the starting state as an
 * argument and returns the state it ends in, so passing {} makes a case independent, while passing
 * an earlier result continues that tune. Expected values are worked out from tempo, length and
 * articulation and compared through expect_notes within small tolerances.
 */
#include "platform/music_macro.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace platform {
namespace {

void expect_notes(const std::vector<Note>& actual, const std::vector<Note>& expected) {
  // The loop indexes both lists by the size of the first, so unequal sizes must stop here. The
  // assertion leaves only this helper; the calling test goes on.
  ASSERT_EQ(actual.size(), expected.size());
  for (std::size_t i = 0; i < actual.size(); ++i) {
    SCOPED_TRACE("note " + std::to_string(i));
    EXPECT_NEAR(actual[i].frequency, expected[i].frequency, 0.001);
    EXPECT_NEAR(actual[i].sound_seconds, expected[i].sound_seconds, 1e-6);
    EXPECT_NEAR(actual[i].silence_seconds, expected[i].silence_seconds, 1e-6);
  }
}

// A quarter note of octave 4 at the start-up state: tempo 120, normal articulation.
constexpr Note QuarterC{1046.5023, 0.4375, 0.0625};
constexpr Note QuarterD{1174.6591, 0.4375, 0.0625};

TEST(NoteFrequency, MatchesTheRuntimePitchTable) {
  struct Case {
    int octave, semitone;
    double hertz;  // the runtime's rounded table
  };
  // Octaves and semitones count from 0, with C as semitone 0, so A in octave 2 is 440 Hz. The
  // table holds whole hertz, hence the tolerance of half a hertz.
  for (const Case c : {Case{2, 9, 440}, Case{3, 0, 523}, Case{3, 1, 554}, Case{3, 9, 880},
                       Case{3, 11, 988}, Case{4, 0, 1047}, Case{4, 4, 1319}, Case{4, 9, 1760},
                       Case{4, 11, 1976}, Case{0, 0, 65}, Case{6, 11, 7902}}) {
    SCOPED_TRACE(testing::Message() << "O" << c.octave << " semitone " << c.semitone);
    EXPECT_NEAR(note_frequency(c.octave, c.semitone), c.hertz, 0.5);
  }
}

TEST(ParseTune, PitchAndTimingFollowTempoLengthDotsOctaveAndArticulation) {
  // A length written on a note counts for that note alone: after A4. and B-16 the next notes are
  // eighths again. Staccato sounds 3/4 of the length, legato all of it, normal 7/8.
  const ParsedTune tune = parse_tune("T120 L8 O3 C A4. > C T60 P4 MS D+ ML <B-16 MN E..", {});
  expect_notes(tune.notes, {
                               {523.2511, 0.21875, 0.03125},    // eighth at T120 = 0.25 s
                               {880.0000, 0.65625, 0.09375},    // dotted quarter = 0.75 s
                               {1046.5023, 0.21875, 0.03125},   // > raised the octave
                               {0, 0, 1.0},                     // rest: a quarter at T60 is 1 s
                               {1244.5079, 0.375, 0.125},       // staccato eighth at T60
                               {932.3275, 0.25, 0},             // legato sixteenth, octave 3
                               {659.2551, 0.984375, 0.140625},  // two dots: 9/4 of 0.5 s
                           });
  EXPECT_EQ(tune.state, (MusicState{3, 60, 8, Articulation::Normal}));
}

TEST(ParseTune, StateCarriesOverFromTuneToTune) {
  // A digit after a note is its length, not its octave. At T188 a quarter lasts 60 / 188 = 0.31915
  // s, of which 7/8 = 0.27926 s sounds.
  const char* const menu_tune = "MB  T188 E4 B8 O4 C4 E8 C4 O3";
  const ParsedTune first = parse_tune(menu_tune, {});
  expect_notes(first.notes, {{1318.5102, 0.2792553, 0.0398936},
                             {1975.5332, 0.1396277, 0.0199468},
                             {1046.5023, 0.2792553, 0.0398936},
                             {1318.5102, 0.1396277, 0.0199468},
                             {1046.5023, 0.2792553, 0.0398936}});
  ASSERT_EQ(first.state, (MusicState{3, 188, 4, Articulation::Normal}));

  // The tune ends on O3, so its first two notes sound an octave lower the second time.
  const ParsedTune second = parse_tune(menu_tune, first.state);
  ASSERT_EQ(second.notes.size(), 5u);
  EXPECT_NEAR(second.notes[0].frequency, 659.2551, 0.001);
  EXPECT_NEAR(second.notes[1].frequency, 987.7666, 0.001);
  EXPECT_NEAR(second.notes[2].frequency, 1046.5023, 0.001);

  // A tune of settings alone gives no notes but still passes its state on. The C that follows is a
  // sixteenth at T200, 0.075 s, split 3/4 to 1/4 by staccato.
  const ParsedTune settings = parse_tune("T200 L16 O5 MS", {});
  EXPECT_TRUE(settings.notes.empty());
  expect_notes(parse_tune("C", settings.state).notes, {{2093.0045, 0.05625, 0.01875}});
}

TEST(ParseTune, IgnoresCaseAndBlanks) {
  // Blanks are skipped even inside a number or between a note and its sharp, length and dot: "1 5
  // 0" is tempo 150 and "d# 1 6 ." is D#16.
  const ParsedTune spaced = parse_tune(" t 1 5 0 o3 l 8 c d# 1 6 . p 2 ms e ", {});
  const ParsedTune compact = parse_tune("T150O3L8CD#16.P2MSE", {});
  expect_notes(spaced.notes, compact.notes);
  EXPECT_EQ(spaced.state, compact.state);
  EXPECT_EQ(compact.notes.size(), 4u);
}

TEST(ParseTune, EachCommandFromTheStartState) {
  struct Case {
    std::string_view tune;
    std::vector<Note> notes;
  };
  // Length 0 on a note means the current length. N37 sounds C of octave 3 without moving the
  // octave, so the C after it is still in octave 4, and N0 is a rest. Ten "<" or ">" stop at
  // octave 0 or 6.
  const Case cases[] = {
      {"", {}},
      {"C", {QuarterC}},
      {"C#", {{1108.7305, 0.4375, 0.0625}}},
      {"D-", {{1108.7305, 0.4375, 0.0625}}},
      {"B-", {{1864.6550, 0.4375, 0.0625}}},
      {"C8", {{1046.5023, 0.21875, 0.03125}}},
      {"C0", {QuarterC}},
      {"N37 C", {{523.2511, 0.4375, 0.0625}, QuarterC}},
      {"N0", {{0, 0, 0.5}}},
      {"P8", {{0, 0, 0.25}}},
      {"P4.", {{0, 0, 0.75}}},
      {"O0 C", {{65.4064, 0.4375, 0.0625}}},
      {"<<<<<<<<<< C", {{65.4064, 0.4375, 0.0625}}},
      {">>>>>>>>>> C", {{4186.0090, 0.4375, 0.0625}}},
      {"T32 C", {{1046.5023, 1.640625, 0.234375}}},
      {"T255 L64 C", {{1046.5023, 0.012867647, 0.001838235}}},
      {"MB MF C", {QuarterC}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tune);
    expect_notes(parse_tune(c.tune, {}).notes, c.notes);
  }
}

TEST(ParseTune, SkipsMalformedCommandsAndPlaysTheRest) {
  struct Case {
    std::string_view tune;
    std::vector<Note> notes;
  };
  // Most cases put a bad command before a good note, which must sound as from the start state. O7,
  // T31, T256, L65 and N85 lie just outside their ranges; E# or C- is dropped whole, not played as
  // its neighbour. The NUL case gives its length, since a plain literal would end at the NUL.
  const Case cases[] = {
      {"O7 C", {QuarterC}},
      {"O C", {QuarterC}},
      {"T31 C", {QuarterC}},
      {"T256 C", {QuarterC}},
      {"T C", {QuarterC}},
      {"T99999999999999999999999 C", {QuarterC}},
      {"L0 C", {QuarterC}},
      {"L65 C", {QuarterC}},
      {"L C", {QuarterC}},
      {"C65 D", {QuarterD}},
      {"E# E+ F- B# C- D", {QuarterD}},
      {"N85 D", {QuarterD}},
      {"N D", {QuarterD}},
      {"P0 P65 P D", {QuarterD}},
      {"MX D", {QuarterD}},
      {"MC D", {QuarterD}},
      {"M", {}},
      {"Z!?;5,X D", {QuarterD}},
      {std::string_view("C\0D", 3), {QuarterC, QuarterD}},
      {"\xff\x80 D", {QuarterD}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tune);
    const ParsedTune tune = parse_tune(c.tune, {});
    expect_notes(tune.notes, c.notes);
    // A refused command also leaves the settings untouched.
    EXPECT_EQ(tune.state, MusicState{});
  }
}

TEST(ParseTune, NoNoteOutlastsTheLimitHoweverManyDots) {
  // Each dot multiplies the length by 1.5, so ten thousand of them would overflow a double if
  // nothing capped the result.
  const std::string dots(10000, '.');
  for (const std::string& tune : {"T32 L1 C" + dots, "T32 P1" + dots}) {
    const ParsedTune parsed = parse_tune(tune, {});
    ASSERT_EQ(parsed.notes.size(), 1u);
    const Note& note = parsed.notes[0];
    // The limit covers tone and silence together, for a note and for a rest alike.
    EXPECT_DOUBLE_EQ(note.sound_seconds + note.silence_seconds, LongestNoteSeconds);
  }
}

}  // namespace
}  // namespace platform
