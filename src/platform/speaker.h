#pragma once
// The PC speaker: the beep, and tunes in the music-macro notation played in the background.
#include <functional>
#include <memory>
#include <string_view>

namespace platform {

class Speaker {
 public:
  // `bell` sounds the beep (the terminal bell); tunes sound only when `sound_on` and an audio
  // device opens.
  Speaker(std::function<void()> bell, bool sound_on);
  ~Speaker();
  Speaker(const Speaker&) = delete;
  Speaker& operator=(const Speaker&) = delete;

  void beep();
  // Starts the tune and returns at once.
  void play(std::string_view tune);

 private:
  struct Player;
  std::function<void()> bell_;
  std::unique_ptr<Player> player_;
};

}  // namespace platform
