// The cost as stored and as shown, and the stored dates as shown.
#include <gtest/gtest.h>

#include "entry/entry.h"

namespace entry {
namespace {

TEST(CostText, KeepsTheTypedValueExactlyInEightCharacters) {
  const std::pair<const char*, const char*> cases[] = {
      {"12.50", " 12.5   "},    {"1000", " 1000   "},     {"", " 0      "},
      {".5", " .5     "},       {"0.50", " .5     "},     {"00012", " 12     "},
      {"12.", " 12     "},      {"0", " 0      "},        {"0.0", " 0      "},
      {"123456", " 123456 "},   {"1234567", " 1234567"},  {"12345.67", "12345.67"},
      {"12345678", "12345678"}, {".1234567", ".1234567"}, {"99999.99", "99999.99"},
  };
  for (const auto& [typed, stored] : cases) EXPECT_EQ(cost_text(typed), stored) << typed;
}

TEST(CostCents, ReadsTheNumberAtTheStartRoundedToCents) {
  const std::pair<const char*, long long> cases[] = {
      {" 12.5   ", 1250}, {"12345.67", 1234567}, {"12345678", 1234567800}, {" .5     ", 50},
      {" .005   ", 1},    {" .004   ", 0},       {"00000000", 0},          {"        ", 0},
      {"abc     ", 0},    {"nan     ", 0},       {"inf     ", 0},          {"1e999   ", 100},
      {"$12     ", 0},    {"-5      ", -500},    {" 1 2    ", 100},        {"99.995  ", 10000},
  };
  for (const auto& [stored, cents] : cases) EXPECT_EQ(cost_cents(stored), cents) << stored;
}

TEST(MoneyText, DollarSignCommasAndCentsRightAlignedIn14) {
  const std::pair<long long, const char*> cases[] = {
      {1250, "        $12.50"},       {123400, "     $1,234.00"},     {50, "         $0.50"},
      {1, "         $0.01"},          {100000, "     $1,000.00"},     {99999999, "   $999,999.99"},
      {9999999999, "$99,999,999.99"}, {1234567800, "$12,345,678.00"},
  };
  for (const auto& [cents, shown] : cases) EXPECT_EQ(money_text(cents), shown) << cents;
}

TEST(DateText, MonthDayYearWithSlashes) {
  EXPECT_EQ(date_text("010291"), "01/02/91");
  EXPECT_EQ(date_text("000000"), "00/00/00");
  EXPECT_EQ(date_text("ab\x01"
                      "def"),
            "ab/\x01"
            "d/ef");
}

}  // namespace
}  // namespace entry
