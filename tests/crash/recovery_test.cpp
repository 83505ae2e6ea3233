// A step cut off before its commit is undone by whichever opens the catalogue next, the
// program or a tool, with one line on standard error and before anything else is done.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "store/store.h"
#include "support/headless.h"

namespace {

using testing_support::read_bytes;
using testing_support::run_program;
using testing_support::TempDir;

constexpr const char* Undone =
    "reelchronicle: the last change to the catalogue was cut off; it has been undone\n";

// A reset catalogue whose title 1 was written by a step that never committed.
std::string cut_off_step(const TempDir& dir) {
  testing_support::reset_catalogue(dir);
  const std::string before = read_bytes(dir.file(store::TitleFileName));
  store::Store store(platform::system_files(), dir.path.string());
  store.open_all();
  store.title.set_status(store::InUseMarker);
  store.title.set_title("HALF WRITTEN");
  store.write_title(1);
  return before;
}

TEST(Recovery, TheProgramAndEveryToolUndoACutOffStepFirst) {
  const struct {
    const char* arguments;
    const char* out;  // how the command's own output starts (the program's: its one dump)
  } cases[] = {
      {"--replay -", ""},
      {"export", "number,title"},
      {"check", "the catalogue is sound\n"},
      {"import new.csv", "imported 1 title\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.arguments);
    TempDir dir;
    const std::string before = cut_off_step(dir);
    ASSERT_TRUE(std::filesystem::exists(dir.file(store::JournalFileName)));
    const bool import = std::string(c.arguments).starts_with("import");
    std::ofstream(dir.file("new.csv")) << "title\nWHOLE\n";
    auto run = run_program(dir, c.arguments, "");
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, Undone);
    EXPECT_TRUE(run.out.starts_with(c.out)) << run.out.substr(0, 200);
    EXPECT_EQ(run.out.find("HALF WRITTEN"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(dir.file(store::JournalFileName)));
    const std::string after = read_bytes(dir.file(store::TitleFileName));
    if (import)
      EXPECT_EQ(after.substr(1, 5), "WHOLE") << "the import took the slot the undone step had";
    else
      EXPECT_EQ(after, before);
  }
}

}  // namespace
