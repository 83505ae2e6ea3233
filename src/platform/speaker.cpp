/*
 * Sends the beep to a callback, and parsed tunes to an audio output made on first need. The parsed
 * state is stored before the sound check, so silent tunes still affect later ones.
 */
#include "platform/speaker.h"

#include <system_error>

#include "platform/audio_output.h"

namespace platform {

Speaker::Speaker(std::function<void()> bell, bool sound_on,
                 std::function<void(std::string_view)> heard)
    : bell_(std::move(bell)), heard_(std::move(heard)), sound_on_(sound_on) {}

// Defined here, where AudioOutput is complete, because unique_ptr needs the full type to delete
// it.
Speaker::~Speaker() = default;

void Speaker::beep() {
  if (bell_) bell_();
}

void Speaker::play(std::string_view tune) {
  if (heard_) heard_(tune);
  ParsedTune parsed = parse_tune(tune, music_);
  music_ = parsed.state;
  if (!sound_on_ || parsed.notes.empty()) return;
  if (!output_) {
    try {
      output_ = std::make_unique<AudioOutput>();
    } catch (const std::system_error&) {
      sound_on_ = false;  // no thread to play on: the tunes stay silent
      return;
    }
  }
  output_->enqueue(parsed.notes);
}

}  // namespace platform
