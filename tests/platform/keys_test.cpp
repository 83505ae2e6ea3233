#include "platform/keys.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

std::vector<Key> keys_of(std::string_view script) {
  std::vector<Key> keys;
  for (const auto& item : parse_key_script(script)) keys.push_back(item.dump ? "<dump>" : item.key);
  return keys;
}

TEST(KeyScript, NamedKeysCharactersAndBraces) {
  EXPECT_EQ(keys_of("a{Enter}{{{F1}{F10}{F12}{PgDn}{Del}é\n{dump}"),
            (std::vector<Key>{"a", "\r", "{", extended_key(59), extended_key(68), extended_key(134),
                              extended_key(81), extended_key(83), "\x82", "<dump>"}));
  EXPECT_EQ(keys_of("{Esc}{BS}{Tab}{Up}{Left}"),
            (std::vector<Key>{"\x1b", "\b", "\t", extended_key(72), extended_key(75)}));
}

// Every character of code page 437 is a key, the glyphs of 1-31 and 127 included.
TEST(KeyScript, TheGlyphsOfTheLowCodesAreTheirKeys) {
  EXPECT_EQ(keys_of("\u263A\u266B\u25BC\u2302"), (std::vector<Key>{"\x01", "\x0E", "\x1F", "\x7F"}));
}

TEST(KeyScript, BadScriptsAreRefusedWithAReason) {
  // The last three: an overlong "A", a UTF-16 surrogate, a sequence cut short.
  for (std::string_view bad :
       {"{F13}", "{Enter", "{}", "\u20AC", "\xFF", "\xC1\x81", "\xED\xA0\x80", "a\xE2\x94"})
    EXPECT_THROW(parse_key_script(bad), ScriptError) << bad;
}

}  // namespace
}  // namespace platform
