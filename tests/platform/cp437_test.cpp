/*
 * Checks the conversions between code page 437 bytes, Unicode characters and UTF-8, and the small
 * text helpers for trimming, case and digits. Bytes are read as screen glyphs, so codes below 32
 * have pictures, while the way back starts from characters and refuses control codes. A round trip
 * over the byte values then ties the two directions together.
 */
#include "platform/cp437.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

TEST(Cp437, LowCodesAndDeleteAreGlyphs) {
  struct Case {
    std::uint8_t code;
    char32_t glyph;
  } cases[] = {{0x00, U' '},      {0x01, U'\u263A'}, {0x0F, U'\u263C'}, {0x12, U'\u2195'},
               {0x1D, U'\u2194'}, {0x1F, U'\u25BC'}, {0x7F, U'\u2302'}};
  for (const auto& c : cases) EXPECT_EQ(cp437_to_unicode(c.code), c.glyph) << int(c.code);
}

TEST(Cp437, BoxShadeAndHighCodes) {
  struct Case {
    std::uint8_t code;
    char32_t glyph;
  } cases[] = {{0xB0, U'\u2591'}, {0xB1, U'\u2592'}, {0xB2, U'\u2593'}, {0xC9, U'\u2554'},
               {0xCD, U'\u2550'}, {0xCE, U'\u256C'}, {0xDB, U'\u2588'}, {0xF9, U'\u2219'},
               {0xFA, U'\u00B7'}, {0xFF, U'\u00A0'}, {0x80, U'\u00C7'}, {'A', U'A'}};
  for (const auto& c : cases) EXPECT_EQ(cp437_to_unicode(c.code), c.glyph) << int(c.code);
}

TEST(Cp437, TypedCharactersMapBackAndUtf8IsEncoded) {
  EXPECT_EQ(unicode_to_cp437(U'\u00E9'), 0x82);
  EXPECT_EQ(unicode_to_cp437(U'z'), 'z');
  EXPECT_FALSE(unicode_to_cp437(U'\u20AC'));  // no euro sign on the PC
  EXPECT_EQ(cp437_to_utf8("\xC9\xCD A"), "\u2554\u2550 A");
  EXPECT_EQ(utf8(U'\U0001F600'), "\xF0\x9F\x98\x80");
}

TEST(Cp437, EveryByteButZeroComesBackFromItsCharacter) {
  for (int code = 1; code < 256; ++code)
    EXPECT_EQ(unicode_to_cp437(cp437_to_unicode(static_cast<std::uint8_t>(code))), code) << code;
  // Byte 0 shows as a blank, which is byte 32; control characters are no glyphs.
  EXPECT_EQ(unicode_to_cp437(U' '), 32);
  EXPECT_FALSE(unicode_to_cp437(U'\n'));
  // Byte 0x7F shows as U+2302, but the character U+007F is the control code DEL and has no byte.
  EXPECT_FALSE(unicode_to_cp437(0x7F));
}

// A refused sequence leaves i where it was; an accepted one moves it past the bytes used, 1 to 4.
// An overlong form spends too many bytes on a value: C1 81 would give 1 * 64 + 1 = 65, the letter
// A. The literal for C3 is split from its A because the compiler would read the A as another hex
// digit.
TEST(Cp437, TheUtf8DecoderTakesOnlyShortestForms) {
  struct Case {
    std::string_view text;
    std::optional<char32_t> ch;
    std::size_t next;
  } cases[] = {
      {"A", U'A', 1},
      {"\u00E9", U'\u00E9', 2},
      {"\u2554x", U'\u2554', 3},
      {"\U0001F600", U'\U0001F600', 4},
      {"\xC1\x81", std::nullopt, 0},          // overlong "A"
      {"\xE0\x80\xAF", std::nullopt, 0},      // overlong "/"
      {"\xED\xA0\x80", std::nullopt, 0},      // a surrogate
      {"\xF4\x90\x80\x80", std::nullopt, 0},  // past U+10FFFF
      {"\xE2\x94", std::nullopt, 0},          // cut short
      {"\x80", std::nullopt, 0},              // a continuation byte alone
      {"\xC3"
       "A",
       std::nullopt, 0},  // no continuation
  };
  for (const auto& c : cases) {
    std::size_t i = 0;
    EXPECT_EQ(next_utf8(c.text, i), c.ch) << c.text;
    EXPECT_EQ(i, c.next) << c.text;
  }
}

// Only the blank counts: a leading tab stays.
TEST(Text, TrimTakesTheBlanksOffBothEndsAndTrimRightOnlyTheTrailing) {
  const struct {
    std::string_view text, both, right;
  } cases[] = {{"", "", ""},       {"   ", "", ""},
               {"ab", "ab", "ab"}, {" a b ", "a b", " a b"},
               {"a  ", "a", "a"},  {"\ta ", "\ta", "\ta"}};
  for (const auto& c : cases) {
    EXPECT_EQ(trim(c.text), c.both) << c.text;
    EXPECT_EQ(trim_right(c.text), c.right) << c.text;
  }
}

TEST(Text, CaseChangesOnlyAsciiLettersAndDigitsAreOnlyZeroToNine) {
  // Code page 437's é (0x82) and Ä (0x8E) keep their case, as on the PC.
  EXPECT_EQ(upper_case("abz \x82 1.5-{"), "ABZ \x82 1.5-{");
  // @ and [ stand right beside A and Z in ASCII, so a range one too wide would change them.
  EXPECT_EQ(lower_case("AZ\x8E@["), "az\x8E@[");
  // An empty text is refused, so true means at least one digit.
  for (const auto& [text, digits] : {std::pair<std::string_view, bool>{"0123456789", true},
                                     {"", false},
                                     {"12a", false},
                                     {" 1", false},
                                     {"-1", false},
                                     {"\xB2", false}})
    EXPECT_EQ(all_digits(text), digits) << text;
}

}  // namespace
}  // namespace platform
