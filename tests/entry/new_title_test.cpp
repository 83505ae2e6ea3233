// Option 1 driven headless through whole runs: what lands in the three files, field by field.
#include <fcntl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "app/app.h"
#include "platform/cp437.h"
#include "store/store.h"
#include "support/catalogue.h"
#include "support/headless.h"
#include "support/screen_text.h"

namespace {

using testing_support::free_title_bytes;
using testing_support::Headless;
using testing_support::HeadlessTest;
using testing_support::NoPurchase;
using testing_support::padded;
using testing_support::read_bytes;

// The run that starts without files reads back what the program created under exactly these names,
// so on a case-sensitive file system the mixed case of REELCHR2.Dat counts.
constexpr const char* TitleFile = "REELCHRN.DAT";
constexpr const char* ExtendedFile = "REELCHR2.Dat";
constexpr const char* PurchaseFile = "REELCHR3.DAT";

// The record is 201 bytes, one kind byte and then the text padded to 200, so character k of the
// text, counted from 1, is byte k of the record counted from 0.
std::string extended_record(std::uint8_t kind, const std::string& text = "") {
  return std::string(1, static_cast<char>(kind)) + padded(text, 200);
}

// Equal byte strings, or where they first differ: files are too long to print whole.
testing::AssertionResult same_bytes(const std::string& got, const std::string& expected) {
  if (got == expected) return testing::AssertionSuccess();
  // The scan stops at the end of the shorter string. When one string is the start of the other,
  // the reported byte is the shorter length, and substr at that position gives an empty string
  // instead of throwing.
  std::size_t at = 0;
  while (at < got.size() && at < expected.size() && got[at] == expected[at]) ++at;
  return testing::AssertionFailure()
         << "sizes " << got.size() << " and " << expected.size() << ", first difference at byte "
         << at << ": got \"" << got.substr(at, 40) << "\", expected \"" << expected.substr(at, 40)
         << "\"";
}

using testing_support::times;

// The fields of the form in the order they are asked, each answered by default with the keys
// that take its default.
enum Field {
  // The values count from 0 and index DefaultKeys, and entry() types the fields in this order. A
  // new field has to go in where the form asks for it, with its keys at the same place in
  // DefaultKeys.
  Title,
  Artist,
  Year,
  Medium,
  Classification,
  Purchase,
  Chroma,
  Running,
  Counter,
  Sound,
  Noise,
  Rating,
  Short,
  Layout,
  FieldCount
};
// Fields of one letter take two Enters, one for the default and one to confirm it. The purchase
// window takes seven: three for each of the two dates and one for the cost. The layout question
// takes its digit without Enter. One Enter too few or too many shifts the answers of all later
// fields.
const std::array<std::string, FieldCount> DefaultKeys = {
    "{Enter}",        "{Enter}",
    "{Enter}",        "{Enter}{Enter}",
    "{Enter}{Enter}", "{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}",
    "{Enter}{Enter}", "{Enter}",
    "{Enter}",        "{Enter}{Enter}",
    "{Enter}{Enter}", "{Enter}",
    "{Enter}",        "0"};

// Option 1 with every field from `typed` or its default; fields from `stop` on are left out.
std::string entry(const std::map<Field, std::string>& typed, Field stop = FieldCount) {
  // The 1 chooses the option at the menu.
  std::string keys = "1";
  // The stop is exclusive: entry({}, Year) answers the title and the artist, and the keys run out
  // with the form waiting at the year.
  for (int f = 0; f < stop; ++f) {
    auto given = typed.find(static_cast<Field>(f));
    // Given keys replace the whole default, its Enter included, so a typed answer has to bring the
    // Enter that ends it.
    keys += given == typed.end() ? DefaultKeys[f] : given->second;
  }
  return keys;
}

// The helpers read the files from disk again at each call, so a check made after a run sees what
// that run left there. Record numbers count from 1, as they do in the catalogue's own links.
struct NewTitleTest : HeadlessTest {
  // The three files as a reset leaves them.
  void prepare() {
    // There are 1000 titles and one free record behind them as a sentinel, which is why the
    // purchase file below has only 1000 records.
    write(TitleFile, times(free_title_bytes(), 1001));
    // The placeholder occupies record 1, so the first description of a prepared catalogue goes
    // into record 2.
    write(ExtendedFile, extended_record(store::PlaceholderKind));
    write(PurchaseFile, times(NoPurchase, 1000));
  }
  // The stream is a temporary that closes at the end of the statement, so the bytes are in the
  // file before a run opens it. Old contents are dropped, which lets a test prepare the same
  // directory again.
  void write(const char* name, const std::string& bytes) {
    std::ofstream(dir.file(name), std::ios::binary | std::ios::trunc) << bytes;
  }
  std::string file(const char* name) const { return read_bytes(dir.file(name)); }
  std::string record(const char* name, int length, int n) const {
    // Record 2 of the title file starts at byte 167. A file that ends before the record starts
    // makes substr throw, and one that ends inside it gives a shorter string.
    return file(name).substr(static_cast<std::size_t>((n - 1) * length), length);
  }
  std::string title(int n) const { return record(TitleFile, 167, n); }
  std::string extended(int n) const { return record(ExtendedFile, 201, n); }
  std::string purchase(int n) const { return record(PurchaseFile, 20, n); }
};

// The title loses its leading blanks and is stored in capitals, while the artist and the short
// description keep their letters as typed.
TEST_F(NewTitleTest, ATypedTitleWithoutDescriptionIsStoredByteForByte) {
  prepare();
  const std::string before = file(TitleFile);
  Headless& h = start(entry({{Title, "  a trip to home{Enter}"},
                             {Artist, "Ridley Scott{Enter}"},
                             {Year, "79{Enter}"},
                             {Medium, "v{Enter}"},
                             {Classification, "s{Enter}"},
                             {Chroma, "c{Enter}"},
                             {Running, "120{Enter}"},
                             {Counter, "1:02{Enter}"},
                             {Sound, "s{Enter}"},
                             {Noise, "y{Enter}"},
                             {Rating, "pg{Enter}"},
                             {Short, "A crew meets a beast.{Enter}"}}),
                      true);
  // After the NUL status byte come title, artist, running time 120, medium V, classification S and
  // the short description. "C791:02PGSY" is chroma C, year 79, counter 1:02, rating PG, sound S
  // and noise Y. The four NULs are the empty description link and two blanks end the 167 bytes.
  const std::string expected =
      std::string(1, '\0') + padded("A TRIP TO HOME", 40) + padded("Ridley Scott", 28) + "120VS" +
      padded("A crew meets a beast.", 76) + "C791:02PGSY" + std::string(4, '\0') + "  ";
  EXPECT_EQ(title(1), expected);
  // Byte 167 is where slot 2 begins, so this covers all the other slots and the sentinel.
  EXPECT_TRUE(same_bytes(file(TitleFile).substr(167), before.substr(167))) << "only slot 1";
  EXPECT_EQ(file(ExtendedFile), extended_record(store::PlaceholderKind));
  EXPECT_TRUE(same_bytes(file(PurchaseFile), times(NoPurchase, 1000)));
  EXPECT_EQ(h.input.beeps(), 0);
  EXPECT_TRUE(h.input.showed("REELCHRONICLE - NEW TITLE ENTRY"));
  EXPECT_NE(h.row_text(4, 26, 35), "VIDEO MENU") << "back at the menu";
}

TEST_F(NewTitleTest, EnterEverywhereStoresEveryDefault) {
  prepare();
  start(entry({}));
  // The 68 blanks are the empty title and artist, 40 and 28. "B000000NRMN" is chroma B, year 00,
  // counter 0000, rating NR, sound M and noise N.
  EXPECT_EQ(title(1), std::string(1, '\0') + std::string(68, ' ') + "000OU" + std::string(76, ' ') +
                          "B000000NRMN" + std::string(4, '\0') + "  ");
  EXPECT_EQ(purchase(1), NoPurchase);
}

TEST_F(NewTitleTest, TheTableFormTakesTenRowsAndGrowsTheFileByOneRecord) {
  prepare();
  std::string rows;
  for (int r = 1; r <= 10; ++r) rows += "row " + std::to_string(r) + "{Enter}";
  Headless& h = start(entry({{Layout, "1"}}) + rows);
  // The link is two 16-bit numbers with the low byte first: form 1 for the table, then description
  // record 2. The length 4 has to be given because the literal contains NULs, at which a plain C
  // string would end.
  EXPECT_EQ(title(1).substr(161, 4), std::string("\x01\x00\x02\x00", 4));
  // Two whole records of 201 bytes: the placeholder and the new description.
  ASSERT_EQ(file(ExtendedFile).size(), 402u);
  std::string text;
  for (int r = 1; r <= 10; ++r) text += padded("row " + std::to_string(r), 20);
  EXPECT_EQ(extended(2), extended_record(store::TypedKind, text));
  EXPECT_EQ(extended(2).substr(101, 5), "row 6") << "row 6 starts at character 101";
  EXPECT_EQ(h.input.beeps(), 0);
}

TEST_F(NewTitleTest, TheParagraphFormTakesFourRowsOfFifty) {
  prepare();
  start(entry({{Layout, "2"}}) + "abc{Enter}def{Enter}ghijk{Enter}lmno{Enter}");
  EXPECT_EQ(title(1).substr(161, 4), std::string("\x02\x00\x02\x00", 4));
  // The fourth row needs no padding of its own, since extended_record() fills the text up to 200
  // characters.
  EXPECT_EQ(extended(2), extended_record(store::TypedKind, padded("abc", 50) + padded("def", 50) +
                                                               padded("ghijk", 50) + "lmno"));
}

// Each case types its keys into the first row only. The beeps are counted over the whole run, so
// the default answers before the editor and the empty rows after it must add none.
TEST_F(NewTitleTest, TheEditorsRowRules) {
  struct Case {
    const char* what;
    std::string layout, keys, first_row;
    int beeps;
  };
  // These fill a row of each form exactly, 20 columns for the table and 50 for the paragraph, so
  // that one more key is one too many.
  const std::string twenty = "abcdefghijklmnopqrst", fifty = std::string(50, 'w');
  const Case cases[] = {
      {"a 21st key beeps and is dropped", "1", twenty + "u{Enter}", twenty, 2},
      {"Backspace cannot erase a full row", "1", twenty + "{BS}{Enter}", twenty, 2},
      {"Backspace on an empty table row clears it quietly", "1", "{BS}ab{BS}c{Enter}", "ac", 0},
      {"Backspace on an empty paragraph row beeps", "2", "{BS}ab{Enter}", "ab", 1},
      {"a 51st key beeps", "2", fifty + "x{Enter}", fifty, 2},
      {"a two-character key is not stored", "1", "a{Up}b{Enter}", "ab", 1},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.what);
    prepare();
    const int rows = k.layout == "1" ? 10 : 4;
    std::string rest;
    // The case's own keys end row 1, so nine or three more Enters are needed to finish the form.
    // With fewer, the keys would run out inside the editor.
    for (int r = 2; r <= rows; ++r) rest += "{Enter}";
    Headless& h = start(entry({{Layout, k.layout}}) + k.keys + rest);
    const std::size_t width = k.layout == "1" ? 20 : 50;
    EXPECT_EQ(extended(2).substr(1, width), padded(k.first_row, width));
    // The remaining 180 or 150 characters must be blank, so a refused key has not slipped into the
    // next row.
    EXPECT_EQ(extended(2).substr(1 + width), std::string(200 - width, ' '));
    EXPECT_EQ(h.input.beeps(), k.beeps);
  }
}

