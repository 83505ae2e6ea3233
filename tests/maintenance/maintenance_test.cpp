// Options 7 and 8 driven headless over a small catalogue, comparing all three files before and
// after.
#include <gtest/gtest.h>

#include <cerrno>
#include <string>

#include "app/app.h"
#include "maintenance/catalogue_fixture.h"
#include "maintenance/maintenance.h"
#include "support/headless.h"

namespace {

using namespace testing_support;

std::string lines_of(const std::string& name, int count, int width) {
  std::string text;
  for (int line = 1; line <= count; ++line) text += padded(name + " line " + std::to_string(line), width);
  return text;
}

// Titles 1 to 11 and descriptions 1 to 5:
//  1 ALIEN, table in record 2        2 THE FLY, paragraph in record 3
//  3 free, its old link names 2      4 BRAZIL, no description
//  5 and 6 both name record 4        7 link -3, 8 link 5000, 9 link past the end (record 9)
// 10 a damaged status (9)            11 form 7 naming record 3 (no description)
// Record 5 is erased, so it is the one a new description takes.
Catalogue fixture() {
  Catalogue c;
  c.titles = title_bytes(0, "ALIEN", 1, 2) + title_bytes(0, "THE FLY", 2, 3) +
             title_bytes(7, "OLD TITLE", 1, 2) + title_bytes(0, "BRAZIL") +
             title_bytes(0, "TWIN ONE", 1, 4) + title_bytes(0, "TWIN TWO", 1, 4) +
             title_bytes(0, "MINUS THREE", 1, -3) + title_bytes(0, "FIVE THOUSAND", 2, 5000) +
             title_bytes(0, "PAST THE END", 1, 9) + title_bytes(9, "DAMAGED STATUS") +
             title_bytes(0, "FORM SEVEN", 7, 3);
  c.extended = extended_bytes(255, "") + extended_bytes(99, lines_of("ALIEN", 10, 20)) +
               extended_bytes(0, lines_of("FLY", 4, 50)) + extended_bytes(99, lines_of("TWIN", 10, 20)) +
               extended_bytes(101, "");
  for (int n = 1; n <= 11; ++n) c.purchases += Bought;
  return c;
}

// Keys of option 7 for title n, up to the letter menu.
std::string option7(int n) {
  return "7" + std::to_string(n) + "{Enter}";
}

struct MaintenanceTest : HeadlessTest {
  Catalogue before = fixture();

