// The alphabetical order of the titles: one sort that gives the repeated minimum search's order.
#include <gtest/gtest.h>

#include <random>

#include "listing/listing.h"

namespace {

using listing::key_before;
using listing::key_in_range;

// Indexes run from 0 to 1001. Entries not named keep "zz", which is outside the visited range, so
// they count as free slots.
std::vector<std::string> key_table(std::initializer_list<std::pair<int, std::string>> keys) {
  std::vector<std::string> table(1002, "zz");
  for (const auto& [number, key] : keys) table[number] = key;
  return table;
}

// The loop never changes `previous`, so next_title_in_order must advance it itself, or the same
// title would come back without end.
std::vector<int> by_minimum_search(const std::vector<std::string>& keys) {
  std::vector<int> order;
  listing::PreviousVisit previous;
  while (auto number = listing::next_title_in_order(keys, previous)) order.push_back(*number);
  return order;
}

// A blank sorts before letters, so "A B" precedes "AB". "\x80" must follow "Z", which a comparison
// of signed bytes would reverse.
TEST(KeyOrder, BytesCompareUnsignedAndAPrefixComesFirst) {
  struct Case {
    std::string a, b;
  };
  for (const auto& [a, b] : std::vector<Case>{{"A", "A B"},
                                              {"A B", "AB"},
                                              {"2001", "ALIEN"},
                                              {" X", "!"},
                                              {"ZORRO", "zorro"},
                                              {"Z", "\x80"},
                                              {"", "A"}}) {
    EXPECT_TRUE(key_before(a, b)) << a << " < " << b;
    EXPECT_FALSE(key_before(b, a)) << b << " < " << a;
  }
  // Equal keys must not come before each other, as a sort needs a strict order.
  EXPECT_FALSE(key_before("ALIEN", "ALIEN"));
}

TEST(KeyOrder, OnlyKeysBetweenBangAndLowerZzTakePart) {
  for (const char* in : {"!!", "\"", "0", "A", "ZZ TOP", "zy", "z", "zz\x01"}) {
    // "zz\x01" lies above "zz": it begins with it.
    EXPECT_EQ(key_in_range(in), std::string(in) != "zz\x01") << in;
  }
  // Both bounds are themselves excluded. "" and " A" lie below "!", the others above "zz".
  for (const char* out : {"", "!", " A", "zz", "zzz", "{", "~", "\x82TE", "\xff"})
    EXPECT_FALSE(key_in_range(out)) << out;
}

TEST(TitleOrder, KnownCatalogue) {
  auto keys = key_table({{5, "ZORRO"},
                         {9, "2001"},
                         {2, "ALIEN"},
                         {7, "JAWS"},
                         {3, "JAWS"},
                         {4, ""},
                         {6,
                          "\x8e"
                          "T\x90"},
                         {8, "A"},
                         {10, "A B"},
                         {11, "AB"}});
  // Titles 4 (empty key) and 6 (first byte 0x8e) are out of range and missing here. The two JAWS
  // titles come by number, 3 before 7.
  const std::vector<int> expected{9, 8, 10, 11, 2, 3, 7, 5};
  EXPECT_EQ(listing::titles_in_order(keys), expected);
  EXPECT_EQ(by_minimum_search(keys), expected);
}

// Few distinct characters and short keys give many equal keys, keys at the edges of the range
// and mixed case.
TEST(TitleOrder, SortGivesTheMinimumSearchOrderOnRandomCatalogues) {
  const std::string alphabet = std::string(" !\"0AaBbZz{~") + "\x7f\x80\xff";
  std::mt19937 random(8);
  for (int catalogue = 0; catalogue < 24; ++catalogue) {
    std::vector<std::string> keys(1002, "zz");
    // Odd catalogues have keys of at most 2 characters: 1 + 15 + 225 = 241 possible keys for about
    // 900 titles, so ties are certain. `pick` must cover the 15 characters of `alphabet`, indexes
    // 0 to 14.
    std::uniform_int_distribution<int> length(0, catalogue % 2 ? 2 : 4), pick(0, 14), used(0, 9);
    for (int n = 1; n <= 1000; ++n) {
      if (used(random) == 0) continue;  // a free slot
      std::string key;
      for (int i = length(random); i > 0; --i)
        key += alphabet[static_cast<std::size_t>(pick(random))];
      keys[static_cast<std::size_t>(n)] = key;
    }
    const auto sorted = listing::titles_in_order(keys);
    ASSERT_EQ(sorted, by_minimum_search(keys)) << "catalogue " << catalogue;
    // Without this, two empty orders would agree and prove nothing.
    EXPECT_GT(sorted.size(), 100u);
  }
}

}  // namespace
