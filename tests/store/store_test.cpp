// The record buffers against real files: where records land, what a missing or damaged record
// reads as, and the two allocations.
#include "store/store.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/errors.h"
#include "support/catalogue.h"
#include "support/headless.h"

namespace store {
namespace {

using testing_support::free_title_bytes;
using testing_support::read_bytes;
using testing_support::TempDir;
using testing_support::write_bytes;

// Builds the record through the program's own TitleRecord, whereas free_title_bytes() lays its
// bytes out by hand, so a comparison of the two also checks the record code against the file
// layout.
std::string title_bytes(std::uint8_t status, std::string_view title = "",
                        std::int16_t extended_record = 0) {
  TitleRecord record;
  record.set_status(status);
  record.set_title(title);
  record.set_extended_record(extended_record);
  return record.bytes();
}

// One kind byte and 200 text bytes make a record of 201, so two records are 402 bytes. The default
// fill is not blank, which lets a test tell an old record from one written over with spaces.
std::string extended_bytes(std::uint8_t kind, char fill = 'x') {
  return std::string(1, static_cast<char>(kind)) + std::string(200, fill);
}

// A catalogue directory with a store over it; files are written before open().
struct Catalogue {
  // Must stay declared before the store, whose initializer takes its path. Members are destroyed
  // in reverse order, so the store also goes before the directory is removed.
  TempDir dir;
  Store store{platform::system_files(), dir.path.string()};

