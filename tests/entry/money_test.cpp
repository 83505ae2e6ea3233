// The cost as stored and as shown, and the stored dates as shown.
#include <gtest/gtest.h>

#include "entry/entry.h"
#include "store/store.h"

namespace entry {
namespace {

// A value shorter than eight characters gets one leading blank, loses its needless zeros and is
// padded on the right: "00012" becomes " 12     ". Eight typed characters leave no room for the
// blank, so "12345.67" is stored as it stands.
TEST(CostText, KeepsTheTypedValueExactlyInEightCharacters) {
  const std::pair<const char*, const char*> cases[] = {
      {"12.50", " 12.5   "},    {"1000", " 1000   "},     {"", " 0      "},
      {".5", " .5     "},       {"0.50", " .5     "},     {"00012", " 12     "},
      {"12.", " 12     "},      {"0", " 0      "},        {"0.0", " 0      "},
      {"123456", " 123456 "},   {"1234567", " 1234567"},  {"12345.67", "12345.67"},
      {"12345678", "12345678"}, {".1234567", ".1234567"}, {"99999.99", "99999.99"},
  };
  for (const auto& [typed, stored] : cases) EXPECT_EQ(store::cost_text(typed), stored) << typed;
}

TEST(CostCents, ReadsTheNumberAtTheStartRoundedToCents) {
  const std::pair<const char*, long long> cases[] = {
      {" 12.5   ", 1250},
      {"12345.67", 1234567},
      {"12345678", 1234567800},
      {" .5     ", 50},
      {" .005   ", 1},
      {" .004   ", 0},
      {"00000000", 0},
      {"        ", 0},
      {"abc     ", 0},
      {"nan     ", 0},
      {"inf     ", 0},
      {"$12     ", 0},
      {"-5      ", -500},
      {" 1 2    ", 100},
      {"99.995  ", 10000},
      // Large costs of older records, stored in single-precision form.
      {" 1.2E+08", 12'000'000'000},
      {" 1E+07  ", 1'000'000'000},
      {"1.5D+03 ", 150'000},
      {" 1E-05  ", 0},
      {" 5E-03  ", 1},
      {" 12E    ", 1200},
      // Beyond what a window can show: the most it shows.
      {"1e999   ", 99'999'999'999'999},
  };
  for (const auto& [stored, cents] : cases) EXPECT_EQ(store::cost_cents(stored), cents) << stored;
}

// Up to $99,999,999.99 the text fits in exactly 14 characters. A larger amount is shown whole,
// wider than that, with a percent sign in front.
TEST(MoneyText, DollarSignCommasAndCentsRightAlignedIn14) {
  const std::pair<long long, const char*> cases[] = {
      {1250, "        $12.50"},
      {123400, "     $1,234.00"},
      {50, "         $0.50"},
      {1, "         $0.01"},
      {100000, "     $1,000.00"},
      {99999999, "   $999,999.99"},
      {9999999999, "$99,999,999.99"},
      {1234567800, "$12,345,678.00"},
      {12'000'000'000, "%$120,000,000.00"},
      {99'999'999'999'999, "%$999,999,999,999.99"},
  };
  for (const auto& [cents, shown] : cases) EXPECT_EQ(money_text(cents), shown) << cents;
}

// Slashes go in after the second and fourth character whatever the characters are, so a damaged
// date still shows its bytes.
TEST(DateText, MonthDayYearWithSlashes) {
  EXPECT_EQ(date_text("010291"), "01/02/91");
  EXPECT_EQ(date_text("000000"), "00/00/00");
  // The literal is split because d, e and f are hex digits and would otherwise be read as part of
  // the \x01 escape.
  EXPECT_EQ(date_text("ab\x01"
                      "def"),
            "ab/\x01"
            "d/ef");
}

}  // namespace
}  // namespace entry