TEST_F(NewTitleTest, OnlyOneAndTwoAskForADescription) {
  struct Case {
    std::string keys;
    int beeps;
  };
  // The digits 0, 3 and 9 are all taken quietly as no description. In the last case x, Enter and
  // Up are refused with a beep each, which makes three, and the 0 then answers the question.
  for (const Case& k : {Case{"0", 0}, Case{"3", 0}, Case{"9", 0}, Case{"x{Enter}{Up}0", 3}}) {
    SCOPED_TRACE(k.keys);
    prepare();
    Headless& h = start(entry({{Layout, k.keys}}));
    EXPECT_EQ(title(1).substr(0, 1), std::string(1, '\0'));
    EXPECT_EQ(title(1).substr(161, 4), std::string(4, '\0'));
    EXPECT_EQ(file(ExtendedFile), extended_record(store::PlaceholderKind));
    EXPECT_EQ(h.input.beeps(), k.beeps);
  }
}

TEST_F(NewTitleTest, AnErasedDescriptionIsReusedBeforeTheFileGrows) {
  prepare();
  // Record 3 is the only erased one and lies between two that are in use, so taking any other
  // record or growing the file shows up in the checks below.
  const std::string extended_file = extended_record(store::PlaceholderKind) +
                                    extended_record(store::TypedKind, "KEPT") +
                                    extended_record(store::ErasedKind, "OLD TEXT") +
                                    extended_record(store::TypedKind, "ALSO KEPT");
  write(ExtendedFile, extended_file);
  start(entry({{Layout, "2"}}) + "new{Enter}{Enter}{Enter}{Enter}");
  EXPECT_EQ(title(1).substr(161, 4), std::string("\x02\x00\x03\x00", 4));
  EXPECT_EQ(file(ExtendedFile).size(), extended_file.size());
  EXPECT_EQ(extended(3), extended_record(store::TypedKind, "new"));
  // The first 402 bytes are records 1 and 2, and record 4 starts at byte 603. Neither neighbour of
  // the reused record may change.
  EXPECT_EQ(file(ExtendedFile).substr(0, 402), extended_file.substr(0, 402));
  EXPECT_EQ(extended(4), extended_file.substr(603));
}