  std::string title_path() const { return dir.file("REELCHRN.DAT"); }
  std::string extended_path() const { return dir.file("REELCHR2.Dat"); }
  std::string purchase_path() const { return dir.file("REELCHR3.DAT"); }
  void open() { store.open_all(); }
};

// n records of the title file, status from `status_of(n)`.
template <typename StatusOf>
std::string title_file(int records, StatusOf status_of) {
  std::string bytes;
  // Records count from 1, so the bytes of record n start at (n - 1) * 167. The number in each
  // title shows which record a later read fetched.
  for (int n = 1; n <= records; ++n)
    bytes += title_bytes(status_of(n), "TITLE " + std::to_string(n));
  return bytes;
}

TEST(Store, RecordNLiesAtOffsetNMinusOneTimesTheLength) {
  Catalogue c;
  c.open();
  c.store.title.set_status(InUseMarker);
  c.store.title.set_title("THIRD");
  // The file is still empty here, so writing record 3 must also produce records 1 and 2; that is
  // why the size expected below is 3 * 167 and not 167.
  c.store.write_title(3);
  c.store.purchase.set_purchased("010291");
  c.store.write_purchase(2);
  c.store.extended.set_kind(99);
  c.store.write_extended(2);

  std::string titles = read_bytes(c.title_path());
  ASSERT_EQ(titles.size(), 3u * 167);
  // 334 is 2 * 167, the start of record 3. Taking the rest of the string also proves that nothing
  // follows the record.
  EXPECT_EQ(titles.substr(334), c.store.title.bytes());
  EXPECT_EQ(read_bytes(c.purchase_path()).substr(20), "010291.+    00000000");
  EXPECT_EQ(read_bytes(c.extended_path()).size(), 402u);

  // Clears the buffer first; otherwise the checks below would pass on what was set before the
  // write, even if the read did nothing.
  c.store.title = TitleRecord{};
  c.store.read_title(3);
  EXPECT_EQ(c.store.title.title(), "THIRD" + std::string(35, ' '));
  EXPECT_EQ(c.store.title.status(), InUseMarker);
}

TEST(Store, RecordsTheFileDoesNotHoldReadAsEmptyRecords) {
  Catalogue c;
  // Records in use everywhere, so a read that wrongly reached the file would show it.
  write_bytes(c.title_path(), title_file(1100, [](int) { return InUseMarker; }));
  // 1100 records lie beyond the highest purchase number, 1000, so number 1001 is refused by its
  // range although the file has bytes there.
  write_bytes(c.purchase_path(), std::string(1100 * 20, '1'));
  write_bytes(c.extended_path(), extended_bytes(99) + extended_bytes(99).substr(0, 150));
  c.open();

  // The values sit on both sides of the valid range: 0 is just below the first record and 1002
  // just above the last, 1001.
  for (int n : {-3, 0, 1002, 5000, 32767}) {
    SCOPED_TRACE(n);
    // Loads a record in use first, so the free record expected after the second read cannot be a
    // leftover in the buffer.
    c.store.read_title(1);
    c.store.read_title(n);
    EXPECT_EQ(c.store.title.bytes(), free_title_bytes());
  }
  for (int n : {-3, 0, 1001, 5000}) {
    SCOPED_TRACE(n);
    c.store.read_purchase(1);
    c.store.read_purchase(n);
    EXPECT_EQ(c.store.purchase.bytes(), ".+    .+    00000000");
  }
  // Record 2 is cut short: it is past the end as much as record 3 is.
  for (int n : {-3, 0, 2, 3, 1002, 5000}) {
    SCOPED_TRACE(n);
    c.store.read_extended(1);
    // The flag describes the latest read: it has to be false again here after the previous round
    // left it true, or the check after the next read would prove nothing.
    ASSERT_FALSE(c.store.extended_end_of_file());
    c.store.read_extended(n);
    EXPECT_TRUE(c.store.extended_end_of_file());
    EXPECT_EQ(c.store.extended.kind(), 0);
    EXPECT_EQ(c.store.extended.text(), std::string(200, ' '));
  }
}

TEST(Store, ARunOfTitlesReadsAsEachReadWouldAndEndsFreePastTheFile) {
  Catalogue c;
  // Five whole records and a torn sixth.
  write_bytes(c.title_path(), title_file(6, [](int n) {
                                return n == 2 ? FreeMarker : InUseMarker;
                              }).substr(0, 5 * 167 + 40));
  c.open();
  // Both ends of the run are included, so 1 to 8 gives eight records, the last three of them (6 to
  // 8) supplied as free ones because the file holds only five whole records.
  const auto run = c.store.read_titles(1, 8);
  ASSERT_EQ(run.size(), 8u);
  for (int n = 1; n <= 8; ++n) {
    c.store.read_title(n);
    EXPECT_EQ(run[static_cast<std::size_t>(n - 1)].bytes(), c.store.title.bytes()) << n;
  }
  EXPECT_EQ(run[5].bytes(), free_title_bytes());
  // Puts title 1 in the buffer, so that finding title 4 there afterwards must be the work of
  // read_titles.
  c.store.read_title(1);
  EXPECT_EQ(c.store.read_titles(3, 4).size(), 2u);
  EXPECT_EQ(c.store.title.title().substr(0, 7), "TITLE 4");  // the buffer holds the last
  EXPECT_EQ(c.store.read_titles(1000, 1200).size(), 2u);     // never past the sentinel
}

TEST(Store, FilesNeverResetReadAsAnEmptyCatalogue) {
  Catalogue c;
  c.open();
  c.store.read_title(1);
  EXPECT_EQ(c.store.title.status(), FreeMarker);
  c.store.read_purchase(1);
  EXPECT_EQ(c.store.purchase.purchased(), NoPurchaseDate);
  // A record past the end reads as free, so the search stops at slot 1 of an empty file. The
  // extended search answers 2 instead, because record 1 is kept for the placeholder.
  EXPECT_EQ(find_free_title_slot(c.store), 1);
  EXPECT_EQ(find_free_extended_record(c.store), 2);
  // Reading creates nothing: the files stay empty.
  EXPECT_EQ(read_bytes(c.title_path()).size(), 0u);
  EXPECT_EQ(read_bytes(c.extended_path()).size(), 0u);
}

TEST(Store, AWriteOutsideTheFileRecordsFailsAndTouchesNothing) {
  Catalogue c;
  c.open();
  struct Case {
    const char* what;
    std::function<void()> write;
  };
  // The numbers just outside the limits matter most: 1002 for titles and descriptions, 1001 for
  // purchases, which have one record fewer. The lambdas hold the catalogue by reference and so
  // must run while it lives.
  const Case cases[] = {
      {"title 0", [&] { c.store.write_title(0); }},
      {"title 1002", [&] { c.store.write_title(1002); }},
      {"extended -3", [&] { c.store.write_extended(-3); }},
      {"extended 1002", [&] { c.store.write_extended(1002); }},
      {"extended 5000", [&] { c.store.write_extended(5000); }},
      {"purchase 1001", [&] { c.store.write_purchase(1001); }},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.what);
    try {
      k.write();
      // Reached only when the write did not throw. The failure is not fatal, so the remaining
      // cases still run.
      ADD_FAILURE() << "the write went through";
    } catch (const platform::DeviceError& e) {
      EXPECT_EQ(e.number, platform::error::BadRecordNumber);
    }
  }
  // A write past the end normally fills the gap before it. Empty files show that the number is
  // refused before such filling starts.
  EXPECT_EQ(read_bytes(c.title_path()).size(), 0u);
  EXPECT_EQ(read_bytes(c.extended_path()).size(), 0u);
  EXPECT_EQ(read_bytes(c.purchase_path()).size(), 0u);
}

TEST(FindFreeTitleSlot, TakesTheFirstFreeSlotAndStopsAtTheSentinel) {
  struct Case {
    const char* what;
    int records;
    std::function<std::uint8_t(int)> status_of;
    int slot;
  };
  // Record 1001 ends the search whatever its status: it is the answer when free and also when in
  // use, and a free slot at 1002 is not reached. In the 40-title file, record 41 reads as free
  // because it is past the end.
  const Case cases[] = {
      {"reset file", 1001, [](int) { return FreeMarker; }, 1},
      {"titles 1 to 1000 in use", 1001, [](int n) { return n == 1001 ? FreeMarker : InUseMarker; },
       1001},
      {"title 17 freed", 1001,
       [](int n) { return n == 17 || n == 1001 ? FreeMarker : InUseMarker; }, 17},
      {"damaged status is not free", 1001,
       [](int n) { return n < 5 ? std::uint8_t{9} : FreeMarker; }, 5},
      {"sentinel in use, free slots beyond it", 1010,
       [](int n) { return n > 1001 ? FreeMarker : InUseMarker; }, 1001},
      {"file of 40 titles, never reset", 40, [](int) { return InUseMarker; }, 41},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.what);
    Catalogue c;
    write_bytes(c.title_path(), title_file(k.records, k.status_of));
    c.open();
    EXPECT_EQ(find_free_title_slot(c.store), k.slot);
  }
}

