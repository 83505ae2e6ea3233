// Menu option 9: the warning, the confirmation, and the exact state of the three files after
// a reset, or their exact old state after any other key.
#include <gtest/gtest.h>

#include <cctype>
#include <cerrno>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "app/app.h"
#include "console/console.h"
#include "platform/errors.h"
#include "store/store.h"
#include "support/catalogue.h"
#include "support/headless.h"

namespace store {
namespace {

using app::reset_all_files;

using testing_support::Files;
using testing_support::files_of;
using testing_support::free_title_bytes;
using testing_support::Headless;
using testing_support::read_bytes;
using testing_support::TempDir;
using testing_support::write_bytes;

// A catalogue in use: titles with descriptions and purchase data, the title and purchase files
// longer than a reset makes them.
void fill_catalogue(const TempDir& dir) {
  std::string titles;
  // 1010 titles are nine more than the 1001 a reset rewrites, which lets a test see that the rest
  // is left alone.
  for (int n = 1; n <= 1010; ++n) {
    TitleRecord record;
    record.set_status(InUseMarker);
    record.set_title("TITLE " + std::to_string(n));
    record.set_extended_form(1);
    // Descriptions start at record 2, because record 1 of the extended file is the placeholder.
    record.set_extended_record(static_cast<std::int16_t>(n + 1));
    titles += record.bytes();
  }
  write_bytes(dir.file("REELCHRN.DAT"), titles);
  // 40 records of 201 bytes here, and 1003 of 20 bytes in the purchase file, three more than the
  // 1000 a reset rewrites.
  write_bytes(dir.file("REELCHR2.Dat"), std::string(201 * 40, 'c'));
  write_bytes(dir.file("REELCHR3.DAT"), std::string(20 * 1003, '7'));
}

// Rows and columns count from 1 and row_text includes its last column: 46 cells from column 17 are
// columns 17 to 62.
std::string cells(const Headless& h, int row, int col, int count) {
  return h.row_text(row, col, col + count - 1);
}

std::uint8_t attr_at(const Headless& h, int row, int col) {
  return h.screen.cell(row, col).attr;
}

// Calls the reset directly, without the menu and its error trap, so a failure would reach the test
// as an exception. The store's files must be open first.
void run_reset(Headless& h) {
  h.program.store.open_all();
  reset_all_files(h.program);
}

TEST(ResetAllFiles, YOrYLeavesExactlyTheResetFiles) {
  for (const char* key : {"Y", "y"}) {
    SCOPED_TRACE(key);
    TempDir dir;
    fill_catalogue(dir);
    // Taken before the program opens anything, this copy serves both for the untouched tail and
    // for the comparison with the .bak files.
    const Files before = files_of(dir);
    Headless h(key, dir.path.string());
    run_reset(h);

    Files after = files_of(dir);
    // The size is settled first, because the substr calls below depend on it: the file keeps its
    // 1010 records and is not cut to 1001.
    ASSERT_EQ(after.titles.size(), 1010u * 167);
    for (int n = 1; n <= 1001; ++n)
      ASSERT_EQ(after.titles.substr((n - 1) * 167u, 167), free_title_bytes()) << "title " << n;
    EXPECT_EQ(after.titles.substr(1001 * 167), before.titles.substr(1001 * 167))
        << "records beyond 1001 stay as they were";

    ASSERT_EQ(after.extended.size(), 201u);
    // The cast is needed because char may be signed, and the byte 255 would then compare as -1.
    EXPECT_EQ(static_cast<unsigned char>(after.extended[0]), 255);

    ASSERT_EQ(after.purchases.size(), 1003u * 20);
    for (int n = 1; n <= 1000; ++n)
      ASSERT_EQ(after.purchases.substr((n - 1) * 20u, 20), ".+    .+    00000000") << n;
    // Record 1001 starts at byte 1000 * 20 = 20000; the three records from there on, 60 bytes,
    // keep their old content.
    EXPECT_EQ(after.purchases.substr(20000), std::string(60, '7'));

    // The files now behave as a new catalogue.
    EXPECT_EQ(find_free_title_slot(h.program.store), 1);
    // The answer is 2 and not 1, since the placeholder occupies the first record.
    EXPECT_EQ(find_free_extended_record(h.program.store), 2);

    // The catalogue it replaced is kept beside it, byte for byte.
    const Files kept{read_bytes(dir.file("REELCHRN.DAT.bak")),
                     read_bytes(dir.file("REELCHR2.Dat.bak")),
                     read_bytes(dir.file("REELCHR3.DAT.bak"))};
    EXPECT_TRUE(kept == before);
  }
}

TEST(ResetAllFiles, NewFilesComeOutAtTheirResetSizes) {
  TempDir dir;
  Headless h("Y", dir.path.string());
  run_reset(h);
  Files after = files_of(dir);
  // 1001 records of 167 bytes are 167167; the purchase file below has 1000 of 20.
  EXPECT_EQ(after.titles.size(), 167167u);
  EXPECT_EQ(after.extended.size(), 201u);
  EXPECT_EQ(after.purchases.size(), 20000u);
  // The placeholder stays the only record of the extended file until a description is stored.
  h.program.store.extended.set_kind(99);
  // The free record is number 2, so the file grows to 2 * 201 = 402 bytes. Had the placeholder
  // been taken for a free record, it would have been overwritten and the size would still be 201.
  h.program.store.write_extended(find_free_extended_record(h.program.store));
  EXPECT_EQ(read_bytes(dir.file("REELCHR2.Dat")).size(), 402u);
}

TEST(ResetAllFiles, AnyOtherKeyLeavesEveryByteAsItWas) {
  // Besides the obvious refusals, the list has keys that do not stand for a printable character,
  // such as F3 and PgDn; they too must count as a refusal.
  for (const char* script : {"n", "N", "{Enter}", "{Esc}", " ", "1", "{F3}", "{PgDn}", "{BS}"}) {
    SCOPED_TRACE(script);
    TempDir dir;
    fill_catalogue(dir);
    const Files before = files_of(dir);
    Headless h(script, dir.path.string());
    run_reset(h);
    EXPECT_TRUE(files_of(dir) == before);
  }
}

TEST(ResetAllFiles, TheWarningScreen) {
  TempDir dir;
  Headless h("n", dir.path.string());
  run_reset(h);
  // A foreground of 16 or more means blinking: 29 is colour 13 with 16 added.
  const auto warning = platform::attribute(29, 1);
  const auto white = platform::attribute(15, 1);
  const auto yellow = platform::attribute(14, 1);
  EXPECT_EQ(h.input.beeps(), 1);
  // The text is drawn in two colours: nine cells for the warning word and its marks, columns 17 to
  // 25, then 37 in white, columns 26 to 62. The attribute checks below take both ends of each
  // part.
  EXPECT_EQ(cells(h, 10, 17, 9 + 37), "WARNING!! YOU HAVE DECIDED TO DELETE ALL FILES");
  EXPECT_EQ(attr_at(h, 10, 17), warning);
  EXPECT_EQ(attr_at(h, 10, 25), warning);
  EXPECT_EQ(attr_at(h, 10, 26), white);
  EXPECT_EQ(attr_at(h, 10, 62), white);
  EXPECT_EQ(cells(h, 12, 20, 35), "THIS WILL DESTROY ALL DATA ENTRIES.");
  EXPECT_EQ(cells(h, 13, 22, 25), "TO CONTINUE TYPE \"Y\" ELSE");
  EXPECT_EQ(attr_at(h, 13, 38), white);
  // The text starts at column 22 and 17 characters come before the first quote, so the quoted Y
  // takes columns 39 to 41; the cells on either side must still be white.
  for (int col = 39; col <= 41; ++col) EXPECT_EQ(attr_at(h, 13, col), yellow) << col;
  EXPECT_EQ(attr_at(h, 13, 42), white);
  EXPECT_EQ(cells(h, 14, 20, 35), "HIT ANY OTHER KEY TO RETURN TO MENU");
  EXPECT_EQ(attr_at(h, 14, 20), white);
  // Declining shows nothing more.
  EXPECT_EQ(cells(h, 16, 30, 3), "   ");
  EXPECT_EQ(cells(h, 17, 38, 18), std::string(18, ' '));
}

TEST(ResetAllFiles, ConfirmingShowsYesAndRemoving) {
  TempDir dir;
  Headless h("y", dir.path.string());
  run_reset(h);
  EXPECT_EQ(cells(h, 16, 30, 3), "YES");
  EXPECT_EQ(attr_at(h, 16, 30), platform::attribute(14, 1));
  EXPECT_EQ(cells(h, 17, 38, 18), "REMOVING ALL FILES");
  EXPECT_EQ(attr_at(h, 17, 38), platform::attribute(30, 1));
  // Column 55 is the last of the 18 characters from column 38, so the blinking must reach the end
  // of the text.
  EXPECT_TRUE(platform::blinks(attr_at(h, 17, 55)));
}

TEST(ResetAllFiles, TheKeyStripStaysOnTopOfTheWarningAndF2TakesItAway) {
  TempDir dir;
  // A run that never had the strip gives the picture which the second run must match once F2 has
  // removed it.
  Headless plain("n", dir.path.string());
  run_reset(plain);

  // The dump is taken while the reset waits for its answer, with the strip still up; F2 then
  // removes it and n declines, so the files stay out of the matter.
  Headless h("{dump}{F2}n", dir.path.string());
  h.keyboard.bind(2, [&h] { app::toggle_key_strip(h.program); });
  h.keyboard.enable(2);
  // As the menu leaves it: the strip was opened over the menu, then the screen was cleared.
  console::open_window(h.program, catalogue::KeyStripScreen);
  // The window was opened directly and not through the toggle, so the flag is set by hand; it
  // tells the program that the strip is on, although the clear that follows wipes it from the
  // screen.
  h.program.shell.KeyStripShown = true;
  h.screen.clear();
  run_reset(h);

  const std::string dump = h.dumps.str();
  EXPECT_NE(dump.substr(0, dump.find("--\n")).find("F1"), std::string::npos)
      << "the strip is drawn over the warning";
  EXPECT_FALSE(h.program.shell.KeyStripShown);
  // All 2000 cells are compared with their colours, so a remnant of the strip or a hole in the
  // warning under it would show.
  for (int row = 1; row <= 25; ++row)
    for (int col = 1; col <= 80; ++col)
      ASSERT_TRUE(h.screen.cell(row, col) == plain.screen.cell(row, col)) << row << "," << col;
}

TEST(ResetAllFiles, EverySpellingOfTheExtendedFileGoes) {
  TempDir dir;
  // The three lengths differ from each other and from the 201 bytes of a new file, so an old file
  // left under the expected name could not pass for the new one.
  write_bytes(dir.file("REELCHR2.Dat"), std::string(201 * 3, 'a'));
  write_bytes(dir.file("reelchr2.DAT"), std::string(201 * 5, 'b'));
  write_bytes(dir.file("Reelchr2.dat"), std::string(201 * 7, 'c'));
  Headless h("Y", dir.path.string());
  run_reset(h);
  int spellings = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir.path)) {
    std::string name = entry.path().filename().string();
    // The cast to unsigned char comes first because toupper is undefined for negative values other
    // than EOF.
    for (auto& ch : name) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    if (name == "REELCHR2.DAT") ++spellings;
  }
  EXPECT_EQ(spellings, 1);
  EXPECT_EQ(read_bytes(dir.file("REELCHR2.Dat")).size(), 201u);
}

