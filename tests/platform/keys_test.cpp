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

TEST(KeyScript, BadScriptsAreRefusedWithAReason) {
  for (std::string_view bad : {"{F13}", "{Enter", "{}", "\u20AC", "\xFF"})
    EXPECT_THROW(parse_key_script(bad), ScriptError) << bad;
}

}  // namespace
}  // namespace platform