TEST_F(NewTitleTest, AFreedSlotInAFullFileIsTaken) {
  std::string titles;
  for (int n = 1; n <= 1001; ++n) {
    std::string record = free_title_bytes();
    // Only slot 17 and the sentinel 1001 stay free, so the search has to pass 16 titles in use and
    // must not run on to the sentinel.
    if (n != 17 && n != 1001) record[0] = '\0';
    // Each record gets its own title, so a write to a wrong slot would be seen. Replacing exactly
    // 40 characters keeps the record at 167 bytes.
    record.replace(1, 40, padded("TITLE " + std::to_string(n), 40));
    titles += record;
  }
  write(TitleFile, titles);
  write(ExtendedFile, extended_record(store::PlaceholderKind));
  write(PurchaseFile, times(NoPurchase, 1000));
  Headless& h = start(entry({{Title, "seventeen{Enter}"}}), true);
  EXPECT_EQ(title(17).substr(0, 10), std::string(1, '\0') + "SEVENTEEN");
  std::string expected = titles;
  // Slot 17 starts at byte 16 * 167 = 2672. With that one record taken from the result, the rest
  // of the file must be as it was.
  expected.replace(16 * 167, 167, title(17));
  EXPECT_TRUE(same_bytes(file(TitleFile), expected));
  EXPECT_TRUE(h.input.showed("TITLE  17 "));
}