TEST(FindFreeTitleSlot, LeavesTheFoundRecordInTheBuffer) {
  Catalogue c;
  std::string file = title_file(30, [](int) { return InUseMarker; });
  // Offset 16 * 167 is the start of record 17. The replacement has the same length, so the records
  // after it keep their places.
  file.replace(16 * 167, 167, title_bytes(FreeMarker, "DELETED ONE", 7));
  write_bytes(c.title_path(), file);
  c.open();
  ASSERT_EQ(find_free_title_slot(c.store), 17);
  EXPECT_EQ(c.store.title.title(), "DELETED ONE" + std::string(29, ' '));
  // Being free does not clear the old link: the buffer still carries record number 7 after the
  // search, so code that fills the slot has to set the link itself.
  EXPECT_EQ(c.store.title.extended_record(), 7);
}

TEST(FindFreeExtendedRecord, ReusesErasedRecordsBeforeTheFileGrows) {
  Catalogue c;
  write_bytes(c.extended_path(), extended_bytes(PlaceholderKind, ' '));
  c.open();

  ASSERT_EQ(find_free_extended_record(c.store), 2);
  c.store.extended.set_kind(99);
  c.store.write_extended(2);
  EXPECT_EQ(read_bytes(c.extended_path()).size(), 402u);
  ASSERT_EQ(find_free_extended_record(c.store), 3);
  // No kind is set before this write: the buffer goes out as the search left it, and the next
  // search must still count record 3 as used and answer 4.
  c.store.write_extended(3);
  ASSERT_EQ(find_free_extended_record(c.store), 4);
  c.store.write_extended(4);

  // Deleting the title of record 3 erases it: the next description goes there.
  c.store.read_extended(3);
  c.store.extended.set_kind(ErasedKind);
  c.store.write_extended(3);
  ASSERT_EQ(find_free_extended_record(c.store), 3);
  c.store.extended.set_kind(99);
  c.store.write_extended(3);
  // Still four records, 804 bytes: the erased record 3 was written in place and the file did not
  // grow.
  EXPECT_EQ(read_bytes(c.extended_path()).size(), 4u * 201);
  EXPECT_EQ(find_free_extended_record(c.store), 5);
}

TEST(FindFreeExtendedRecord, NeverGoesBeyondRecord1001) {
  Catalogue c;
  std::string file;
  // Only record 1003 is erased, and it lies beyond the limit. The search must not find it and
  // answers 1001 although that record is in use, so the answer alone does not prove the record
  // free.
  for (int n = 1; n <= 1005; ++n) file += extended_bytes(n == 1003 ? ErasedKind : 99);
  write_bytes(c.extended_path(), file);
  c.open();
  EXPECT_EQ(find_free_extended_record(c.store), 1001);
}

