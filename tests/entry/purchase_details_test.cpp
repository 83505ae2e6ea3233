// F7, F8 and F9 on the title display and the purchase window, driven headless on catalogues
// written byte by byte; the purchase file is compared byte for byte.
#include <gtest/gtest.h>

#include <cerrno>
#include <map>

#include "app/app.h"
#include "platform/replay.h"
#include "store/journal.h"
#include "support/catalogue.h"
#include "support/headless.h"
#include "support/plain_title.h"

namespace {

using testing_support::Catalogue;
using testing_support::Headless;
using testing_support::HeadlessTest;
using testing_support::NoPurchase;
using testing_support::plain_title;
using testing_support::read_bytes;
using testing_support::TitleFields;

using Records = std::map<int, std::string>;
// A purchase record is 20 bytes: six digits of purchase date, six of last viewed date, then eight
// characters of cost, here a blank, 12.5 and padding. A literal of another length would shift all
// later records in the comparison.
constexpr const char* Bought = "010291123190 12.5   ";

struct PurchaseDetailsTest : HeadlessTest {
  Catalogue catalogue;
  void SetUp() override {
    // Title 1 has full details, title 2 has none and title 3 has a purchase date with a cost of 3
    // but no meaningful last viewed check, so tests pick the state they need by number: the keys
    // 21 are menu option 2 followed by title 1.
    catalogue.titles = {
        {1, plain_title("BOUGHT")}, {2, plain_title("NOT BOUGHT")}, {3, plain_title("OTHER")}};
    catalogue.purchases = {{1, Bought}, {3, "111111222222 3      "}};
  }
  // Writes the catalogue afresh before each run, so a case in a loop does not see what the case
  // before it saved. Changes to the catalogue must be made before this call to reach the files.
  Headless& start(const std::string& script,
                  platform::FileSystem& files = platform::system_files()) {
    catalogue.write(dir.path.string());
    return HeadlessTest::start(script, false, files);
  }
  // The purchase records that differ from the fixture's, by number; a file of another
  // length shows as record 0.
  std::map<int, std::string> changed_purchases() const {
    const std::string file = read_bytes(dir.file("REELCHR3.DAT"));
    std::map<int, std::string> changed;
    if (file.size() != static_cast<std::size_t>(catalogue.purchase_records) * 20)
      changed[0] = "length " + std::to_string(file.size());
    // Records are numbered from 1, so offset 20 is record 2. A partial record at the end is not
    // compared here; it shows through the length check as record 0.
    for (std::size_t at = 0; at + 20 <= file.size(); at += 20) {
      const int n = static_cast<int>(at / 20) + 1;
      auto fixture = catalogue.purchases.find(n);
      // A record the fixture does not list is expected to hold the no-purchase marker, so a stray
      // write to title 2 is reported too.
      const std::string& before =
          fixture != catalogue.purchases.end() ? fixture->second : NoPurchase;
      if (file.substr(at, 20) != before) changed[n] = file.substr(at, 20);
    }
    return changed;
  }
  std::string purchase_file() const { return read_bytes(dir.file("REELCHR3.DAT")); }
};

TEST_F(PurchaseDetailsTest, F9WritesExactlyTheTypedDetails) {
  // F9 asks for seven fields: month, day and year of purchase, the same for last viewed, then the
  // cost. Two digits move on from month and day, but the year needs its Enter, so 010291 takes
  // one. A cost of eight characters fills its field and ends without Enter, and 12345.67 then
  // leaves no room for the leading blank. Leaving all seven empty gives the marker, while a date
  // without a cost gives a cost of 0.
  struct Case {
    const char* name;
    std::string keys;
    std::string record;
  } cases[] = {
      {"a purchase date and a cost", "010291{Enter}{Enter}{Enter}{Enter}12.50{Enter}",
       "010291000000 12.5   "},
      {"everything left empty", "{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}", NoPurchase},
      {"a date and no cost", "3{Enter}7{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}",
       "030700000000 0      "},
      {"the longest cost", "{Enter}{Enter}{Enter}123190{Enter}12345.67",
       "000000123190"
       "12345.67"},
      {"asked anew by a second F9",
       "{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}1{Enter}{F9}{Enter}{Enter}{Enter}{Enter}{Enter}"
       "{Enter}2{Enter}",
       "000000000000 2      "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Headless& h = start("22{Enter}{F9}" + c.keys);
    // Record 2 holds the marker already: the marker written leaves the file as it was.
    const Records expected = c.record == NoPurchase ? Records{} : Records{{2, c.record}};
    EXPECT_EQ(changed_purchases(), expected);
    EXPECT_FALSE(h.keyboard.window_open());
    EXPECT_TRUE(h.keyboard.is_enabled(9)) << "F9 stays armed";
    EXPECT_FALSE(h.keyboard.is_enabled(7)) << "and does not arm F7";
  }
}

TEST_F(PurchaseDetailsTest, NothingIsWrittenBeforeTheWindowEnds) {
  // F1 arrives with month and day typed and the year still open, so a record saved field by field
  // would show up as a change.
  Headless& h = start("22{Enter}{F9}0102{F1}");
  EXPECT_TRUE(h.input.finished());
  EXPECT_TRUE(changed_purchases().empty());
}

TEST_F(PurchaseDetailsTest, F8ChangesOnlyTheLastViewedDateOncePerDisplay) {
  // The six digits replace characters 7 to 12 of the record; the purchase date 010291 and the cost
  // 12.5 must survive the rewrite.
  Headless& h = start("21{Enter}{dump}{F8}050522{Enter}{F8}{dump}");
  EXPECT_EQ(changed_purchases(), (Records{{1, "010291050522 12.5   "}}));
  EXPECT_FALSE(h.keyboard.is_enabled(8));
  // The window is gone, and the second F8 is ignored: the title is still on the screen.
  auto shown = dumps();
  EXPECT_EQ(shown[0], shown[1]);
  EXPECT_EQ(h.input.beeps(), 0);
}

TEST_F(PurchaseDetailsTest, F8LeavingEverythingEmptyGivesBackTheNoPurchaseMarker) {
  // This record has nothing but a last viewed date, so clearing it leaves no details at all. The
  // title must then behave like one never bought, with F9 armed and F7 off.
  catalogue.purchases[1] = "000000123190 0      ";
  Headless& h = start("21{Enter}{F8}{Enter}{Enter}{Enter}");
  EXPECT_EQ(changed_purchases(), (Records{{1, NoPurchase}}));
  EXPECT_TRUE(h.keyboard.is_enabled(9));
  EXPECT_FALSE(h.keyboard.is_enabled(7));
}

struct Shown {
  int row, col;
  std::string text;
};

TEST_F(PurchaseDetailsTest, F7ShowsTheCostAndTheDatesThatWereEntered) {
  // The cost is right-aligned in 14 columns. 120 million needs 15 with its dollar sign, so it
  // spills over behind a percent sign, and 1e999 is capped at 999,999,999,999.99. That text is 20
  // wide from column 24, so column 44 must still hold what was there before. A purchase year of 00
  // drops the origination block and moves the last viewed heading from row 17 to 14. The text abc
  // or nan as cost shows no cost. The literals are split after \x01 because a hex escape would
  // swallow the letters d, e and f.
  struct Case {
    const char* record;
    std::vector<Shown> shown;
  } cases[] = {
      {Bought,
       {{11, 26, "Cost:"},
        {12, 24, "        $12.50"},
        {15, 24, "Origination Date"},
        {16, 29, "01/02/91"},
        {17, 26, "Last Viewed"},
        {18, 29, "12/31/90"}}},
      {"010200000000 1234   ",
       {{11, 26, "Cost:"},
        {12, 24, "     $1,234.00"},
        {14, 25, "Last Viewed"},
        {15, 24, "   "},
        {16, 26, "00/00/00"}}},
      {"121290000000 .5     ", {{12, 24, "         $0.50"}, {18, 29, "00/00/00"}}},
      {"ab\x01"
       "def123190abc     ",
       {{11, 26, "     "},
        {16, 29,
         "ab/\x01"
         "d/ef"},
        {18, 29, "12/31/90"}}},
      {"000000000000nan     ", {{11, 26, "     "}, {12, 24, "   "}}},
      {"000000000000 1.2E+08", {{11, 26, "Cost:"}, {12, 24, "%$120,000,000.00"}}},
      {"0000000000001e999   ", {{12, 24, "%$999,999,999,999.99"}, {12, 44, "\xB0\x0F\xB0"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.record);
    catalogue.purchases[1] = c.record;
    Headless& h = start("21{Enter}{F7}");
    for (const auto& s : c.shown)
      EXPECT_EQ(h.row_text(s.row, s.col, s.col + static_cast<int>(s.text.size()) - 1), s.text)
          << "row " << s.row;
    // The trace is compared whole, so an additional tune, beep or warning fails the case as well.
    EXPECT_EQ(h.trace.str(), "tune MB  T188 E4 E8 C4 O3\nbeep\n");
    EXPECT_TRUE(changed_purchases().empty());
  }
}

TEST_F(PurchaseDetailsTest, F7TwiceLeavesThePageCellForCellWithF3AndF4Live) {
  // The four dumps are the page with its key strip, the window over it, the page after the second
  // F7 and the page after a third F7 that must do nothing.
  Headless& h = start("{F2}21{Enter}{dump}{F7}{dump}{F7}{dump}{F7}{dump}");
  auto shown = dumps();
  ASSERT_GE(shown.size(), 4u);
  EXPECT_NE(shown[0], shown[1]);
  EXPECT_NE(shown[1].find("Origination Date"), std::string::npos);
  // The key strip was taken off for the window and comes back with the page.
  EXPECT_EQ(shown[0], shown[2]);
  EXPECT_EQ(shown[2], shown[3]) << "F7 is off once the window has been hidden";
  EXPECT_TRUE(h.keyboard.is_enabled(3));
  EXPECT_TRUE(h.keyboard.is_enabled(4));
  EXPECT_FALSE(h.keyboard.is_enabled(6));
  EXPECT_TRUE(h.keyboard.is_enabled(2)) << "F2 toggles the strip again, as before F7";
}

TEST_F(PurchaseDetailsTest, F8OverTheF7WindowClosesItFirst) {
  // F8 is pressed with the F7 window still open. If that window were saved as part of the page,
  // closing the F8 window would bring it back and the two dumps would differ.
  start("21{Enter}{dump}{F7}{F8}050522{Enter}{dump}");
  auto shown = dumps();
  EXPECT_EQ(shown[0], shown[1]);
  EXPECT_EQ(changed_purchases(), (Records{{1, "010291050522 12.5   "}}));
}

TEST_F(PurchaseDetailsTest, AKeyOverTheF7WindowGoesOnWithF3AndF4Live) {
  // Title 1 gets a continuation in record 2, so the x pressed over the window has a second page to
  // go to. The file needs two extended records for that one to exist.
  catalogue.titles[1].extended_form = 1;
  catalogue.titles[1].extended_record = 2;
  catalogue.descriptions = {{2, "SECOND PAGE"}};
  catalogue.extended_records = 2;
  Headless& h = start("21{Enter}{F7}x");
  EXPECT_EQ(h.row_text(11, 15, 25), "SECOND PAGE");
  EXPECT_FALSE(h.keyboard.window_open());
  EXPECT_FALSE(h.program.listing.details_shown);
  EXPECT_TRUE(h.keyboard.is_enabled(3));
  EXPECT_TRUE(h.keyboard.is_enabled(4));
  EXPECT_FALSE(h.keyboard.is_enabled(7));
}

TEST_F(PurchaseDetailsTest, InsideAWindowTheDrawingKeysAreDroppedAndComeBackAfter) {
  // F2 and F3 are live on the title but do nothing inside the window; F7, off for a title
  // without details, is an ordinary key that the date beeps at.
  Headless& h = start("22{Enter}{F9}{F2}{F3}{dump}{F7}" + std::string("{Enter}{Enter}{Enter}") +
                      "{Enter}{Enter}{Enter}{Enter}{F2}{dump}");
  auto shown = dumps();
  EXPECT_NE(shown[0].find("DATE TITLE PURCHASED/CREATED"), std::string::npos);
  EXPECT_EQ(shown[0].find("F7 - Show Last Viewed"), std::string::npos);
  EXPECT_NE(shown[1].find("F7 - Show Last Viewed"), std::string::npos) << "F2 works again";
  EXPECT_EQ(h.input.beeps(), 1);

  // The second run does the same for F8 on a title with details. Had F2 been held over instead of
  // dropped, the key strip would be showing at the end.
  Headless& f8 = start("21{Enter}{F8}{F2}{F4}{F9}050522{Enter}");
  EXPECT_FALSE(f8.program.shell.KeyStripShown);
  EXPECT_EQ(f8.input.beeps(), 1) << "F9, off for a title with details, beeps in the date";
  EXPECT_EQ(changed_purchases(), (Records{{1, "010291050522 12.5   "}}));
}

// Fails every write, read, flush or close of the purchase file, as armed.
struct FailingPurchaseFile : platform::FileSystem {
  bool fail_writes = false, fail_reads = false, flush_fails = false, close_fails = false;
  // Starts at -1, which matches no open descriptor, so no failure is injected until the purchase
  // file has been opened.
  int purchase_fd = -1;
  int open(const std::string& path, int flags, int mode) override {
    int fd = FileSystem::open(path, flags, mode);
    if (path.find("REELCHR3") != std::string::npos) purchase_fd = fd;
    return fd;
  }
  // Errors come back as a negative errno value, and the real write is skipped, so the bytes on
  // disk stay as they were.
  ssize_t pwrite(int fd, const void* buffer, size_t count, off_t offset) override {
    if (fail_writes && fd == purchase_fd) return -EIO;
    return FileSystem::pwrite(fd, buffer, count, offset);
  }
  ssize_t pread(int fd, void* buffer, size_t count, off_t offset) override {
    if (fail_reads && fd == purchase_fd) return -EIO;
    return FileSystem::pread(fd, buffer, count, offset);
  }
  // The real flush runs first and just its result is replaced, so the caller is told of a failure
  // although the data went out.
  int fdatasync(int fd) override {
    int status = FileSystem::fdatasync(fd);
    return flush_fails && fd == purchase_fd ? -EIO : status;
  }
  int fsync(int fd) override {
    int status = FileSystem::fsync(fd);
    return flush_fails && fd == purchase_fd ? -EIO : status;
  }
  // The descriptor is really closed before the error is returned, so a failing case does not leak
  // it.
  int close(int fd) override {
    int status = FileSystem::close(fd);
    return close_fails && fd == purchase_fd ? -EIO : status;
  }
};

TEST_F(PurchaseDetailsTest, AFileErrorEndsAtTheWarningAndTheMenuWithNothingElseChanged) {
  // The title file is captured from a catalogue written before any run; start writes the same
  // catalogue again for each case, so the bytes stay comparable.
  const std::string title_file_before = [&] {
    catalogue.write(dir.path.string());
    return read_bytes(dir.file("REELCHRN.DAT"));
  }();
  struct Case {
    const char* name;
    std::string keys;
    bool writes, reads;
  } cases[] = {
      {"F8", "21{Enter}{F8}050522{Enter}{dump}", true, false},
      {"F9", "22{Enter}{F9}{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}5{Enter}{dump}", true, false},
      {"option 2", "21{Enter}{dump}", false, true},
  };
  // F8 and F9 fail when they save, whereas option 2 fails on reading the record for display. All
  // three must end at the menu with the title's keys disarmed.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FailingPurchaseFile files;
    files.fail_writes = c.writes;
    files.fail_reads = c.reads;
    Headless& h = start(c.keys, files);
    EXPECT_NE(h.trace.str().find("WARNING !!!"), std::string::npos);
    EXPECT_NE(dumps().back().find("VIDEO MENU"), std::string::npos);
    EXPECT_FALSE(h.keyboard.window_open());
    for (int trap : {3, 4, 7, 8, 9}) EXPECT_FALSE(h.keyboard.is_enabled(trap)) << trap;
    EXPECT_TRUE(changed_purchases().empty());
    EXPECT_EQ(read_bytes(dir.file("REELCHRN.DAT")), title_file_before);
    run.reset();  // before the file system it uses
  }
}

// The last change reaches the disk only as the program ends: a failure there is told with the
// warning while the screen stands, and comes back as the run's end failure for the exit status.
TEST_F(PurchaseDetailsTest, AFailureToSaveAsTheProgramEndsIsTold) {
  // Each case arms either the flush or the close, not both. In the last one the script simply runs
  // out, so no warning is expected on the screen.
  struct Case {
    bool flush_fails;
    const char* end;
    bool warning;  // the screen still stands: the end came from F1 or 0
  } cases[] = {{true, "{F1}", true},
               {true, "{Esc}0", true},
               {false, "{F1}", true},
               {false, "{Esc}0", true},
               {false, "", false}};
  for (const auto& each : cases) {
    SCOPED_TRACE(std::string(each.flush_fails ? "flush " : "close ") + each.end);
    FailingPurchaseFile files;
    files.flush_fails = each.flush_fails;
    files.close_fails = !each.flush_fails;
    // As the next start does: a step whose flush failed is undone.
    store::recover(platform::system_files(), dir.path.string());
    // The catalogue is written by hand because this test calls the base start directly. It follows
    // the recovery, so whatever that puts back is replaced by the fresh fixture.
    catalogue.write(dir.path.string());
    Headless& h =
        HeadlessTest::start(std::string("21{Enter}{F8}050522{Enter}") + each.end, true, files);
    EXPECT_TRUE(h.input.finished());
    EXPECT_EQ(h.input.showed("A problem has occurred"), each.warning);
    const int failure = app::close_after_run(h.program);
    // A failed flush is reported once: by the operation's own flush, if it makes one, else here.
    if (!each.flush_fails) {
      // The -EIO from close must come through as the device error the exit status is taken from.
      EXPECT_EQ(failure, platform::error::DeviceIoError);
    }
    run.reset();  // before the file system it uses
  }
}

TEST_F(PurchaseDetailsTest, APurchaseFileShorterThanTheTitlesReadsAsNoDetails) {
  // With one record in the file, title 3 lies past its end, and F9 must still be offered. Saving
  // extends the file to three records of 20 bytes, with the new one at offset 40.
  catalogue.purchase_records = 1;
  Headless& h = start("23{Enter}{F9}{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}7{Enter}");
  EXPECT_TRUE(h.keyboard.is_enabled(9));
  const std::string file = purchase_file();
  // Has to stop the test on a mismatch, since substr throws when its start lies beyond the end of
  // the string.
  ASSERT_EQ(file.size(), 60u);
  EXPECT_EQ(file.substr(0, 20), Bought);
  EXPECT_EQ(file.substr(40), "000000000000 7      ");
}

}  // namespace