TEST_F(NewTitleTest, AFullCatalogueIsSaidAndNothingIsWritten) {
  // The catalogue is full with 1000 titles in use whether record 1001 is marked free or in use. A
  // free sentinel must not be handed out as title 1001.
  for (bool sentinel_in_use : {false, true}) {
    SCOPED_TRACE(sentinel_in_use);
    std::string in_use = free_title_bytes();
    in_use[0] = '\0';
    write(TitleFile, times(in_use, 1000) + (sentinel_in_use ? in_use : free_title_bytes()));
    write(ExtendedFile, extended_record(store::PlaceholderKind));
    write(PurchaseFile, times(NoPurchase, 1000));
    const std::string titles = file(TitleFile);
    // The keys run out at the message, which is then on the screen.
    Headless& h = start("1");
    EXPECT_EQ(h.row_text(1, 1, 17), "ALL TITLES FILLED");
    EXPECT_EQ(h.row_text(2), std::string(80, ' '));
    EXPECT_EQ(h.row_text(3, 1, 23), "Hit any key to continue");
    // Colours are PC palette numbers, foreground first: 15 is bright white and 1 is blue.
    EXPECT_EQ(h.screen.cell(1, 1).attr, platform::attribute(15, 1));
    EXPECT_TRUE(same_bytes(file(TitleFile), titles));
    EXPECT_TRUE(same_bytes(file(PurchaseFile), times(NoPurchase, 1000)));
    EXPECT_EQ(file(ExtendedFile), extended_record(store::PlaceholderKind));
  }
}

TEST_F(NewTitleTest, WithNoDescriptionRecordLeftTheTitleIsKeptWithoutOne) {
  prepare();
  std::string full = extended_record(store::PlaceholderKind);
  // Records 2 to 1001 are 1000 descriptions in use. None is erased and the file may not grow
  // further, so neither way of getting a record is open.
  for (int n = 2; n <= 1001; ++n) full += extended_record(store::TypedKind, "TAKEN");
  write(ExtendedFile, full);
  // The x answers the message about the missing room. The title is stored all the same, with a
  // link of four NULs, so it points to no record.
  Headless& h = start(entry({{Title, "late{Enter}"}, {Layout, "1"}}) + "x", true);
  EXPECT_EQ(title(1).substr(0, 5), std::string(1, '\0') + "LATE");
  EXPECT_EQ(title(1).substr(161, 4), std::string(4, '\0'));
  EXPECT_TRUE(same_bytes(file(ExtendedFile), full));
  EXPECT_TRUE(h.input.showed("NO ROOM FOR AN EXTENDED DESCRIPTION"));
}

TEST_F(NewTitleTest, ANeverPreparedCatalogueTakesSlotOneAndGapsAreFilled) {
  // No files at all: the first title is slot 1, its description record 2 after the
  // placeholder record 1, as the reset would have written it.
  const std::string placeholder = extended_record(store::PlaceholderKind);
  start(entry({{Title, "first{Enter}"}, {Layout, "2"}}) + "x{Enter}{Enter}{Enter}{Enter}");
  // The file holds just the one title: a run without a reset adds no free slots and no sentinel
  // behind it.
  EXPECT_EQ(file(TitleFile).size(), 167u);
  EXPECT_EQ(title(1).substr(161, 4), std::string("\x02\x00\x02\x00", 4));
  EXPECT_EQ(file(ExtendedFile), placeholder + extended_record(store::TypedKind, "x"));
  EXPECT_EQ(file(PurchaseFile), NoPurchase);

  // Slot 40 of a title file that holds 39 titles and no purchase file: records 1 to 39 of
  // the purchase file become the no-purchase marker, not NUL bytes.
  std::string in_use = free_title_bytes();
  in_use[0] = '\0';
  write(TitleFile, times(in_use, 39));
  // The run above created this file, so it has to go for the case to start without one.
  std::filesystem::remove(dir.file(PurchaseFile));
  start(entry({{Purchase, "010291{Enter}{Enter}{Enter}{Enter}{Enter}"}}));
  EXPECT_EQ(file(TitleFile).size(), 40u * 167);
  // The purchase record must have the same number as its title. Record 40 starts at byte 39 * 20 =
  // 780, and the 39 records before it have to be valid ones.
  EXPECT_TRUE(same_bytes(file(PurchaseFile), times(NoPurchase, 39) + "010291000000 0      "));

  // Files cut short inside their first record: that record is not one, and is written over.
  write(TitleFile, std::string(100, '\x01'));
  // Each of the three files is shorter than one record: 100 of 167 bytes, 50 of 201 and 7 of 20.
  write(ExtendedFile, std::string(50, 'x'));
  write(PurchaseFile, std::string(7, '9'));
  start(entry({{Title, "short{Enter}"}, {Layout, "1"}}) +
        "{Enter}{Enter}{Enter}{Enter}{Enter}"
        "{Enter}{Enter}{Enter}{Enter}{Enter}");
  // The exact size shows that the new record began at byte 0 and that nothing of the fragment was
  // kept in front of it.
  EXPECT_EQ(file(TitleFile).size(), 167u);
  EXPECT_EQ(title(1).substr(0, 6), std::string(1, '\0') + "SHORT");
  EXPECT_EQ(title(1).substr(161, 4), std::string("\x01\0\x02\0", 4));
  EXPECT_EQ(file(ExtendedFile), placeholder + extended_record(store::TypedKind));
  EXPECT_EQ(file(PurchaseFile), NoPurchase);
}

