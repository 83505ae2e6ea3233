/*
 * Checks SquareWave sample by sample: a note given as pitch, tone length and silence length is
 * rendered through small buffers, joined into one run and compared with values worked out from the
 * sample rate.
 */
#include "platform/audio_output.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace platform {
namespace {

std::vector<float> render_all(SquareWave& wave) {
  std::vector<float> samples;
  std::array<float, 48> buffer;  // shorter than a period: the phase must run on across buffers
  while (wave.remaining() > 0) {
    const std::size_t count = wave.render(buffer);
    // A render that gives nothing while samples remain would otherwise loop for good.
    if (count == 0) break;
    samples.insert(samples.end(), buffer.begin(), buffer.begin() + count);
  }
  return samples;
}

TEST(SquareWave, HasThePeriodOfTheNoteThenItsSilence) {
  // 125 Hz at 8000 samples a second: 64 samples a period; 0.04 s is five periods.
  SquareWave wave({125, 0.04, 0.01}, 8000);
  const std::vector<float> samples = render_all(wave);
  ASSERT_EQ(samples.size(), 400u);
  // The tone ends at sample 320, inside the seventh buffer (288 to 335), so one render call must
  // pass from tone to silence.
  for (std::size_t i = 0; i < samples.size(); ++i) {
    SCOPED_TRACE(i);
    const float expected = i >= 320      ? 0
                           : i % 64 < 32 ? SquareWave::Amplitude
                                         : -SquareWave::Amplitude;
    ASSERT_EQ(samples[i], expected);
  }
  std::array<float, 8> more;
  EXPECT_EQ(wave.render(more), 0u);
}

TEST(SquareWave, RestsAreSilentAndABadRateGivesNothing) {
  // 0.25 s at 8000 samples a second is 2000 samples.
  SquareWave rest({0, 0, 0.25}, 8000);
  const std::vector<float> samples = render_all(rest);
  ASSERT_EQ(samples.size(), 2000u);
  for (const float sample : samples) ASSERT_EQ(sample, 0);

  EXPECT_EQ(SquareWave({440, 0.5, 0.1}, 0).remaining(), 0u);
  EXPECT_EQ(SquareWave({440, 0.5, 0.1}, -44100).remaining(), 0u);
}

}  // namespace
}  // namespace platform