TEST(FindFreeExtendedRecord, ATornLastRecordIsTakenAsPastTheEnd) {
  Catalogue c;
  write_bytes(c.extended_path(), extended_bytes(PlaceholderKind) + std::string(100, 'y'));
  c.open();
  ASSERT_EQ(find_free_extended_record(c.store), 2);
  c.store.write_extended(2);
  // Record 2 starts at byte 201, over the 100 torn bytes. Appending after them would have given
  // 502 bytes.
  EXPECT_EQ(read_bytes(c.extended_path()).size(), 402u);
}

TEST(Store, AWritePastTheEndFillsTheGapWithEmptyRecords) {
  Catalogue c;
  // The title file ends in a cut-off record: it is part of the gap, not a record to keep.
  write_bytes(c.title_path(), title_bytes(InUseMarker, "KEPT") + std::string(60, '\x01'));
  write_bytes(c.extended_path(), extended_bytes(PlaceholderKind, ' '));
  c.open();
  c.store.title.set_status(InUseMarker);
  c.store.write_title(4);
  c.store.purchase.set_purchased("010291");
  c.store.write_purchase(3);
  c.store.extended.set_kind(TypedKind);
  c.store.write_extended(3);

  const std::string titles = read_bytes(c.title_path());
  ASSERT_EQ(titles.size(), 4u * 167);
  EXPECT_EQ(titles.substr(0, 167), title_bytes(InUseMarker, "KEPT"));
  // Records 2 and 3 are the gap before record 4. The 60 stray bytes after the first record must be
  // gone, replaced by the start of a proper free record.
  EXPECT_EQ(titles.substr(167, 334), free_title_bytes() + free_title_bytes());
  EXPECT_EQ(read_bytes(c.purchase_path()),
            std::string(".+    .+    00000000.+    .+    00000000") + "010291.+    00000000");
  const std::string extended = read_bytes(c.extended_path());
  ASSERT_EQ(extended.size(), 3u * 201);
  // The filler is marked erased, not merely blank, because the search for a free record looks at
  // the kind; a blank record of another kind would never be reused.
  EXPECT_EQ(extended.substr(201, 201), extended_bytes(ErasedKind, ' '));
  EXPECT_EQ(find_free_extended_record(c.store), 2) << "the filled record is free for reuse";
}

TEST(ReserveExtendedRecord, WritesTheFreeRecordBlankBeforeAnythingLinksToIt) {
  struct Case {
    const char* what;
    std::string file;
    int expected;
  };
  // Builds a file of `count` records, the first one the placeholder. `erased` is the number of the
  // one erased record, and 0 means none, since numbering starts at 1.
  auto records = [](int count, int erased) {
    std::string file = extended_bytes(PlaceholderKind);
    for (int n = 2; n <= count; ++n) file += extended_bytes(n == erased ? ErasedKind : TypedKind);
    return file;
  };
  const Case cases[] = {
      {"a reset file", records(1, 0), 2},
      {"an erased record before the end", records(5, 3), 3},
      {"a file that was never prepared", "", 2},
      {"record 1 erased: it stays the placeholder's", extended_bytes(ErasedKind), 2},
      {"a thousand records: 1001 is past the end", records(1000, 0), 1001},
      {"record 1001 erased", records(1001, 1001), 1001},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.what);
    Catalogue c;
    write_bytes(c.extended_path(), k.file);
    c.open();
    ASSERT_EQ(reserve_extended_record(c.store), k.expected);
    const std::string after = read_bytes(c.extended_path());
    // Fatal on purpose: substr throws when its start is past the end of the string, so a file that
    // is too short has to stop the test here.
    ASSERT_GE(after.size(), static_cast<std::size_t>(k.expected) * 201);
    EXPECT_EQ(after.substr((k.expected - 1) * 201, 201), extended_bytes(TypedKind, ' '));
    EXPECT_EQ(c.store.extended.kind(), TypedKind);
  }
}