// Counts the calls on the files by name and can fail one of them.
class RecordingFiles : public platform::FileSystem {
 public:
  enum class Call { Write, Flush };
  std::vector<std::pair<Call, std::string>> calls;  // with the file's name
  // Writes are counted from 1 over all files together, in the order they are made; the journal and
  // the copies count as well.
  int fail_write = 0;                               // the number of the write that fails; 0: none
  int fail_errno = ENOSPC;
  bool fail_unlink = false;

  int open(const std::string& path, int flags, int mode) override {
    int fd = FileSystem::open(path, flags, mode);
    // The later calls bring only a descriptor, so the name is noted here. A descriptor number used
    // again after a close takes the name of its new file.
    if (fd >= 0) names_[fd] = std::filesystem::path(path).filename().string();
    return fd;
  }
  ssize_t pwrite(int fd, const void* buffer, size_t count, off_t offset) override {
    // The call is noted before it can fail, so a failed write is in the list too.
    calls.emplace_back(Call::Write, names_[fd]);
    // Failure is reported as a negative errno value. The count reaches fail_write just once, so
    // later writes go through, which lets a rollback restore the files with the same object.
    if (++writes == fail_write) return -fail_errno;
    return FileSystem::pwrite(fd, buffer, count, offset);
  }
  int fdatasync(int fd) override {
    // Both kinds of flush are noted alike, so the tests do not depend on which of the two the
    // store uses for a file.
    calls.emplace_back(Call::Flush, names_[fd]);
    return FileSystem::fdatasync(fd);
  }
  int fsync(int fd) override {
    calls.emplace_back(Call::Flush, names_[fd]);
    return FileSystem::fsync(fd);
  }
  int unlink(const std::string& path) override {
    // Unlike the failing write, this fails at every call until the flag is cleared.
    return fail_unlink ? -EACCES : FileSystem::unlink(path);
  }

