#include "platform/speaker.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <string>

namespace platform {
namespace {

TEST(Speaker, BeepRingsTheBellWithSoundOnOrOff) {
  for (const bool sound_on : {true, false}) {
    int rings = 0;
    Speaker speaker([&rings] { ++rings; }, sound_on);
    speaker.play("MB T255 L64 P64");
    EXPECT_EQ(rings, 0);
    speaker.beep();
    speaker.beep();
    EXPECT_EQ(rings, 2) << "sound_on " << sound_on;
  }
}

// The audio libraries complain on stderr when there is no device; that would land on the
// full-screen display.
TEST(Speaker, SoundOutputWritesNothingToStderrAndLeavesItInPlace) {
#ifndef REELCHRONICLE_HAVE_PORTAUDIO
  GTEST_SKIP() << "built without PortAudio";
#endif
  std::FILE* capture = std::tmpfile();
  ASSERT_NE(capture, nullptr);
  std::fflush(stderr);
  const int saved = ::dup(STDERR_FILENO);
  ASSERT_GE(saved, 0);
  ASSERT_GE(::dup2(::fileno(capture), STDERR_FILENO), 0);
  {
    Speaker speaker(nullptr, true);
    speaker.play("MB P64");  // a rest: nothing to hear where a device does open
    speaker.play("P64");
  }
  const std::string marker = "stderr still here";
  const bool written =
      ::write(STDERR_FILENO, marker.data(), marker.size()) == static_cast<ssize_t>(marker.size());
  ::dup2(saved, STDERR_FILENO);
  ::close(saved);
  ASSERT_TRUE(written);

  std::rewind(capture);
  std::string captured;
  for (int ch; (ch = std::fgetc(capture)) != EOF;) captured += static_cast<char>(ch);
  std::fclose(capture);
  EXPECT_EQ(captured, marker);
}

}  // namespace
}  // namespace platform
