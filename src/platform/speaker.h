#pragma once
// The PC speaker: the beep, and tunes in the music-macro notation played in the background.
#include <functional>
#include <memory>
#include <string_view>

#include "platform/music_macro.h"

namespace platform {

class AudioOutput;

class Speaker {
 public:
  // `bell` sounds the beep (the terminal bell); tunes sound only when `sound_on` and an audio
  // device opens. `heard`, when given, is told every tune, heard or not (the replay's trace).
  Speaker(std::function<void()> bell, bool sound_on,
          std::function<void(std::string_view)> heard = {});
  ~Speaker();
  Speaker(const Speaker&) = delete;
  Speaker& operator=(const Speaker&) = delete;

  void beep();
  // Starts the tune, after any still playing, and returns at once. Octave, tempo, length and
  // articulation carry over to the next tune, heard or not.
  void play(std::string_view tune);

 private:
  std::function<void()> bell_;
  std::function<void(std::string_view)> heard_;
  bool sound_on_;
  MusicState music_;
  std::unique_ptr<AudioOutput> output_;  // opened at the first tune
};

}  // namespace platform