 private:
  std::map<int, std::string> names_;
  int writes = 0;
};

TEST(ResetAllFiles, WritesJournalsAndFlushesOncePerFileNotPerRecord) {
  TempDir dir;
  fill_catalogue(dir);
  RecordingFiles files;
  Headless h("Y", dir.path.string(), files);
  run_reset(h);
  // The commit comes before the counting, so the flushes it makes are in the list.
  h.program.store.commit();
  std::map<std::string, int> writes, flushes;
  // The condition picks one of the two maps, and a name seen for the first time starts at zero.
  // Asking later for a name that was never noted also gives 0.
  for (const auto& [call, name] : files.calls)
    ++(call == RecordingFiles::Call::Write ? writes : flushes)[name];
  EXPECT_EQ(writes["REELCHRN.DAT"], 1) << "all 1001 records in one write";
  EXPECT_EQ(writes["REELCHR3.DAT"], 1);
  EXPECT_EQ(writes["REELCHR2.Dat"], 1);
  EXPECT_EQ(writes["REELCHRN.JNL"], 3) << "the old bytes of each file in one write";
  EXPECT_EQ(flushes["REELCHRN.JNL"], 3);
  for (const char* name : {"REELCHRN.DAT", "REELCHR2.Dat", "REELCHR3.DAT"})
    EXPECT_EQ(flushes[name], 1) << name;
  // The journal is on the disk before the first record changes, and each file is flushed
  // after its last write.
  std::set<std::string> unflushed;
  // Once set, this stays set: it says that the journal was flushed at least once before the write
  // being looked at.
  bool journal_flushed = false;
  for (const auto& [call, name] : files.calls) {
    if (call == RecordingFiles::Call::Flush) {
      // The set holds the files written since their last flush. A write after the flush puts the
      // name back, so an empty set at the end means that no write was left waiting.
      unflushed.erase(name);
      journal_flushed = journal_flushed || name == "REELCHRN.JNL";
    } else if (name.ends_with(".DAT") || name.ends_with(".Dat")) {
      // Only the three data files come here; the journal ends in .JNL and the copies in .bak, so
      // neither is held to this order.
      ASSERT_TRUE(journal_flushed) << "a record of " << name << " was written before the journal";
      unflushed.insert(name);
    }
  }
  EXPECT_TRUE(unflushed.empty()) << unflushed.size() << " files were never flushed";
}

