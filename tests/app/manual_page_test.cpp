// The manual page says what --help says, for the options this build has, and promises no
// command or option the program does not take.
#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <string>

#include "support/headless.h"

namespace {

using testing_support::read_bytes;
using testing_support::run_program;
using testing_support::TempDir;

// `dashes` goes into the expression as it stands, so it must be a pattern and not plain text. The
// name ends at the first character that is not a lower-case letter: --allow-changes is found as
// "allow", in the help and in the manual alike, so the two sets still compare.
std::set<std::string> options_in(const std::string& text, const std::string& dashes) {
  std::set<std::string> found;
  const std::regex option(dashes + "([a-z]+)");
  for (std::sregex_iterator it(text.begin(), text.end(), option), end; it != end; ++it)
    found.insert((*it)[1]);
  return found;
}

// The words that follow "reelchronicle" at the start of a synopsis line: the subcommands.
std::set<std::string> commands_in(const std::string& manual) {
  std::set<std::string> found;
  // The line break is part of the match, so a command must begin a line after the first. A
  // synopsis line that goes on with an option is passed over, since a backslash is no letter.
  const std::regex command(R"(\n\.B reelchronicle ([a-z]+))");
  for (std::sregex_iterator it(manual.begin(), manual.end(), command), end; it != end; ++it)
    found.insert((*it)[1]);
  return found;
}

TEST(ManualPage, DescribesEveryOptionOfTheHelpAndTheVersion) {
  TempDir dir;
  auto help = run_program(dir, "--help", "");
  ASSERT_EQ(help.status, 0);
  std::string manual = read_bytes(REELCHRONICLE_MANUAL);
  ASSERT_FALSE(manual.empty());
  // The manual's source writes a dash as \-, hence the escaped pattern here and the plain one for
  // the help.
  std::set<std::string> documented = options_in(manual, R"(\\-\\-)");
  std::set<std::string> offered = options_in(help.out, "--");
  ASSERT_FALSE(offered.empty());
  for (const auto& name : offered) EXPECT_TRUE(documented.count(name)) << "--" << name;
  for (const char* sink : {"file:PATH", "cups:QUEUE"}) {
    // Only a sink that this build's help names is required of the manual. The first five
    // characters, "file:" or "cups:", are compared, so the wording of the placeholder after them
    // is free.
    if (help.out.find(sink) != std::string::npos) {
      EXPECT_NE(manual.find(std::string(sink).substr(0, 5)), std::string::npos) << sink;
    }
  }
  auto version = run_program(dir, "--version", "");
  EXPECT_NE(version.out.find(REELCHRONICLE_VERSION), std::string::npos);
  EXPECT_NE(manual.find("FILE MANAGER " REELCHRONICLE_VERSION), std::string::npos);
}

TEST(ManualPage, OffersOnlyCommandsAndOptionsTheProgramTakes) {
  TempDir dir;
  std::string manual = read_bytes(REELCHRONICLE_MANUAL);
  ASSERT_FALSE(manual.empty());
  auto help = run_program(dir, "--help", "");
  ASSERT_EQ(help.status, 0);
  // The main help and each subcommand's own help are joined, so that an option which only a
  // subcommand takes also counts as known.
  std::string offered = help.out;
  for (const auto& command : commands_in(manual)) {
    auto own = run_program(dir, command + " --help", "");
    EXPECT_EQ(own.status, 0) << "reelchronicle " << command << ": " << own.err;
    offered += own.out;
  }
  std::set<std::string> known = options_in(offered, "--");
  for (const auto& name : options_in(manual, R"(\\-\\-)"))
    EXPECT_TRUE(known.count(name)) << "the manual names --" << name;
}

}  // namespace
