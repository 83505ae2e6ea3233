#pragma once
// Notes as sound: square waves on the default audio device, through PortAudio when the build has
// it.
#include <cstddef>
#include <memory>
#include <span>

#include "platform/music_macro.h"

namespace platform {

// The samples of one note, a buffer at a time, so that a long note never needs a long buffer.
class SquareWave {
 public:
  static constexpr float Amplitude = 0.25f;

  SquareWave(const Note& note, int sample_rate);

  std::size_t remaining() const { return total_samples_ - position_; }
  // Fills the front of `out` with the next samples; returns how many.
  std::size_t render(std::span<float> out);

 private:
  double cycles_per_sample_ = 0;
  std::size_t sound_samples_ = 0;
  std::size_t total_samples_ = 0;
  std::size_t position_ = 0;
};

// Sounds notes from a thread of its own, which also opens the device, so that neither opening
// nor playing holds up the program; new notes queue behind those still playing. Without PortAudio,
// or when no device opens, notes are dropped. Destruction cuts the notes short and closes the
// device.
class AudioOutput {
 public:
  AudioOutput();
  ~AudioOutput();
  AudioOutput(const AudioOutput&) = delete;
  AudioOutput& operator=(const AudioOutput&) = delete;

  void enqueue(std::span<const Note> notes);

 private:
  struct Worker;
  std::unique_ptr<Worker> worker_;
};

}  // namespace platform