TEST(ResetAllFiles, AFileFailureReachesTheErrorTrapAndIsUndoneWhole) {
  struct Case {
    const char* what;
    int fail_write;
    int fail_errno;
    bool fail_unlink;
    // The number the DeviceError must carry, which is the program's own error number and not the
    // errno value.
    int number;
  };
  // Three writes journal the files, five copy them; then the titles, the purchases and the
  // placeholder.
  const Case cases[] = {
      {"the journal cannot be written", 1, EIO, false, platform::error::DeviceIoError},
      {"the copies cannot be made", 4, EROFS, false, platform::error::PermissionDenied},
      {"the disk full at the titles", 9, ENOSPC, false, platform::error::DiskFull},
      {"the disk full at the purchases", 10, ENOSPC, false, platform::error::DiskFull},
      {"the placeholder cannot be written", 11, EIO, false, platform::error::DeviceIoError},
      {"the extended file cannot be deleted", 0, 0, true, platform::error::PermissionDenied},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.what);
    TempDir dir;
    fill_catalogue(dir);
    const Files before = files_of(dir);
    RecordingFiles files;
    // By the count above, writes 1 to 3 are the journal, 4 to 8 the copies, 9 the titles, 10 the
    // purchases and 11 the placeholder. A change in how the store divides its writes moves these
    // numbers.
    files.fail_write = k.fail_write;
    files.fail_errno = k.fail_errno;
    files.fail_unlink = k.fail_unlink;
    Headless h("Y", dir.path.string(), files);
    h.program.store.open_all();
    // The exception is caught by hand because its number matters as well as its type.
    try {
      reset_all_files(h.program);
      ADD_FAILURE() << "the reset went through";
    } catch (const platform::DeviceError& e) {
      EXPECT_EQ(e.number, k.number);
    }
    // Deleting must work again before the rollback, after which the journal has to be gone.
    files.fail_unlink = false;
    h.program.store.roll_back();
    EXPECT_TRUE(files_of(dir) == before);
    EXPECT_FALSE(std::filesystem::exists(dir.file("REELCHRN.JNL")));
  }
}