// The purchase window of the form: its record is written as soon as the window closes, under
// the cost rules of the purchase details.
TEST_F(NewTitleTest, ThePurchaseWindowWritesTheRecordOfTheSameNumber) {
  struct Case {
    std::string keys, stored;
    int beeps;
  };
  // The stored record is six digits for each date and eight characters for the cost. A refused key
  // beeps and the typing goes on, so 9E99 becomes 999. An eighth character of the cost ends the
  // window without Enter. In the last case only six Enters follow, since the two digits have
  // already finished the month.
  const Case cases[] = {
      {"010291{Enter}123190{Enter}12.50{Enter}", "010291123190 12.5   ", 0},
      {"{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}", NoPurchase, 0},
      {"{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}12.345.6{Enter}", "000000000000 12.3456", 2},
      {"{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}-5{Enter}", "000000000000 5      ", 1},
      {"{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}9E99{Enter}", "000000000000 999    ", 1},
      {"{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}12345678", "00000000000012345678", 1},
      // The key after two digits belongs to the day.
      {"0a1b{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}", "010000000000 0      ", 2},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.keys);
    prepare();
    Headless& h = start(entry({{Purchase, k.keys}}));
    EXPECT_EQ(purchase(1), k.stored);
    EXPECT_EQ(h.input.beeps(), k.beeps);
  }
  // The form under the window comes back whole once it closes.
  prepare();
  // The keys stop before the chroma question, so the screen is the one the closed window left
  // behind.
  Headless& h = start(entry({{Purchase, cases[0].keys}}, Chroma));
  // The expected text is in code page 437 bytes: BA is the double vertical line, B9 the same line
  // with a branch to the left, and DB the full block.
  EXPECT_EQ(h.row_text(10, 23, 51), "L - Laser Disc   \xBA A - Action");
  EXPECT_EQ(h.row_text(14, 40, 76), "\xB9 W - Western   N - Dance   X - Misc.");
  EXPECT_EQ(h.row_text(17, 40, 50), "\xBA SOUND:\xDB\xDB\xDB");
}

