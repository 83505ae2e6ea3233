// What the help text tells the user, held against the program itself.
#include <gtest/gtest.h>

#include <string>

#include "app/app.h"
#include "help/help.h"
#include "support/catalogue.h"
#include "support/headless.h"

namespace {

using testing_support::Catalogue;
using testing_support::HeadlessTest;
using testing_support::read_bytes;

struct HelpClaimsTest : HeadlessTest {};

// The cost range of the purchase window's page: "from .01 to X", X being the most it takes.
std::string highest_cost_named() {
  for (int n = 1; n <= help::HelpLines; ++n) {
    const std::string line(help::help_line(n));
    const auto at = line.find("from .01 to ");
    if (at == std::string::npos) continue;
    const auto from = at + 12;
    return line.substr(from, line.find_first_not_of("0123456789.", from) - from);
  }
  return "";
}

TEST_F(HelpClaimsTest, TheHighestCostItNamesCanBeTypedAndIsKept) {
  const std::string cost = highest_cost_named();
  ASSERT_FALSE(cost.empty());
  Catalogue catalogue;
  testing_support::TitleFields title;
  title.title = "A TITLE";
  catalogue.titles = {{1, title}};
  catalogue.write(dir.path.string());
  // F9 on title 1: both dates left empty, then the cost.
  headless("21{Enter}{F9}{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}" + cost + "{Enter}");
  app::run(run->program);
  const std::string record = read_bytes(dir.file("REELCHR3.DAT")).substr(0, 20);
  std::string stored = record.substr(12);
  stored.erase(0, stored.find_first_not_of(' '));
  stored.erase(stored.find_last_not_of(' ') + 1);
  EXPECT_EQ(stored, cost) << "purchase record 1: " << record;
}

}  // namespace