  // `record` keeps every screen shown, for messages seen only during a pause.
  Headless& start(const std::string& script, bool record = false,
                  platform::FileSystem& files = platform::system_files()) {
    run.reset();
    before.write(dir);
    run = std::make_unique<Headless>(script, dir.path.string(), files);
    run->input.recording = record;
    app::run(run->program);
    return *run;
  }
  Catalogue after() const { return Catalogue::read(dir); }
};

struct LetterCase {
  std::string name, keys;
  int offset;
  std::string bytes;  // the field's new bytes; empty: nothing changes
};

TEST_F(MaintenanceTest, EachLetterChangesOnlyTheBytesOfItsField) {
  const LetterCase cases[] = {
      {"A upper-cased, leading blanks dropped", "a  brazil 2{Enter}", 1, padded("BRAZIL 2", 40)},
      {"A ends at the 40th character", "a" + std::string(40, 'q'), 1, std::string(40, 'Q')},
      {"A nothing typed keeps the title", "a{Enter}", 1, ""},
      {"A only blanks keep the title", "a   {Enter}", 1, ""},
      {"B as typed", "bMel Brooks{Enter}", 41, padded("Mel Brooks", 28)},
      {"B nothing typed stores blanks", "b{Enter}", 41, std::string(28, ' ')},
      {"B a cursor key is not stored", "bM{Up}e{Enter}", 41, padded("Me", 28)},
      {"C upper-cased", "cl", 72, "L"},
      {"C Enter keeps the code", "c{Enter}", 72, ""},
      {"C Escape keeps the code", "C{Esc}", 72, ""},
      {"C a cursor key waits for the next", "c{Up}{F5}b", 72, "B"},
      {"D any letter", "dx", 150, "X"},
      {"E ends at a key that is no digit", "e12x", 69, "12 "},
      {"E the key after three digits is dropped", "e1234", 69, "123"},
      {"E nothing typed stores blanks", "e{Enter}", 69, "   "},
      {"F four characters", "f12:3", 153, "12:3"},
      {"G one digit", "g8{Enter}", 151, "8 "},
      {"G the key after two is dropped", "g915", 151, "91"},
      {"H", "hd", 73, "D"},
      {"I", "ih", 159, "H"},
      {"J", "jy", 160, "Y"},
      {"K PG-13 in lower case", "kpg-13", 157, "P3"},
      {"K a blank for the hyphen", "kpg 13{Enter}", 157, "NR"},
      {"K one letter", "kg{Enter}", 157, "G "},
      {"L as typed", "lThe Kafka of Whitehall{Enter}", 74, padded("The Kafka of Whitehall", 76)},
      {"L ends at the 76th character", "l" + std::string(76, 'd'), 74, std::string(76, 'd')},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    start(option7(4) + c.keys);
    Catalogue expected = before;
    if (!c.bytes.empty()) expected.set_title(4, c.offset, c.bytes);
    EXPECT_EQ(after(), expected);
  }
}

TEST_F(MaintenanceTest, RefusalsLeaveAllThreeFilesAsTheyWere) {
  const std::string refusals[] = {
      // Numbers outside 1 to 1000, and slots without a title (free, damaged, past the end).
      "70{Enter}", "71001{Enter}", "7-5{Enter}", "7{Enter}", "73{Enter}a", "710{Enter}a",
      "712{Enter}a",
      // Keys outside the letter menu.
      option7(4) + "n", option7(4) + "{Esc}", option7(4) + "{Enter}", option7(4) + "{F5}",
      option7(4) + "{Up}", option7(4) + "5",
      // Option 8: numbers, slots without a title, and every answer but Y.
      "80{Enter}", "8{Enter}", "81001{Enter}", "83{Enter}y", "810{Enter}y", "81{Enter}n",
      "81{Enter}{Enter}", "81{Enter}{Esc}", "81{Enter}{F5}"};
  for (const auto& keys : refusals) {
    SCOPED_TRACE(keys);
    start(keys);
    EXPECT_EQ(after(), before);
  }
}

TEST_F(MaintenanceTest, RefusedNumbersAreSaidSo) {
  Headless& invalid = start("71001{Enter}", true);
  EXPECT_TRUE(invalid.input.showed("INVALID NUMBER!"));
  EXPECT_EQ(invalid.input.beeps(), 1);
  Headless& free = start("73{Enter}", true);
  EXPECT_TRUE(free.input.showed(" 3 IS AN NULL RECORD"));
  Headless& deleted_free = start("83{Enter}", true);
  EXPECT_TRUE(deleted_free.input.showed(" 3 IS AN NULL RECORD"));
  Headless& letters = start("7abc{Enter}4{Enter}q", true);
  EXPECT_TRUE(letters.input.showed("Redo from start"));
  EXPECT_EQ(letters.input.beeps(), 1);  // at the letter q
}

TEST_F(MaintenanceTest, DeleteFreesTheSlotItsDescriptionAndItsPurchaseRecord) {
  start("81{Enter}y", true);
  Catalogue expected = before;
  expected.set_title(1, 0, "\x07");
  expected.set_extended(2, extended_bytes(101, ""));
  expected.set_purchase(1, NoPurchase);
  EXPECT_EQ(after(), expected);
  EXPECT_TRUE(run->input.showed("The Title is..."));
  EXPECT_TRUE(run->input.showed("Sure?...(Y/N) "));
}

TEST_F(MaintenanceTest, DeleteWritesNoDescriptionThatIsAbsentSharedOrDamaged) {
  // BRAZIL has none, TWIN ONE shares record 4 with TWIN TWO, then the damaged links.
  for (int n : {4, 5, 7, 8, 9, 11}) {
    SCOPED_TRACE(n);
    start("8" + std::to_string(n) + "{Enter}Y");
    Catalogue expected = before;
    expected.set_title(n, 0, "\x07");
    expected.set_purchase(n, NoPurchase);
    EXPECT_EQ(after(), expected);
  }
}

TEST_F(MaintenanceTest, TheLastOfTwoSharingTitlesFreesTheRecord) {
  start("85{Enter}y86{Enter}y");
  Catalogue expected = before;
  expected.set_title(5, 0, "\x07");
  expected.set_title(6, 0, "\x07");
  expected.set_extended(4, extended_bytes(101, ""));
  expected.set_purchase(5, NoPurchase);
  expected.set_purchase(6, NoPurchase);
  EXPECT_EQ(after(), expected);
}

TEST_F(MaintenanceTest, ADeletedTitleIsANullRecordToOptionSeven) {
  Headless& h = start("84{Enter}y74{Enter}", true);
  EXPECT_TRUE(h.input.showed(" 4 IS AN NULL RECORD"));
}

TEST_F(MaintenanceTest, TheTitleShownBeforeTheQuestionIsCentred) {
  const std::pair<int, int> cases[] = {{1, 38}, {2, 36}, {5, 36}};  // ALIEN, THE FLY, TWIN ONE
  for (auto [n, column] : cases) {
    Headless& h = start("8" + std::to_string(n) + "{Enter}{dump}");
    const std::string title = h.program.store.title.title();
    const std::string shown = title.substr(0, title.find_last_not_of(' ') + 1);
    EXPECT_EQ(h.row_text(18, column, column + static_cast<int>(shown.size()) - 1), shown) << n;
    EXPECT_EQ(h.row_text(18, column - 1, column - 1), " ") << n;
  }
}

// Fails every write to one of the files.
struct FailingWrites : platform::FileSystem {
  std::string failing;  // a name, without regard to case
  std::string opened;
  int fd = -1;
  int open(const std::string& path, int flags, int mode) override {
    int result = FileSystem::open(path, flags, mode);
    std::string lower;
    for (char ch : path) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    if (lower.ends_with(failing)) fd = result;
    return result;
  }
  ssize_t pwrite(int file, const void* buffer, size_t count, off_t offset) override {
    if (file == fd) return -ENOSPC;
    return FileSystem::pwrite(file, buffer, count, offset);
  }
};

TEST_F(MaintenanceTest, AFailedWriteReachesTheTrapAndWhatWasWrittenBeforeIsWhole) {
  struct FailureCase {
    std::string file, keys;
    std::vector<int> freed_titles;  // the title writes that were done before the failure
  };
  const FailureCase cases[] = {
      {"reelchrn.dat", option7(4) + "bMel Brooks{Enter}", {}},
      {"reelchrn.dat", "81{Enter}y", {}},
      {"reelchr2.dat", "81{Enter}y", {1}},
      {"reelchr3.dat", "81{Enter}y", {1}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file + " " + c.keys);
    FailingWrites files;
    files.failing = c.file;
    Headless& h = start(c.keys + "{dump}", true, files);
    EXPECT_TRUE(h.input.showed("WARNING !!!"));
    EXPECT_NE(h.dumps.str().find("VIDEO MENU"), std::string::npos) << "the menu after the trap";
    Catalogue expected = before;
    for (int n : c.freed_titles) expected.set_title(n, 0, "\x07");
    if (c.file == "reelchr3.dat") expected.set_extended(2, extended_bytes(101, ""));
    EXPECT_EQ(after(), expected);
    run.reset();  // before the file interface it uses goes
  }
}

TEST(EntryBox, EdgesAndBarFollowTheWidth) {
  struct BoxCase {
    int width, left, right, bar_first, bar_last;
  };
  const BoxCase cases[] = {{4, 38, 43, 40, 41},  {5, 38, 44, 40, 42},  {6, 37, 44, 39, 42},
                           {7, 36, 44, 38, 42},  {32, 24, 57, 26, 55}, {44, 18, 63, 20, 61},
                           {78, 1, 80, 3, 78}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.width);
    TempDir dir;
    Headless h("", dir.path.string());
    h.screen.set_colour(15, 1);
    h.screen.clear();
    maintenance::draw_entry_box(h.program, c.width);
    const std::string line(static_cast<std::size_t>(c.width), '\xC4');
    EXPECT_EQ(h.row_text(10, c.left, c.right), "\xDA" + line + "\xBF");
    EXPECT_EQ(h.row_text(12, c.left, c.right), "\xC0" + line + "\xD9");
    EXPECT_EQ(h.row_text(11, c.left, c.left), "\xB3");
    EXPECT_EQ(h.row_text(11, c.right, c.right), "\xB3");
    const std::string bar(static_cast<std::size_t>(c.bar_last - c.bar_first + 1), '\xDB');
    EXPECT_EQ(h.row_text(11, c.bar_first, c.bar_last), bar);
    EXPECT_EQ(h.screen.cell(11, c.bar_first).attr, platform::attribute(0, 1));
    if (c.left > 1) {
      EXPECT_EQ(h.row_text(10, c.left - 1, c.left - 1), " ");
    }
    EXPECT_EQ(h.screen.foreground(), 15);
    EXPECT_EQ(h.screen.background(), 0);
  }
}

}  // namespace
