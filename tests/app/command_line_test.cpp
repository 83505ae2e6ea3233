// The program's command line, run as a user runs it.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "support/headless.h"

namespace {

using testing_support::ProgramRun;
using testing_support::read_bytes;
using testing_support::run_program;
using testing_support::TempDir;

TEST(CommandLine, ReplayDumpsTheScreenAndEndsWithStatusZero) {
  TempDir dir;
  // The single {dump} gives the first dump; F2 is the last key, so the keys run out with the strip
  // still on the screen and that gives the second.
  ProgramRun run = run_program(dir, "--replay - --svg shots", "{dump}{F2}");
  EXPECT_EQ(run.status, 0) << run.err;
  // The dump asked for and the one when the keys ran out: 25 rows of 80 and a "--" line each.
  std::istringstream lines(run.out);
  int rows = 0, ends = 0;
  for (std::string line; std::getline(lines, line);) {
    if (line == "--") {
      EXPECT_EQ(rows, 25);
      ++ends;
      // The count starts again after each end mark, so a dump of the wrong height is reported at
      // its own mark and does not spoil the next one.
      rows = 0;
      continue;
    }
    std::size_t characters = 0;
    // The rows are UTF-8: bytes of the form 10xxxxxx continue a character and are not counted. E2
    // 95 90, one line-drawing character, counts 1 + 0 + 0.
    for (unsigned char ch : line) characters += (ch & 0xC0) != 0x80;
    EXPECT_EQ(characters, 80u) << line;
    ++rows;
  }
  EXPECT_EQ(ends, 2);
  EXPECT_NE(run.out.find("VIDEO MENU"), std::string::npos);
  EXPECT_NE(run.out.find("F1-End F2-Show F List"), std::string::npos);
  EXPECT_NE(read_bytes(dir.file("shots/screen-002.svg")).find("<svg"), std::string::npos);
  EXPECT_TRUE(std::filesystem::exists(dir.file("REELCHRN.DAT")));
}

TEST(CommandLine, TraceShowsBeepsTunesAndPausesWithTheirScreen) {
  TempDir dir;
  ProgramRun run = run_program(dir, "--replay - --trace trace.txt", "x{F6}0");
  EXPECT_EQ(run.status, 0) << run.err;
  const std::string trace = read_bytes(dir.file("trace.txt"));
  const std::string start = "beep\ntune MB  T188 E4 B8 O4 C4 E8 C4 O3\npause 85000\n";
  // This stops the test on a mismatch because the substr below throws when the trace is shorter
  // than the expected start.
  ASSERT_EQ(trace.substr(0, start.size()), start);
  // The screen during the pause, 25 rows and the end mark, and nothing after it.
  const std::string screen = trace.substr(start.size());
  EXPECT_NE(screen.find("F6 OPTION ENTERED"), std::string::npos);
  EXPECT_EQ(std::count(screen.begin(), screen.end(), '\n'), 26);
  EXPECT_EQ(screen.substr(screen.size() - 3), "--\n");
}

TEST(CommandLine, EndingByItselfDumpsNothing) {
  TempDir dir;
  // The key 0 ends the program at the menu before the keys run out, so not even the final dump
  // appears.
  ProgramRun run = run_program(dir, "--replay -", "0");
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, "");
}

TEST(CommandLine, BadUseIsRefusedWithAReason) {
  struct Case {
    std::string arguments, script;
  } cases[] = {
      {"--bogus", ""},
      {"--sound loud", ""},
      {"--svg shots", ""},
      {"--trace trace.txt", ""},
      {"--replay - --trace no-such-directory/trace.txt", ""},
      {"--replay missing-file", ""},
      {"--replay -", "{NoSuchKey}"},
      {"--printer lpt:1 --replay -", ""},
  };
  for (const auto& c : cases) {
    // Each case gets its own directory, so a file left by one run cannot change how the next is
    // judged.
    TempDir dir;
    ProgramRun run = run_program(dir, c.arguments, c.script);
    EXPECT_EQ(run.status, 2) << c.arguments;
    EXPECT_NE(run.err.find("reelchronicle: "), std::string::npos) << c.arguments;
    // The reason goes to the error stream alone; a caller that reads the output gets nothing from
    // a refused run.
    EXPECT_EQ(run.out, "") << c.arguments;
  }
}

TEST(CommandLine, HelpAndVersion) {
  TempDir dir;
  ProgramRun help = run_program(dir, "--help", "");
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.out.find("--replay FILE"), std::string::npos);
  ProgramRun version = run_program(dir, "--version", "");
  EXPECT_EQ(version.out, "REELCHRONICLE FILE MANAGER 3.05\n");
}

}  // namespace