// The field rules: each case types one field and leaves the others at their defaults.
TEST_F(NewTitleTest, FieldRules) {
  // The stored text is compared at its full field width, padded with blanks, so left-over
  // characters behind a short answer are caught too.
  struct Case {
    Field field;
    std::string keys;
    int offset, width;  // of the field in the title record
    std::string stored;
    int beeps;
  };
  // These fill their fields exactly: 26 + 14 letters for the title, 28 characters for the artist
  // and 70 + 6 for the short description.
  const std::string forty = "abcdefghijklmnopqrstuvwxyzabcdefghijklmn";
  const std::string upper40 = "ABCDEFGHIJKLMNOPQRSTUVWXYZABCDEFGHIJKLMN";
  const std::string artist28 = "Abcdefghijklmnopqrstuvwxyz12";
  const std::string short76 = std::string(70, 's') + "123456";
  // Keys without {Enter} show that a field ends by itself: "1205" stores 120 as the running time.
  // If it still waited, the default Enters would shift and the title would never be written.
  // Ratings are stored as codes, pg-13 as P3 and nc-17 as NC, while PG13 without its hyphen is
  // unknown and becomes NR. The letter ä is stored as its code page 437 byte 84.
  const Case cases[] = {
      {Title, "  a trip to home{Enter}", 1, 40, "A TRIP TO HOME", 0},
      {Title, forty.substr(0, 38) + "{Enter}", 1, 40, upper40.substr(0, 38), 1},
      {Title, forty + "xy{BS}{Enter}", 1, 40, upper40, 6},
      {Title, forty + "{BS}z{Enter}", 1, 40, upper40.substr(0, 39) + "Z", 5},
      {Title, "{BS}ab{BS}{BS}{BS}c{Enter}", 1, 40, "C", 2},
      {Title, "a{Up}{F2}{F10}bä{Enter}", 1, 40, "AB\x84", 3},
      {Artist, artist28, 41, 28, artist28, 1},
      {Artist, "Ridley Scott{Enter}", 41, 28, "Ridley Scott", 0},
      {Artist, "{BS}a{Left}{Enter}", 41, 28, "a", 2},
      {Year, "87{BS}5{Enter}", 151, 2, "85", 0},
      {Year, "199", 151, 2, "19", 0},
      {Year, "7{Enter}", 151, 2, "7 ", 0},
      {Year, "ab{Up}7{Enter}", 151, 2, "7 ", 3},
      {Year, "00{Enter}", 151, 2, "00", 0},
      {Medium, "v{Enter}", 72, 1, "V", 0},
      {Medium, "q{Enter}", 72, 1, "Q", 0},
      {Medium, "1{Enter}", 72, 1, "O", 0},
      {Medium, "{Down}{Enter}", 72, 1, "O", 0},
      {Medium, "vx", 72, 1, "V", 1},
      {Medium, "v{BS}c{Enter}", 72, 1, "C", 1},
      {Classification, "s{Enter}", 73, 1, "S", 0},
      {Classification, "@{Enter}", 73, 1, "U", 0},
      {Chroma, "a{Enter}", 150, 1, "B", 0},
      {Chroma, "c{Enter}", 150, 1, "C", 0},
      {Running, "1205", 69, 3, "120", 0},
      {Running, "a1b{Up}{Enter}", 69, 3, "1  ", 0},
      {Running, "00{Enter}", 69, 3, "000", 0},
      {Running, "90{Enter}", 69, 3, "90 ", 0},
      {Counter, "1:02{Enter}", 153, 4, "1:02", 0},
      {Counter, "1a2{Enter}", 153, 4, "12  ", 0},
      {Counter, "12345", 153, 4, "1234", 0},
      {Sound, "s{Enter}", 159, 1, "S", 0},
      {Sound, "1{Enter}", 159, 1, "M", 0},
      {Noise, "y{Enter}", 160, 1, "Y", 0},
      {Noise, "x{Enter}", 160, 1, "N", 0},
      {Rating, "nc-17{Enter}", 157, 2, "NC", 0},
      {Rating, "PG13{Enter}", 157, 2, "NR", 0},
      {Rating, "pg-13{Enter}", 157, 2, "P3", 0},
      {Rating, "abcdef", 157, 2, "NR", 0},
      {Rating, "xxx{Enter}", 157, 2, "XX", 0},
      {Rating, "Q{Enter}", 157, 2, "NR", 0},
      {Rating, "g{Up}{Enter}", 157, 2, "G ", 1},
      {Short, short76, 74, 76, short76, 3},
      {Short, "A crew{Right}.{Enter}", 74, 76, "A crew.", 1},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(testing::Message() << "field " << k.field << ": " << k.keys);
    prepare();
    Headless& h = start(entry({{k.field, k.keys}}));
    EXPECT_EQ(
        title(1).substr(static_cast<std::size_t>(k.offset), static_cast<std::size_t>(k.width)),
        padded(k.stored, static_cast<std::size_t>(k.width)));
    EXPECT_EQ(h.input.beeps(), k.beeps);
    // One title case types F2 inside the field, where it has to beep and must not open the key
    // strip.
    EXPECT_FALSE(h.program.shell.KeyStripShown);
  }
}

TEST_F(NewTitleTest, TheRatingIsShownByItsNameCentredInItsWell) {
  struct Case {
    std::string keys, shown;
    int col;
  };
  // A name starts at column 27 + (5 - length) / 2, rounded down: NC-17 at 27, NR and XXX at 28,
  // and R at 29.
  const Case cases[] = {{"nc-17{Enter}", "NC-17", 27},
                        {"pg13{Enter}", "NR", 28},
                        {"xxx{Enter}", "XXX", 28},
                        {"r{Enter}", "R", 29},
                        {"{Enter}", "NR", 28}};
  for (const auto& k : cases) {
    SCOPED_TRACE(k.keys);
    prepare();
    // The keys run out at the short description, with the rating on the screen.
    Headless& h = start(entry({{Rating, k.keys}}, Short));
    // Comparing all six columns also shows that nothing is left beside a short name.
    EXPECT_EQ(h.row_text(20, 27, 32),
              padded(std::string(static_cast<std::size_t>(k.col - 27), ' ') + k.shown, 6));
    EXPECT_EQ(h.screen.cell(20, k.col).attr, platform::attribute(15, 0));
  }
}

