/*
 * Checks fixed-length record files against real files in temporary directories. A RecordFile is
 * built from a file system, a directory, a name and a record length, and must be opened before its
 * records are read or written by number, counting from 1. Most tests go through system_files();
 * those about full disks and flushing pass a FillingDisk, which forwards to the real calls but
 * limits the bytes written and counts the syncs. Contents are compared by reading the bytes
 * straight from the directory, so a mistake in reading records cannot hide one in writing them.
 */
#include "platform/record_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <filesystem>
#include <fstream>

#include "platform/errors.h"
#include "support/headless.h"

namespace platform {
namespace {

using testing_support::read_bytes;
using testing_support::TempDir;

void write_file(const std::string& path, const std::string& bytes) {
  // The temporary stream is destroyed at the end of this statement, which flushes and closes the
  // file before a test opens it.
  std::ofstream(path, std::ios::binary) << bytes;
}

TEST(RecordFile, RecordNLiesAtNMinusOneTimesLength) {
  TempDir dir;
  RecordFile file(system_files(), dir.path.string(), "DATA.DAT", 4);
  file.open();
  // Record 3 starts at byte (3 - 1) * 4 = 8, so writing it first leaves a gap; record 1 then fills
  // bytes 0 to 3 and bytes 4 to 7 stay zero.
  file.write(3, "cccc");
  file.write(1, "aa");  // padded with blanks to the record length
  // The length 12 has to be given: without it the string would end at the first zero byte of the
  // literal.
  EXPECT_EQ(read_bytes(dir.file("DATA.DAT")), std::string("aa  \0\0\0\0cccc", 12));
  EXPECT_EQ(file.read(3), "cccc");
  EXPECT_FALSE(file.end_of_file());
}

TEST(RecordFile, ReadPastTheEndOrOfAPartialRecordSetsEndOfFile) {
  TempDir dir;
  // Six bytes hold record 1 whole and only two bytes of record 2.
  write_file(dir.file("DATA.DAT"), "abcdef");
  RecordFile file(system_files(), dir.path.string(), "DATA.DAT", 4);
  file.open();
  EXPECT_EQ(file.read(1), "abcd");
  EXPECT_EQ(file.read(2), std::nullopt);
  EXPECT_TRUE(file.end_of_file());
  EXPECT_EQ(file.read(9), std::nullopt);
  // The flag tells of the latest read alone, so a read that succeeds clears it again.
  file.read(1);
  EXPECT_FALSE(file.end_of_file());
}

TEST(RecordFile, ARunOfRecordsInOneReadStopsAtTheLastWholeRecord) {
  TempDir dir;
  write_file(dir.file("DATA.DAT"), "aaaabbbbccccdd");
  RecordFile file(system_files(), dir.path.string(), "DATA.DAT", 4);
  file.open();
  EXPECT_EQ(file.read_run(2, 2), "bbbbcccc");
  EXPECT_FALSE(file.end_of_file());
  // Ten records are asked for and three are whole: the short result sets the flag, and the loose
  // "dd" is not returned.
  EXPECT_EQ(file.read_run(1, 10), "aaaabbbbcccc");
  EXPECT_TRUE(file.end_of_file());
  // Starting beyond the end is no error and gives an empty run, whereas record number 0 throws.
  EXPECT_EQ(file.read_run(7, 3), "");
  EXPECT_THROW(file.read_run(0, 1), DeviceError);
}

TEST(RecordFile, NamesMatchWithoutRegardToCase) {
  struct Case {
    std::vector<std::string> existing;
    std::string opened;  // the file that must be used
  } cases[] = {
      {{}, "REELCHR2.Dat"},                                // created as written
      {{"reelchr2.dat"}, "reelchr2.dat"},                  // lower case found
      {{"REELCHR2.DAT", "reelchr2.dat"}, "REELCHR2.DAT"},  // several: byte order decides
      {{"REELCHR2.Dat", "reelchr2.dat"}, "REELCHR2.Dat"},  // the exact name first
  };
  for (const auto& c : cases) {
    TempDir dir;
    for (const auto& name : c.existing) write_file(dir.file(name), "");
    RecordFile file(system_files(), dir.path.string(), "REELCHR2.Dat", 201);
    file.open();
    file.write(1, "x");
    // The files start out empty, so a size of 201 shows which of them received the one record.
    EXPECT_EQ(read_bytes(dir.file(c.opened)).size(), 201u) << c.opened;
    file.close();
    // This spelling equals none of the existing names, so removal too has to find the file without
    // regard to case.
    RecordFile::remove(system_files(), dir.path.string(), "Reelchr2.dat");
    EXPECT_FALSE(std::filesystem::exists(dir.file(c.opened))) << c.opened;
  }
}

TEST(RecordFile, FailuresBecomeDeviceErrorsWithTheirNumbers) {
  TempDir dir;
  // A directory under the wanted name makes the open fail whatever rights the user has.
  std::filesystem::create_directory(dir.file("REELCHRN.DAT"));
  RecordFile blocked(system_files(), dir.path.string(), "REELCHRN.DAT", 167);
  try {
    blocked.open();
    FAIL() << "a directory opened as a record file";
  } catch (const DeviceError& e) {
    EXPECT_EQ(e.number, error::PathFileAccessError);
  }
  EXPECT_THROW(blocked.read(1), DeviceError);  // never opened: bad file number

  RecordFile file(system_files(), dir.path.string(), "OTHER.DAT", 10);
  file.open();
  // Record numbers just outside the range: nothing lies below 1, and 32768 is one more than a
  // signed 16-bit number holds.
  for (int bad : {0, -1, 32768}) EXPECT_THROW(file.write(bad, "x"), DeviceError) << bad;
  EXPECT_THROW(RecordFile::remove(system_files(), dir.path.string(), "MISSING.DAT"), DeviceError);
}

// A disk that fills up after a budget of bytes, writing short first as tmpfs does.
struct FillingDisk : FileSystem {
  std::size_t budget;
  int syncs = 0;
  explicit FillingDisk(std::size_t bytes) : budget(bytes) {}
  ssize_t pwrite(int fd, const void* buffer, size_t count, off_t offset) override {
    // Errors come back as a negative errno value, not as -1 with errno set.
    if (budget == 0) return -ENOSPC;
    // With 4 bytes of budget left, a write of 10 succeeds for 4; the caller learns of the full
    // disk only when it tries the rest.
    count = std::min(count, budget);
    budget -= count;
    return FileSystem::pwrite(fd, buffer, count, offset);
  }
  int fsync(int fd) override {
    ++syncs;
    return FileSystem::fsync(fd);
  }
  int fdatasync(int fd) override {
    ++syncs;
    return FileSystem::fdatasync(fd);
  }
};

TEST(RecordFile, AFailedAppendLeavesNoPartialRecord) {
  TempDir dir;
  // Room for the first record and four bytes of the second, which must be gone again after the
  // failure.
  FillingDisk disk(10 + 4);
  RecordFile file(disk, dir.path.string(), "DATA.DAT", 10);
  file.open();
  file.write(1, "0123456789");
  try {
    file.write(2, "abcdefghij");
    FAIL() << "the full disk went unnoticed";
  } catch (const DeviceError& e) {
    EXPECT_EQ(e.number, error::DiskFull);
  }
  EXPECT_EQ(read_bytes(dir.file("DATA.DAT")), "0123456789");
}

TEST(RecordFile, ARunOfRecordsInOneWrite) {
  TempDir dir;
  // Records 1 to 3 take 12 of the 14 bytes, so the last run starts with room for two.
  FillingDisk disk(4 * 3 + 2);
  RecordFile file(disk, dir.path.string(), "DATA.DAT", 4);
  file.open();
  file.write_run(2, "bbbbcccc");
  file.write(1, "aaaa");
  EXPECT_EQ(read_bytes(dir.file("DATA.DAT")), "aaaabbbbcccc");
  // Only whole records; a run the disk cannot hold leaves the file as it was.
  EXPECT_THROW(file.write_run(4, "ddd"), DeviceError);
  EXPECT_THROW(file.write_run(4, "ddddeeee"), DeviceError);
  EXPECT_EQ(read_bytes(dir.file("DATA.DAT")), "aaaabbbbcccc");
}

TEST(RecordFile, SyncFlushesOnlyWhatWasWritten) {
  TempDir dir;
  FillingDisk disk(1000);
  RecordFile file(disk, dir.path.string(), "DATA.DAT", 10);
  file.open();
  EXPECT_EQ(disk.syncs, 1);  // the directory that gained the new file
  disk.syncs = 0;
  file.read(1);
  file.sync();
  // Reading leaves nothing to flush.
  EXPECT_EQ(disk.syncs, 0);
  file.write(1, "x");
  file.sync();
  file.sync();
  // The second sync in a row finds nothing new and does not reach the disk.
  EXPECT_EQ(disk.syncs, 1);
  file.write(1, "y");
  file.close();
  // Closing flushes the write that no sync had covered yet.
  EXPECT_EQ(disk.syncs, 2);
}

}  // namespace
}  // namespace platform
