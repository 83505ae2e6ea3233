// The byte layout of the three records: where each field lies, how text and integers are
// encoded, and what a damaged field reads as.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "store/store.h"

namespace store {
namespace {

// A value stored into one field must land at exactly its offset and width and nowhere else.
struct FieldCase {
  const char* field;
  // Counted from zero; byte 0 is the status, so the title starts at 1.
  int offset;
  int width;
  // Setter and getter are member function pointers of TitleRecord, wrapped so that one loop can
  // serve every field.
  std::function<void(TitleRecord&, std::string_view)> set;
  std::function<std::string(const TitleRecord&)> get;
};

TEST(TitleRecord, EachTextFieldLiesAtItsOffsetAndWidth) {
  const FieldCase cases[] = {
      {"title", 1, 40, &TitleRecord::set_title, &TitleRecord::title},
      {"artist", 41, 28, &TitleRecord::set_artist, &TitleRecord::artist},
      {"running_time", 69, 3, &TitleRecord::set_running_time, &TitleRecord::running_time},
      {"medium", 72, 1, &TitleRecord::set_medium, &TitleRecord::medium},
      {"classification", 73, 1, &TitleRecord::set_classification, &TitleRecord::classification},
      {"short_description", 74, 76, &TitleRecord::set_short_description,
       &TitleRecord::short_description},
      {"chroma", 150, 1, &TitleRecord::set_chroma, &TitleRecord::chroma},
      {"year", 151, 2, &TitleRecord::set_year, &TitleRecord::year},
      {"counter_index", 153, 4, &TitleRecord::set_counter_index, &TitleRecord::counter_index},
      {"rating", 157, 2, &TitleRecord::set_rating, &TitleRecord::rating},
      {"sound", 159, 1, &TitleRecord::set_sound, &TitleRecord::sound},
      {"noise_reduction", 160, 1, &TitleRecord::set_noise_reduction, &TitleRecord::noise_reduction},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.field);
    TitleRecord record;
    const std::string before = record.bytes();
    std::string value(static_cast<std::size_t>(c.width), '#');
    // Eight characters too many. Had the setter not cut them, they would run into the next field
    // and the comparison of the whole record would show it.
    c.set(record, value + "overflow");
    ASSERT_EQ(record.bytes().size(), 167u);
    std::string expected = before;
    // Built from the untouched record with only this field's bytes exchanged, so a wrong offset or
    // width shows up as well as a spill.
    expected.replace(static_cast<std::size_t>(c.offset), value.size(), value);
    EXPECT_EQ(record.bytes(), expected);
    EXPECT_EQ(c.get(record), value);
  }
}

TEST(TitleRecord, TextIsCutAtTheWidthAndPaddedWithSpaces) {
  TitleRecord record;
  record.set_title(std::string(40, 'A') + "BCDEF");
  record.set_artist("Abc");
  EXPECT_EQ(record.title(), std::string(40, 'A'));
  // The artist follows the 40 title bytes that begin at 1, hence offset 41.
  EXPECT_EQ(record.bytes().substr(41, 28), "Abc" + std::string(25, ' '));
  EXPECT_EQ(record.bytes()[69], ' ') << "the cut text must not spill into running_time";
  // A shorter value replaces the whole field, leaving nothing of the longer one before it.
  record.set_title("LONG TITLE");
  record.set_title("UP");
  EXPECT_EQ(record.title(), "UP" + std::string(38, ' '));
}

TEST(TitleRecord, IntegersAreSixteenBitLittleEndian) {
  struct Case {
    std::int16_t value;
    unsigned char low, high;
  };
  // 1001 is 0x03E9, stored as E9 then 03. Negative numbers are two's complement: -3 is 0xFFFD,
  // stored as FD then FF.
  const Case cases[] = {{0, 0, 0},        {258, 2, 1},         {1001, 0xE9, 0x03},
                        {-3, 0xFD, 0xFF}, {32767, 0xFF, 0x7F}, {-32768, 0x00, 0x80}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    TitleRecord record;
    // Both integer fields get the same value, the record link at bytes 163 and 164 and the form at
    // 161 and 162.
    record.set_extended_record(c.value);
    record.set_extended_form(c.value);
    EXPECT_EQ(static_cast<unsigned char>(record.bytes()[163]), c.low);
    EXPECT_EQ(static_cast<unsigned char>(record.bytes()[164]), c.high);
    EXPECT_EQ(static_cast<unsigned char>(record.bytes()[161]), c.low);
    EXPECT_EQ(static_cast<unsigned char>(record.bytes()[162]), c.high);
    EXPECT_EQ(record.extended_record(), c.value);
    EXPECT_EQ(record.extended_form(), c.value);
  }
}

TEST(TitleRecord, ADamagedLinkNamesNoExtendedRecord) {
  struct Case {
    std::int16_t stored;
    int number;
  };
  // A link counts only from 1 to 1001. 1002 is the first one too high, and it and the negative
  // values read as 0, the same as no link.
  const Case cases[] = {{0, 0},    {1, 1},  {2, 2},      {1001, 1001}, {1002, 0},
                        {5000, 0}, {-3, 0}, {-32768, 0}, {32767, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored);
    TitleRecord record;
    record.set_extended_record(c.stored);
    EXPECT_EQ(record.extended_record_number(), c.number);
  }
}

TEST(TitleRecord, AssignTakesTheBytesAsTheyAre) {
  std::string raw(167, '\0');
  // Multiples of 7 cut to a byte give 167 different values, many of them no text: 37 times 7 is
  // 259, stored as 3. A byte that was moved or translated would be noticed.
  for (int i = 0; i < 167; ++i) raw[static_cast<std::size_t>(i)] = static_cast<char>(i * 7);
  TitleRecord record;
  record.assign(raw);
  EXPECT_EQ(record.bytes(), raw);
  EXPECT_EQ(record.status(), 0);
  EXPECT_EQ(record.title(), raw.substr(1, 40));
  // A short record is padded, a long one cut: the buffer keeps its length.
  record.assign("\x07short");
  // Six characters and 161 spaces make up the 167 bytes.
  EXPECT_EQ(record.bytes(), "\x07short" + std::string(161, ' '));
  record.assign(raw + "more");
  EXPECT_EQ(record.bytes(), raw);
}

TEST(ExtendedRecord, KindThenTwoHundredCharactersOfText) {
  ExtendedRecord record;
  EXPECT_EQ(record.bytes(), std::string(1, '\0') + std::string(200, ' '));
  record.set_kind(99);
  record.set_text(std::string(20, 'a') + std::string(20, 'b'));
  // The kind is stored as one byte, and 99 is the character code of c.
  EXPECT_EQ(record.bytes()[0], 'c');
  EXPECT_EQ(record.bytes().substr(1, 40), std::string(20, 'a') + std::string(20, 'b'));
  EXPECT_EQ(record.text(), std::string(20, 'a') + std::string(20, 'b') + std::string(160, ' '));
  record.set_text(std::string(250, 'z'));
  EXPECT_EQ(record.bytes().size(), 201u);
  // The 50 characters beyond the field are dropped, and the kind in front of the text is not
  // disturbed.
  EXPECT_EQ(record.text(), std::string(200, 'z'));
  EXPECT_EQ(record.kind(), 99);
}

TEST(PurchaseRecord, DatesAndCostLieSideBySide) {
  PurchaseRecord record;
  // Six bytes for the purchase date, six for the last viewing and eight for the cost, 20 in all.
  // This is also the pattern that set_no_purchase puts back below.
  EXPECT_EQ(record.bytes(), ".+    .+    00000000");
  record.set_purchased("010291");
  record.set_last_viewed("123199");
  record.set_cost(" 12.5");
  EXPECT_EQ(record.bytes(), "010291123199 12.5   ");
  EXPECT_EQ(record.cost(), " 12.5   ");
  record.set_no_purchase();
  EXPECT_EQ(record.bytes(), ".+    .+    00000000");
}

TEST(PurchaseRecord, CostValueReadsOnlyTheNumberAtTheStart) {
  struct Case {
    const char* cost;
    double value;
  };
  // Reading skips leading spaces, takes a sign, digits, one decimal point and an exponent marked E
  // or D, and stops at the first character that does not fit: 1.5.3 gives 1.5 and 12 34 gives 12.
  // An exponent mark without digits is ignored, so 7e is 7. Words such as nan and inf give 0, and
  // a huge exponent gives a finite number.
  const Case cases[] = {
      {"00000000", 0},
      {" 12.5", 12.5},
      {" 1000", 1000},
      {"99999.99", 99999.99},
      {" .01", 0.01},
      {"-7x", -7},
      {"+5", 5},
      {"$12.50", 0},
      {"", 0},
      {"abc", 0},
      {"1.5.3", 1.5},
      {" 12 34", 12},
      {"nan", 0},
      {"inf", 0},
      {"0x1F", 0},
      {"1e5", 100000},
      {" 1.2E+08", 1.2e8},
      {"1E-2", 0.01},
      {"1.5D+03", 1500},
      {"7e", 7},
      {"9E+99999", 9e99},
      {"\x01\xff\x7f", 0},
      {"        ", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.cost);
    PurchaseRecord record;
    // The cost passes through the eight-byte field, so shorter cases are read back with trailing
    // spaces, and the empty one as eight spaces.
    record.set_cost(c.cost);
    EXPECT_DOUBLE_EQ(record.cost_value(), c.value);
  }
}

}  // namespace
}  // namespace store
