// The real binary killed at random moments of `watched` and of `lend` and `return`: afterwards
// the ledger is whole, a title is on one loan at most, and once the next writer has settled
// what a kill left pending, the ledger's newest viewing and REELCHR3.DAT agree.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <random>

#include "ledger/ledger_fixture.h"
#include "store/store.h"

namespace {

using ledger_testing::LedgerTest;
using testing_support::plain_title;
using testing_support::read_bytes;

struct KillTest : LedgerTest {
  std::mt19937 random{20};

  void SetUp() override {
    catalogue.titles = {{1, plain_title("ALIEN")}};
    catalogue.purchases = {{1, "010291030491 12.5   "}};
    write_catalogue();
  }

  pid_t spawn(const std::vector<std::string>& words) const {
    pid_t child = ::fork();
    if (child == 0) {
      if (::chdir(directory().c_str()) != 0) ::_exit(127);
      std::vector<char*> argv{const_cast<char*>("reelchronicle")};
      for (const std::string& word : words) argv.push_back(const_cast<char*>(word.c_str()));
      argv.push_back(nullptr);
      ::freopen("/dev/null", "w", stdout);
      ::execv(REELCHRONICLE_BINARY, argv.data());
      ::_exit(127);
    }
    return child;
  }

  // How long one whole run takes, so that the kills fall all over it.
  std::chrono::microseconds whole_run(const std::vector<std::string>& words) const {
    auto start = std::chrono::steady_clock::now();
    int status = 0;
    ::waitpid(spawn(words), &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() -
                                                                 start);
  }

  void run_and_kill(const std::vector<std::string>& words, std::chrono::microseconds span) {
    pid_t child = spawn(words);
    std::uniform_int_distribution<long> delay(0, span.count());
    ::usleep(static_cast<useconds_t>(delay(random)));
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
  }

  std::string date(int day) const {
    char text[16];
    std::snprintf(text, sizeof text, "2001-%02d-%02d", 1 + day / 28 % 12, 1 + day % 28);
    return text;
  }
};

TEST_F(KillTest, WatchedKilledAnywhereLeavesTheLedgerAndThePurchaseFileAgreeing) {
  const auto span = whole_run({"watched", "1", "--on", date(0)});
  for (int k = 1; k <= 60; ++k) {
    run_and_kill({"watched", "1", "--on", date(k)}, span);
    ASSERT_EQ(sql("PRAGMA integrity_check"), "ok\n");
    // The next writer settles whatever the kill left; reads never see a pending viewing.
    ASSERT_EQ(run({"shelve", "1", "Box " + std::to_string(k)}).status, 0);
    ASSERT_EQ(sql("SELECT count(*) FROM viewings WHERE pending = 1"), "0\n");
    const std::string newest = sql("SELECT max(date) FROM viewings");
    ASSERT_EQ(ledger::stored_date(newest), purchase(1).substr(6, 6)) << "after kill " << k;
    ASSERT_EQ(purchase(1).substr(0, 6) + purchase(1).substr(12), "010291 12.5   ");
  }
}

// The moment between the purchase file's write and its commit, held still: the journal is on
// the disk with the old record, the new one is written, and the viewing is pending.
TEST_F(KillTest, APendingViewingIsSettledOnlyAfterACutOffStepIsUndone) {
  ASSERT_EQ(run({"shelve", "1", "Box 1"}).status, 0);
  sql("INSERT INTO viewings(number, title, date, pending) VALUES(1, 'ALIEN', '2026-12-25', 1)");
  {
    store::Store cut_off(platform::system_files(), directory());
    cut_off.open_all();
    cut_off.read_purchase(1);
    cut_off.purchase.set_last_viewed("122526");
    cut_off.write_purchase(1);
    // Destroyed without a commit, as by a kill: the journal stays.
  }
  ASSERT_EQ(purchase(1).substr(6, 6), "122526");
  auto next = run({"shelve", "1", "Box 2"});
  EXPECT_EQ(next.status, 0);
  EXPECT_NE(next.err.find("cut off; it has been undone"), std::string::npos) << next.err;
  EXPECT_EQ(purchase(1), "010291030491 12.5   ");
  EXPECT_EQ(sql("SELECT count(*) FROM viewings"), "0\n");
}

TEST_F(KillTest, LendAndReturnKilledAnywhereLeaveOneLoanAtMost) {
  const auto span = whole_run({"lend", "1", "--to", "Ann"});
  ASSERT_EQ(run({"return", "1"}).status, 0);
  for (int k = 1; k <= 60; ++k) {
    const bool out = sql("SELECT count(*) FROM loans WHERE returned_on IS NULL") == "1\n";
    if (out)
      run_and_kill({"return", "1", "--on", date(k)}, span);
    else
      run_and_kill({"lend", "1", "--to", "Borrower " + std::to_string(k), "--on", date(k)}, span);
    ASSERT_EQ(sql("PRAGMA integrity_check"), "ok\n");
    const std::string open = sql("SELECT count(*) FROM loans WHERE returned_on IS NULL");
    ASSERT_TRUE(open == "0\n" || open == "1\n") << open;
    // The loans listing says what the table holds.
    ASSERT_EQ(numbers(run({"loans"}).out).size(), open == "1\n" ? 1u : 0u);
  }
}

}  // namespace
