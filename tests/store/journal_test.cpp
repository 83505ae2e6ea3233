// The rollback journal on its own: what a rollback puts back, what a torn or foreign journal
// is taken for, and that a failed journal write never lets a record change unjournalled.
#include "store/journal.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <string>

#include "platform/errors.h"
#include "store/store.h"
#include "support/headless.h"

namespace store {
namespace {

using testing_support::read_bytes;
using testing_support::TempDir;
using testing_support::write_bytes;

struct JournalTest : ::testing::Test {
  TempDir dir;
  std::string titles = std::string(167 * 3, 't') + "partial";
  std::string purchases = std::string(20 * 5, 'p');

  void SetUp() override {
    write_bytes(dir.file(TitleFileName), titles);
    write_bytes(dir.file(PurchaseFileName), purchases);
  }
  bool journal_exists() const { return std::filesystem::exists(dir.file(JournalFileName)); }

  // A transaction that overwrites title 2, the partial record and more past it, cuts the
  // purchase file and makes the extended file; left open on the disk as a kill leaves it.
  void cut_off_transaction(platform::FileSystem& files = platform::system_files()) {
    Store store(files, dir.path.string());
    store.open_all();
    store.title.set_title("NEW");
    store.write_title(2);
    store.write_title(6);
    store.journal.keep_all(store.purchase_file);
    store.purchase_file.truncate(20);
    store.extended.set_kind(TypedKind);
    store.write_extended(1);
  }
};

TEST_F(JournalTest, ACutOffTransactionIsRolledBackByteForByte) {
  cut_off_transaction();
  ASSERT_TRUE(journal_exists());
  ASSERT_NE(read_bytes(dir.file(TitleFileName)), titles);
  EXPECT_EQ(recover(platform::system_files(), dir.path.string()), Recovery::RolledBack);
  EXPECT_EQ(read_bytes(dir.file(TitleFileName)), titles);
  EXPECT_EQ(read_bytes(dir.file(PurchaseFileName)), purchases);
  EXPECT_FALSE(std::filesystem::exists(dir.file(ExtendedFileName)))
      << "a file the transaction made goes again";
  EXPECT_FALSE(journal_exists());
  EXPECT_EQ(recover(platform::system_files(), dir.path.string()), Recovery::None);
}

TEST_F(JournalTest, ACommittedTransactionStandsAndLeavesNoJournal) {
  Store store(platform::system_files(), dir.path.string());
  store.open_all();
  store.title.set_title("NEW");
  store.write_title(2);
  store.commit();
  EXPECT_FALSE(journal_exists());
  EXPECT_EQ(read_bytes(dir.file(TitleFileName)).substr(167 + 1, 3), "NEW");
  EXPECT_EQ(recover(platform::system_files(), dir.path.string()), Recovery::None);
}

TEST_F(JournalTest, ATornOrForeignJournalIsRemovedAndTouchesNothing) {
  cut_off_transaction();
  const std::string whole = read_bytes(dir.file(JournalFileName));
  // Every file as the writer left it, the data files already changed: only the journal's own
  // bytes differ from case to case.
  const std::string changed_titles = read_bytes(dir.file(TitleFileName));
  std::string foreign_file = whole;
  foreign_file[12] = 9;  // a file number this program never writes; the checksum then fails too
  const struct {
    const char* what;
    std::string journal;
  } cases[] = {
      {"empty", ""},
      {"cut inside the first frame's header", whole.substr(0, 7)},
      {"cut inside the first frame", whole.substr(0, 20)},
      {"not a journal", std::string(100, 'x')},
      {"a changed byte", foreign_file},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    write_bytes(dir.file(TitleFileName), changed_titles);
    write_bytes(dir.file(JournalFileName), c.journal);
    EXPECT_EQ(recover(platform::system_files(), dir.path.string()), Recovery::TornRemoved);
    EXPECT_EQ(read_bytes(dir.file(TitleFileName)), changed_titles);
    EXPECT_FALSE(journal_exists());
  }
}

// The journal cannot be made at first; the disk is then fine again.
struct JournalRefused : platform::FileSystem {
  int refusals = 1;
  int open(const std::string& path, int flags, int mode) override {
    if (path.ends_with(JournalFileName) && refusals > 0) {
      --refusals;
      return -EIO;
    }
    return FileSystem::open(path, flags, mode);
  }
};

TEST_F(JournalTest, AfterAFailedJournalWriteTheNextStepJournalsAgain) {
  JournalRefused files;
  Store store(files, dir.path.string());
  store.open_all();
  store.title.set_title("NEW");
  EXPECT_THROW(store.write_title(2), platform::DeviceError);
  EXPECT_EQ(read_bytes(dir.file(TitleFileName)), titles) << "nothing written unjournalled";
  store.roll_back();
  store.write_title(2);
  EXPECT_TRUE(journal_exists()) << "the retried write is journalled";
  EXPECT_EQ(recover(platform::system_files(), dir.path.string()), Recovery::RolledBack);
  EXPECT_EQ(read_bytes(dir.file(TitleFileName)), titles);
}

}  // namespace
}  // namespace store
