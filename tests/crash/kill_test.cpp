// The real program killed with SIGKILL while it imports 50 titles, at moments spread over a
// little more than the length of an import: opened again, the catalogue holds all 50 titles or
// none, and is sound.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <thread>

#include "store/store.h"
#include "support/headless.h"
#include "tools/tools.h"

namespace {

using testing_support::read_bytes;
using testing_support::TempDir;

constexpr int Trials = 60;
constexpr int Titles = 50;

std::string fifty_titles() {
  std::string csv = "title,extended_form,extended_1,purchased,cost\n";
  for (int n = 1; n <= Titles; ++n)
    csv +=
        "TITLE " + std::to_string(n) + ",table,row of " + std::to_string(n) + ",1991-01-02,12.50\n";
  return csv;
}

void prepare(const TempDir& dir) {
  testing_support::reset_catalogue(dir);
  std::ofstream(dir.file("titles.csv")) << fifty_titles();
}

// `reelchronicle import titles.csv` in `dir` with its writes slowed down; its process id.
pid_t start_import(const TempDir& dir) {
  const pid_t pid = ::fork();
  if (pid == 0) {
    if (::chdir(dir.path.c_str()) != 0) ::_exit(127);
    const int null = ::open("/dev/null", O_WRONLY);
    ::dup2(null, 1);
    ::dup2(null, 2);
    ::setenv("LD_PRELOAD", REELCHRONICLE_SLOW_WRITES, 1);
    // The sanitizers' runtime would otherwise insist on being loaded first.
    ::setenv("ASAN_OPTIONS", "verify_asan_link_order=0:detect_leaks=0", 1);
    ::execl(REELCHRONICLE_BINARY, "reelchronicle", "import", "titles.csv",
            static_cast<char*>(nullptr));
    ::_exit(127);
  }
  return pid;
}

int titles_in_use(const TempDir& dir) {
  const std::string titles = read_bytes(dir.file(store::TitleFileName));
  int count = 0;
  for (std::size_t at = 0; at + 167 <= titles.size(); at += 167)
    if (titles[at] == static_cast<char>(store::InUseMarker)) ++count;
  return count;
}

TEST(KillDuringImport, AllFiftyTitlesOrNone) {
  // One whole import first: the kills are spread over its length, whatever this machine's
  // speed.
  TempDir whole;
  prepare(whole);
  const auto started = std::chrono::steady_clock::now();
  int status = 0;
  ::waitpid(start_import(whole), &status, 0);
  const auto length = std::chrono::steady_clock::now() - started;
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  ASSERT_EQ(titles_in_use(whole), Titles);

  int cut_inside = 0, all = 0, none = 0;
  for (int trial = 0; trial < Trials; ++trial) {
    SCOPED_TRACE("trial " + std::to_string(trial));
    TempDir dir;
    prepare(dir);
    const pid_t pid = start_import(dir);
    std::this_thread::sleep_for(length * trial * 11 / (10 * Trials));
    ::kill(pid, SIGKILL);
    ::waitpid(pid, &status, 0);
    // A journal left behind: the kill came after the first journal write, before the commit.
    if (std::filesystem::exists(dir.file(store::JournalFileName))) ++cut_inside;
    std::ostringstream out, err;
    EXPECT_EQ(tools::check_catalogue(platform::system_files(), dir.path.string(), false, out, err),
              0)
        << out.str() << err.str();
    const int count = titles_in_use(dir);
    EXPECT_TRUE(count == 0 || count == Titles) << count << " titles";
    (count == Titles ? all : none)++;
  }
  EXPECT_GT(cut_inside, 0) << "no kill landed inside the import, so none tested the journal";
  RecordProperty("cut_inside", cut_inside);
  RecordProperty("all", all);
  RecordProperty("none", none);
  std::cout << Trials << " kills: " << cut_inside << " inside the import's step, " << all
            << " with all titles, " << none << " with none\n";
}

}  // namespace