TEST(ResetAllFiles, MenuOptionNineThroughAWholeRun) {
  TempDir dir;
  fill_catalogue(dir);
  // The 9 chooses the reset, y confirms it and 0 ends the program at the menu it returns to.
  Headless h("9y0", dir.path.string());
  app::run(h.program);
  EXPECT_EQ(read_bytes(dir.file("REELCHR2.Dat")).size(), 201u);
  EXPECT_EQ(read_bytes(dir.file("REELCHRN.DAT")).substr(0, 167), free_title_bytes());
  EXPECT_FALSE(h.program.store.title_file.is_open()) << "the run ended through end_program";
}

TEST(ResetAllFiles, AFullDiskDuringTheResetLeavesTheProgramRunning) {
  TempDir dir;
  fill_catalogue(dir);
  const Files before = files_of(dir);
  RecordingFiles files;
  // The ninth write is the one to the title file, as in the table of failures above, since the
  // catalogue is the same.
  files.fail_write = 9;
  // The error trap undoes the reset and returns to the menu, where 0 ends the run as usual.
  Headless h("9y{dump}0", dir.path.string(), files);
  app::run(h.program);
  EXPECT_TRUE(files_of(dir) == before);
  // Just the dump asked for: had the keys run out before the program ended, there would be a
  // second one.
  ASSERT_EQ(h.input.dumps(), 1);
  EXPECT_NE(h.dumps.str().find("9 - Delete All Entries"), std::string::npos)
      << "back at the main menu after the error trap";
  EXPECT_TRUE(h.input.finished()) << "the 0 after the failure was read at the menu";
}

}  // namespace
}  // namespace store