TEST_F(NewTitleTest, TheAskedLabelBlinksAndADoneOneIsSteady) {
  prepare();
  Headless& h = start(entry({{Title, "abc{Enter}"}}, Year));
  using platform::attribute;
  EXPECT_EQ(h.row_text(3, 10, 12), " 1 ");
  EXPECT_EQ(h.screen.cell(3, 11).attr, attribute(15, 0));
  EXPECT_EQ(h.screen.cell(5, 5).attr, attribute(15, 6));
  // The blinking foreground is the steady one with 16 added: 15 for the title's label, which is
  // done, and 31 for the date's label, which is being asked.
  EXPECT_EQ(h.screen.cell(7, 53).attr, attribute(31, 6));
  EXPECT_EQ(h.row_text(7, 53, 65), "PROGRAM DATE:");
  EXPECT_EQ(h.row_text(7, 69, 70), "__");
  // The answered field is redrawn as stored, in capitals and with blanks where the underscores
  // were.
  EXPECT_EQ(h.row_text(5, 25, 64), padded("ABC", 40));
  EXPECT_EQ(h.screen.cell(5, 25).attr, attribute(15, 0));
}

// Every file holds whole records, and every title in use links to nothing or to a description
// record that exists and that no other title links to.
void expect_consistent(const std::string& titles, const std::string& extended,
                       const std::string& purchases) {
  // The sizes are checked first, since the loop below cuts the title file into whole records. A
  // failed ASSERT leaves only this function, and the calling test goes on.
  ASSERT_EQ(titles.size() % 167, 0u);
  ASSERT_EQ(extended.size() % 201, 0u);
  ASSERT_EQ(purchases.size() % 20, 0u);
  std::map<int, int> owners;
  for (std::size_t at = 0; at < titles.size(); at += 167) {
    store::TitleRecord title;
    title.assign(std::string_view(titles).substr(at, 167));
    const int n = title.extended_record_number();
    const bool linked = title.extended_form() == 1 || title.extended_form() == 2;
    // A title that is not in use is passed over whatever its link bytes say, and so is one whose
    // form is neither 1 nor 2.
    if (title.status() != store::InUseMarker || !linked || n == 0) continue;
    // Record n ends at byte n * 201, so a link to record 2 needs a file of at least 402 bytes.
    EXPECT_LE(static_cast<std::size_t>(n) * 201, extended.size()) << "link to a missing record";
    // A record met for the first time starts at 0 in the map and becomes 1 here. A second title
    // with the same link makes it 2 and fails.
    EXPECT_EQ(++owners[n], 1) << "record " << n << " linked twice";
  }
}

// The first Enter ends the typed date, three more leave the second date at zeros and the last
// takes the cost of 0.
const std::string Bought = "010291{Enter}{Enter}{Enter}{Enter}{Enter}";
const std::string BoughtRecord = "010291000000 0      ";

// Two moments decide what is on disk: the purchase record is written when its window closes, and
// the title only once the layout question is answered. F1 before either one must leave that file
// as the reset made it.
TEST_F(NewTitleTest, F1AtEveryStageLeavesOnlyWhatWasAlreadyWritten) {
  struct Case {
    const char* what;
    std::string keys;
    bool purchase_written;
    int form;  // of title 1 as written; -1: not written
  };
  const Case cases[] = {
      {"in the title", entry({}, Title) + "ab", false, -1},
      {"at the year", entry({}, Year) + "7", false, -1},
      {"at the medium's confirmation", entry({}, Medium) + "v", false, -1},
      {"in the purchase window", entry({}, Purchase) + "010291", false, -1},
      {"at the chroma", entry({{Purchase, Bought}}, Chroma), true, -1},
      {"in the short description", entry({{Purchase, Bought}}, Short) + "abc", true, -1},
      {"at the layout question", entry({{Purchase, Bought}}, Layout), true, -1},
      {"in the table editor", entry({{Purchase, Bought}, {Layout, "1"}}) + "a{Enter}b", true, 1},
      {"in the paragraph editor", entry({{Purchase, Bought}, {Layout, "2"}}) + "a{Enter}", true, 2},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.what);
    prepare();
    const std::string titles = file(TitleFile);
    // The x behind F1 would still be there to read if the program went on, and the closed title
    // file shows that it ended.
    Headless& h = start(k.keys + "{F1}x");
    EXPECT_FALSE(h.program.store.title_file.is_open()) << "F1 ended the program";
    EXPECT_EQ(purchase(1), k.purchase_written ? BoughtRecord : NoPurchase);
    // Byte 20 is the start of record 2, so the other 999 purchase records are compared.
    EXPECT_TRUE(same_bytes(file(PurchaseFile).substr(20), times(NoPurchase, 999)));
    EXPECT_TRUE(same_bytes(file(TitleFile).substr(167), titles.substr(167)));
    if (k.form < 0) {
      EXPECT_EQ(title(1), free_title_bytes());
      EXPECT_EQ(file(ExtendedFile), extended_record(store::PlaceholderKind));
    } else {
      EXPECT_EQ(title(1).substr(0, 1), std::string(1, '\0'));
      EXPECT_EQ(title(1).substr(161, 4),
                std::string(1, static_cast<char>(k.form)) + std::string("\0\x02\0", 3));
      // The description's record exists before the title links to it: blank, kind 99.
      EXPECT_EQ(extended(2), extended_record(store::TypedKind));
    }
    expect_consistent(file(TitleFile), file(ExtendedFile), file(PurchaseFile));
  }
}

