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
  EXPECT_EQ(keys_of("\u263A\u266B\u25BC\u2302"),
            (std::vector<Key>{"\x01", "\x0E", "\x1F", "\x7F"}));
}

TEST(KeyScript, BadScriptsAreRefusedWithAReason) {
  // The last three: an overlong "A", a UTF-16 surrogate, a sequence cut short.
  for (std::string_view bad :
       {"{F13}", "{Enter", "{}", "\u20AC", "\xFF", "\xC1\x81", "\xED\xA0\x80", "a\xE2\x94"})
    EXPECT_THROW(parse_key_script(bad), ScriptError) << bad;
  // The reason goes to the terminal: it never carries the script's control characters, nor a
  // whole long name.
  struct Case {
    std::string script, message;
  } cases[] = {
      {"{F13}", "unknown key {F13} in key script"},
      {"ab{\x1b]0;owned\x07}", "unknown key name at byte 3 of the key script"},
      {"{" + std::string(5000, 'x') + "}", "unknown key name at byte 1 of the key script"},
      {"\u009B", "key script character U+009B has no code page 437 key"},
  };
  for (const auto& c : cases) {
    try {
      parse_key_script(c.script);
      ADD_FAILURE() << c.script;
    } catch (const ScriptError& error) {
      EXPECT_EQ(error.message, c.message);
    }
  }
}

}  // namespace
}  // namespace platform