TEST(ReserveExtendedRecord, AFileNeverPreparedGetsThePlaceholderFirstAsTheResetWritesIt) {
  Catalogue c;
  c.open();
  ASSERT_EQ(reserve_extended_record(c.store), 2);
  EXPECT_EQ(read_bytes(c.extended_path()),
            extended_bytes(PlaceholderKind, ' ') + extended_bytes(TypedKind, ' '));
  // The first reservation already marked record 2 as typed, so a second one moves on to 3 even
  // though no description was stored in between.
  EXPECT_EQ(reserve_extended_record(c.store), 3);
}

TEST(ReserveExtendedRecord, AFullFileGivesNoneAndWritesNothing) {
  Catalogue c;
  std::string file = extended_bytes(PlaceholderKind);
  for (int n = 2; n <= 1001; ++n) file += extended_bytes(TypedKind);
  write_bytes(c.extended_path(), file);
  c.open();
  // Here 0 means that no record is available, unlike find_free_extended_record, which answers 1001
  // for a full file. Callers must check for 0 before they write or link.
  EXPECT_EQ(reserve_extended_record(c.store), 0);
  EXPECT_EQ(read_bytes(c.extended_path()), file);
}

// What the readers of a title do with its record: its link, its description, its cost.
struct Reading {
  int link;
  bool past_end;
  double cost;
  int free_slot;
  int free_extended;
};

// Follows the link from title 1 to its description, then runs the two searches last, because they
// read through the same record buffers. The end-of-file flag is likewise copied before a later
// read of the extended file can change it.
Reading read_title_one(Store& store) {
  Reading r{};
  store.read_title(1);
  // A link outside the valid range comes back as 0, as -3 and 5000 do in the cases below, while 40
  // is in range and stays 40 even when the file is shorter. Reading record 0 then counts as past
  // the end.
  r.link = store.title.extended_record_number();
  store.read_extended(r.link);
  r.past_end = store.extended_end_of_file();
  store.read_purchase(1);
  r.cost = store.purchase.cost_value();
  r.free_slot = find_free_title_slot(store);
  r.free_extended = find_free_extended_record(store);
  return r;
}

TEST(Store, DamagedFilesReadWithoutHarm) {
  struct Case {
    const char* what;
    std::string titles, extended, purchases;
    Reading expected;
  };
  const std::string placeholder_and_one = extended_bytes(255) + extended_bytes(99);
  // The expected values are link, past_end, cost, free_slot and free_extended, in that order. In
  // the last case both link bytes are 1, so the link is 1 + 256 = 257, past a file of two records.
  // Status 1 is not free, so the three titles count as used and the free slot is 4; kind 255 in
  // record 2 is not erased, so the free description is 3.
  const Case cases[] = {
      {"sound title with description",
       title_bytes(0, "A", 2),
       placeholder_and_one,
       "010291000000 12.5   ",
       {2, false, 12.5, 2, 3}},
      {"status 9",
       title_bytes(9, "A", 2),
       placeholder_and_one,
       ".+    .+    00000000",
       {2, false, 0, 2, 3}},
      {"extended_record -3", title_bytes(0, "A", -3), placeholder_and_one, "", {0, true, 0, 2, 3}},
      {"extended_record 5000",
       title_bytes(0, "A", 5000),
       placeholder_and_one,
       "",
       {0, true, 0, 2, 3}},
      {"extended_record past the end of the file",
       title_bytes(0, "A", 40),
       placeholder_and_one,
       "",
       {40, true, 0, 2, 3}},
      {"a 100-byte title file",
       title_bytes(0, "A").substr(0, 100),
       placeholder_and_one,
       "",
       {0, true, 0, 1, 3}},
      {"a cost that is not a number",
       title_bytes(0),
       "",
       "010291000000$12.50AB",
       {0, true, 0, 2, 2}},
      {"unprintable bytes everywhere",
       std::string(167 * 3, '\x01'),
       std::string(402, '\xff'),
       std::string(20, '\x1b'),
       {257, true, 0, 4, 3}},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.what);
    Catalogue c;
    write_bytes(c.title_path(), k.titles);
    write_bytes(c.extended_path(), k.extended);
    write_bytes(c.purchase_path(), k.purchases);
    c.open();
    Reading got = read_title_one(c.store);
    EXPECT_EQ(got.link, k.expected.link);
    EXPECT_EQ(got.past_end, k.expected.past_end);
    EXPECT_DOUBLE_EQ(got.cost, k.expected.cost);
    EXPECT_EQ(got.free_slot, k.expected.free_slot);
    EXPECT_EQ(got.free_extended, k.expected.free_extended);
  }
}

}  // namespace
}  // namespace store
