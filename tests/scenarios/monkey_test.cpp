// Random keys, weighted like a user's, through whole runs of the program: it must never crash
// or hang, and the data files must always hold whole records.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <random>

#include "app/app.h"
#include "support/headless.h"
#include "tools/catalogue_fixture.h"

namespace {

using testing_support::Headless;
using testing_support::TempDir;
using tools_testing::Catalogue;

std::string random_script(unsigned seed, int keys) {
  static const char* const Named[] = {
      "{Enter}", "{Esc}",  "{BS}",    "{Tab}",  "{F2}",  "{F3}",  "{F4}",   "{F5}",   "{F6}",
      "{F7}",    "{F8}",   "{F9}",    "{F10}",  "{F11}", "{F12}", "{PgUp}", "{PgDn}", "{Up}",
      "{Down}",  "{Left}", "{Right}", "{Home}", "{End}", "{Ins}", "{Del}"};
  std::mt19937 random(seed);
  std::uniform_int_distribution<int> kind(0, 99), digit(1, 9), letter(0, 25), named(0, 24),
      byte(32, 126);
  std::string script;
  for (int i = 0; i < keys; ++i) {
    int k = kind(random);
    // The ending keys (0 and F1) are left out, so each run goes the whole way.
    if (k < 35) {
      script += static_cast<char>('0' + digit(random));
    } else if (k < 60) {
      script += Named[named(random)];
    } else if (k < 80) {
      script += static_cast<char>('a' + letter(random));
    } else {
      char ch = static_cast<char>(byte(random));
      script += ch == '{' ? "{{" : std::string(1, ch == '0' ? '1' : ch);
    }
  }
  return script;
}

void expect_whole_records(const TempDir& dir) {
  struct File {
    const char* name;
    std::uintmax_t length;
  } files[] = {{"REELCHRN.DAT", 167}, {"REELCHR2.Dat", 201}, {"REELCHR3.DAT", 20}};
  for (const auto& f : files) {
    auto size = std::filesystem::file_size(dir.file(f.name));
    EXPECT_EQ(size % f.length, 0u) << f.name << " has " << size << " bytes";
  }
}

TEST(Monkey, RandomKeysNeverBreakTheProgramOrItsFiles) {
  for (unsigned seed = 1; seed <= 60; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    Catalogue original;
    // Reset first: a catalogue never prepared is short by design, which the check reports.
    Headless h("9Y" + random_script(seed, 3000), original.directory());
    app::run(h.program);
    EXPECT_TRUE(h.input.finished());
    expect_whole_records(original.dir);
    // Whatever the keys did, the catalogue is one that the check finds nothing wrong with, and
    // one that export, import into a reset catalogue and export again carry unchanged.
    auto checked = original.check();
    EXPECT_EQ(checked.status, 0) << checked.out << checked.err;
    auto first = original.export_as();
    ASSERT_EQ(first.status, 0) << first.err;
    if (std::count(first.out.begin(), first.out.end(), '\n') < 2) continue;  // no title
    Catalogue copy;
    copy.reset();
    auto imported = copy.import_text(first.out);
    ASSERT_EQ(imported.status, 0) << imported.err;
    EXPECT_EQ(copy.export_as().out, first.out);
  }
}

}  // namespace