// Fails one write to one of the data files, or writes half of it and then fails.
class FailingFiles : public platform::FileSystem {
 public:
  std::string name;  // of the file whose write fails
  // Writes count from 1, because the counter goes up before it is compared. At the default 0 no
  // write fails.
  int fail_at = 0;   // the number of the write to that file that fails
  bool half_first = false;

  int open(const std::string& path, int flags, int mode) override {
    int fd = FileSystem::open(path, flags, mode);
    // The path is kept for each descriptor because pwrite() gets only the number. When a closed
    // descriptor's number is used again, the new path replaces the old one.
    if (fd >= 0) paths_[fd] = path;
    return fd;
  }
  ssize_t pwrite(int fd, const void* buffer, size_t count, off_t offset) override {
    // The name is compared with the end of the path, since the path also has the test's directory
    // in front. Writes to other files pass through and are not counted.
    if (!paths_[fd].ends_with(name)) return FileSystem::pwrite(fd, buffer, count, offset);
    ++writes_;
    // Half a record goes down; the call that would write the rest fails.
    if (writes_ == fail_at && half_first) return FileSystem::pwrite(fd, buffer, count / 2, offset);
    // Errors come back as a negative errno value, not as -1 with errno set. With half_first the
    // failing call is the one after the short write, so a caller that tries to write the remaining
    // bytes meets the full disk.
    if (writes_ == fail_at || (half_first && writes_ == fail_at + 1)) return -ENOSPC;
    return FileSystem::pwrite(fd, buffer, count, offset);
  }

 private:
  std::map<int, std::string> paths_;
  int writes_ = 0;
};

TEST_F(NewTitleTest, AFailedWriteReachesTheErrorTrapAndLeavesWholeConsistentRecords) {
  struct Case {
    const char* what;
    const char* file;
    int fail_at;
    bool half_first;
    std::string layout;
    int form;  // of title 1 as written; -1: not written
    std::size_t extended_size;
  };
  // A size of 201 means that only the placeholder is left. In the last case the first write
  // reserved a blank record and the title already links to it. Only the second write, with the
  // text, fails, so both stay and the file has 402 bytes.
  const Case cases[] = {
      {"the purchase record", PurchaseFile, 1, false, "0", -1, 201},
      {"the reserved description record, cut short", ExtendedFile, 1, true, "1", -1, 201},
      // The record taken for the description goes back with the title: they are one step.
      {"the title record", TitleFile, 1, false, "2", -1, 201},
      {"the title record without description", TitleFile, 1, false, "0", -1, 201},
      {"the typed description", ExtendedFile, 2, false, "2", 2, 402},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.what);
    prepare();
    FailingFiles files;
    files.name = k.file;
    files.fail_at = k.fail_at;
    files.half_first = k.half_first;
    // The run is built by hand here so that it gets the failing files. They have to be set up
    // before it starts.
    run = std::make_unique<Headless>(
        entry({{Purchase, Bought}, {Layout, k.layout}}) + "a{Enter}{Enter}{Enter}{Enter}",
        dir.path.string(), files);
    // Recording must be on before the run, since the checks below search the screens shown on the
    // way and not just the last one.
    run->input.recording = true;
    app::run(run->program);
    const auto& shown = run->input.shown;
    auto warning = std::find_if(shown.begin(), shown.end(), [](const std::string& screen) {
      return screen.find("WARNING !!!") != std::string::npos;
    });
    ASSERT_NE(warning, shown.end());
    // The search starts at the warning, so the menu from the beginning of the run does not count:
    // the program has to come back to it after the error.
    EXPECT_NE(std::find_if(warning, shown.end(),
                           [](const std::string& screen) {
                             return screen.find("VIDEO MENU") != std::string::npos;
                           }),
              shown.end())
        << "then the menu";
    // In the cut-short case half of record 2, 100 bytes, had reached the file. The size shows that
    // they were taken away again.
    EXPECT_EQ(file(ExtendedFile).size(), k.extended_size);
    if (k.form < 0)
      EXPECT_EQ(title(1), free_title_bytes());
    else
      EXPECT_EQ(title(1).substr(161, 4), std::string("\x02\0\x02\0", 4));
    expect_consistent(file(TitleFile), file(ExtendedFile), file(PurchaseFile));
    run.reset();  // before the files it writes through
  }
}

}  // namespace
