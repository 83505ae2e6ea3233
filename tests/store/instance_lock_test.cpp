// One program per catalogue: the lock on the title file, and the real program refusing to run
// beside another one.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <string>

#include "store/store.h"
#include "support/headless.h"

namespace store {
namespace {

using testing_support::ProgramRun;
using testing_support::read_bytes;
using testing_support::run_program;
using testing_support::TempDir;

// Checks that one catalogue directory admits one running program. The tests hold InstanceLock
// objects side by side and ask each whether another holds the lock, letting scopes end to release
// them. ClosedFiles plays a disk that refuses writing, and the last test sets a lock held by the
// test process against the real binary.
platform::FileSystem& files() {
  return platform::system_files();
}

TEST(InstanceLock, ASecondLockOnTheSameCatalogueIsRefusedUntilTheFirstEnds) {
  TempDir dir;
  {
    InstanceLock first(files(), dir.path.string());
    ASSERT_FALSE(first.held_by_another());
    // Both locks belong to this one process, so the lock must be of a kind that conflicts even
    // there. POSIX record locks taken with fcntl would not.
    InstanceLock second(files(), dir.path.string());
    EXPECT_TRUE(second.held_by_another());
    TempDir elsewhere;
    InstanceLock other_catalogue(files(), elsewhere.path.string());
    EXPECT_FALSE(other_catalogue.held_by_another());
  }
  // The block above has ended, and with it every earlier lock on this directory.
  InstanceLock after(files(), dir.path.string());
  EXPECT_FALSE(after.held_by_another());
}

TEST(InstanceLock, AnySpellingOfTheTitleFileIsTheSameLock) {
  TempDir dir;
  std::ofstream(dir.file("reelchrn.dat")) << "x";
  InstanceLock first(files(), dir.path.string());
  InstanceLock second(files(), dir.path.string());
  EXPECT_TRUE(second.held_by_another());
  EXPECT_FALSE(std::filesystem::exists(dir.file("REELCHRN.DAT")))
      << "no second title file may be created beside the existing one";
  EXPECT_EQ(read_bytes(dir.file("reelchrn.dat")), "x");
}

// A file system on which the title file cannot be opened read-write, or not at all.
class ClosedFiles : public platform::FileSystem {
 public:
  bool read_only_works = false;
  int open(const std::string& path, int flags, int mode) override {
    // The access mode is a masked field, not a single bit, since O_RDONLY is zero on Linux.
    if ((flags & O_ACCMODE) == O_RDONLY && read_only_works)
      return FileSystem::open(path, flags, mode);
    return -EROFS;
  }
};

TEST(InstanceLock, AFileThatCannotBeOpenedIsNoReasonToRefuse) {
  TempDir dir;
  ClosedFiles closed;
  InstanceLock first(closed, dir.path.string());
  // Failing to open the file says nothing about another program, so it must not be reported as
  // one.
  EXPECT_FALSE(first.held_by_another());
  InstanceLock second(closed, dir.path.string());
  EXPECT_FALSE(second.held_by_another());
}

TEST(InstanceLock, AWriteProtectedCatalogueIsStillLocked) {
  TempDir dir;
  std::ofstream(dir.file("REELCHRN.DAT")) << "";
  ClosedFiles read_only;
  read_only.read_only_works = true;
  // Read-write is refused here, so the lock has to be taken through a read-only open.
  InstanceLock first(read_only, dir.path.string());
  ASSERT_FALSE(first.held_by_another());
  InstanceLock second(files(), dir.path.string());
  EXPECT_TRUE(second.held_by_another());
}

TEST(InstanceLock, TheProgramRefusesToRunBesideAnother) {
  TempDir dir;
  {
    InstanceLock running(files(), dir.path.string());
    ProgramRun refused = run_program(dir, "--replay script", "0");
    EXPECT_EQ(refused.status, 1);
    ASSERT_FALSE(refused.err.empty());
    // The only newline is the last character: the refusal is exactly one line.
    EXPECT_EQ(refused.err.find('\n'), refused.err.size() - 1) << refused.err;
    EXPECT_NE(refused.err.find("another REELCHRONICLE"), std::string::npos) << refused.err;
    EXPECT_EQ(refused.out, "") << "nothing may be drawn before the refusal";
  }
  ProgramRun alone = run_program(dir, "--replay script", "0");
  EXPECT_EQ(alone.status, 0);
  EXPECT_EQ(alone.err, "");
}

}  // namespace
}  // namespace store
