/*
 * Checks how terminal input becomes PC keys, first for single curses codes and single characters,
 * then for the KeyDecoder that joins them into a stream. The decoder is fed with character() and
 * key_code(), and next() hands out finished keys in order. An Escape is held back for a while,
 * because a digit after it makes a function key and a bracket or the letter O starts a terminal
 * sequence that must be swallowed. Times are passed in as arguments, so the tests choose them
 * freely and never wait.
 */
#include "platform/terminal_keys.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

// Last, and without its function-like macros, which would take over common names.
#define NCURSES_NOMACROS 1
#include <curses.h>

namespace platform {
namespace {

using namespace std::chrono_literals;
using Clock = KeyDecoder::Clock;

// A fixed moment that the tests count from; the real clock is not read.
const Clock::time_point Start{};

std::string shown(const Key& key) {
  std::string out;
  // Taking each byte as unsigned char keeps codes from 128 up from turning negative and being
  // shown as control codes.
  for (unsigned char ch : key) out += ch < 32 ? "^" + std::to_string(ch) + " " : std::string(1, ch);
  return out;
}

// The given time matters: a held Escape comes out only if its window has passed by then or later
// input has already released it.
std::vector<Key> drain(KeyDecoder& decoder, Clock::time_point now) {
  std::vector<Key> keys;
  while (auto press = decoder.next(now)) keys.push_back(press->key);
  return keys;
}

TEST(TerminalKeys, CursesCodesBecomePcKeys) {
  struct Case {
    int code;
    Key key;
    bool shift;
  };
  // F1 to F10 are consecutive from 59 to 68, but F11 and F12 jump to 133 and 134. A shifted page
  // key gives the same key as the plain one and differs only in the shift flag.
  const std::vector<Case> cases = {
      {KEY_F(1), extended_key(59), false},
      {KEY_F(2), extended_key(60), false},
      {KEY_F(10), extended_key(68), false},
      {KEY_F(11), extended_key(133), false},
      {KEY_F(12), extended_key(134), false},
      {KEY_UP, extended_key(72), false},
      {KEY_DOWN, extended_key(80), false},
      {KEY_LEFT, extended_key(75), false},
      {KEY_RIGHT, extended_key(77), false},
      {KEY_HOME, extended_key(71), false},
      {KEY_END, extended_key(79), false},
      {KEY_PPAGE, extended_key(73), false},
      {KEY_NPAGE, extended_key(81), false},
      {KEY_IC, extended_key(82), false},
      {KEY_DC, extended_key(83), false},
      {KEY_SPREVIOUS, extended_key(73), true},
      {KEY_SNEXT, extended_key(81), true},
      {KEY_BACKSPACE, "\b", false},
      {KEY_ENTER, "\r", false},
  };
  for (const auto& c : cases) {
    auto press = key_for_code(c.code);
    ASSERT_TRUE(press) << "code " << c.code;
    EXPECT_EQ(press->key, c.key) << "code " << c.code << " gave " << shown(press->key);
    EXPECT_EQ(press->shift, c.shift) << "code " << c.code;
  }
  // Codes without a PC key must give no press, so that a mouse event or a resize is not taken for
  // typing.
  for (int code : {KEY_MOUSE, KEY_F(13), KEY_F(0), KEY_RESIZE, 0})
    EXPECT_FALSE(key_for_code(code)) << "code " << code;
}

TEST(TerminalKeys, TypedCharactersBecomeCodePage437Keys) {
  struct Case {
    char32_t ch;
    std::optional<Key> key;
  };
  // Characters above ASCII are looked up in code page 437: U+00E9 becomes 0x82, while the euro
  // sign has no place there and gives no key. Both 8 and 127 count as Backspace, since terminals
  // differ in which one they send.
  const std::vector<Case> cases = {
      {U'a', "a"},
      {U'7', "7"},
      {U' ', " "},
      {13, "\r"},
      {9, "\t"},
      {8, "\b"},
      {127, "\b"},
      {3, "\x03"},
      {U'\u00E9', "\x82"},
      {U'\u00D1', "\xA5"},
      {U'\u2502', "\xB3"},
      {U'\u20AC', std::nullopt},
      {0, std::nullopt},
      {0x110000, std::nullopt},
      // The glyph of a control code is no key a keyboard sends.
      {U'\u263A', std::nullopt},
      {U'\u2302', std::nullopt},
  };
  for (const auto& c : cases)
    EXPECT_EQ(key_for_character(c.ch), c.key) << "character " << static_cast<long>(c.ch);
}

TEST(TerminalKeys, EscapeAndADigitInTimeIsAFunctionKey) {
  // The digit at index i stands for function key i + 1, so the 0 at the end gives F10.
  const std::string digits = "1234567890";
  for (std::size_t i = 0; i < digits.size(); ++i) {
    KeyDecoder decoder;
    decoder.character(27, Start);
    decoder.character(static_cast<char32_t>(digits[i]), Start + 450ms);
    EXPECT_EQ(drain(decoder, Start + 450ms), std::vector<Key>{function_key(int(i) + 1)})
        << "Escape " << digits[i];
  }
}

TEST(TerminalKeys, EscapeIsHeldUntilItsTimeHasPassed) {
  KeyDecoder decoder;
  decoder.character(27, Start);
  EXPECT_EQ(decoder.escape_due(), Start + KeyDecoder::EscapeWindow);
  EXPECT_TRUE(drain(decoder, Start + 100ms).empty());
  EXPECT_TRUE(drain(decoder, Start + 499ms).empty());
  // The limit itself counts as passed: at 499 ms the Escape is still held, at 500 ms it is out.
  EXPECT_EQ(drain(decoder, Start + 500ms), std::vector<Key>{keys::Escape});
  EXPECT_FALSE(decoder.escape_due());
  EXPECT_TRUE(drain(decoder, Start + 2s).empty());
}

TEST(TerminalKeys, EscapeBeforeOtherInputComesOutAtOnceAndInOrder) {
  struct Case {
    const char* name;
    std::function<void(KeyDecoder&)> feed;
    std::vector<Key> keys;
  };
  const std::vector<Case> cases = {
      {"letter",
       [](KeyDecoder& d) {
         d.character(27, Start);
         d.character(U'x', Start + 10ms);
       },
       {keys::Escape, "x"}},
      {"digit too late",
       [](KeyDecoder& d) {
         d.character(27, Start);
         // No call to next() came in between, so the decoder has to compare the two times itself
         // to see that the digit is too late.
         d.character(U'1', Start + 600ms);
       },
       {keys::Escape, "1"}},
      {"function key",
       [](KeyDecoder& d) {
         d.character(27, Start);
         // A key code carries no time and can never complete an Escape, so the held one is
         // released ahead of it.
         d.key_code(KEY_UP);
       },
       {keys::Escape, extended_key(72)}},
      {"two escapes and a digit",
       [](KeyDecoder& d) {
         d.character(27, Start);
         // The second Escape releases the first and is then held in its place, which is why the
         // digit joins the second.
         d.character(27, Start + 10ms);
         d.character(U'2', Start + 20ms);
       },
       {keys::Escape, function_key(2)}},
      {"keys before the escape",
       [](KeyDecoder& d) {
         d.character(U'a', Start);
         d.character(27, Start);
         d.character(U'b', Start + 10ms);
       },
       {"a", keys::Escape, "b"}},
      {"a key with no PC key",
       [](KeyDecoder& d) {
         d.character(27, Start);
         // The character gives no key of its own but still shows that the Escape stood alone.
         d.character(U'\u20AC', Start + 10ms);
       },
       {keys::Escape}},
  };
  for (const auto& c : cases) {
    KeyDecoder decoder;
    c.feed(decoder);
    // Only 30 ms after the start the window is still open, so the Escape must have been released
    // by the input that followed and not by this call's time.
    EXPECT_EQ(drain(decoder, Start + 30ms), c.keys) << c.name;
    EXPECT_FALSE(decoder.escape_due()) << c.name;
  }
}

// Each character of `bytes` as ncurses hands it over, a millisecond apart from `from` on, as
// the bytes of one key or of quick typing come.
void feed(KeyDecoder& decoder, const std::u32string& bytes, Clock::time_point from = Start) {
  for (std::size_t i = 0; i < bytes.size(); ++i)
    decoder.character(bytes[i], from + std::chrono::milliseconds(i));
}

TEST(TerminalKeys, SequencesTheTerminalTypeDoesNotKnowVanishWholeAndKeysStillArrive) {
  struct Case {
    const char* name;
    std::u32string bytes;
    std::vector<Key> keys;
  };
  // An octal escape takes at most three digits, so \0331 is Escape followed by the digit 1. After
  // Escape and a bracket come parameters and then one closing byte: in the Control and F5 case
  // "15;5" is skipped and the tilde ends the sequence. An Escape or a control character inside a
  // sequence breaks it off and is then handled as usual, so \033[1\0332 leaves F2.
  const std::vector<Case> cases = {
      {"typed text", U"ab 7\u00E9\r\t", {"a", "b", " ", "7", "\x82", "\r", "\t"}},
      {"Escape and digits", U"x\0331y\0330", {"x", function_key(1), "y", function_key(10)}},
      {"Home of a vt220 between letters", U"a\033[1~b", {"a", "b"}},
      {"Control and F5", U"\033[15;5~", {}},
      {"Control and Up", U"\033[1;5A", {}},
      {"Shift and Tab", U"\033[Z", {}},
      {"a terminal's answer with a private marker", U"\033[?1;2c", {}},
      {"a mouse report", U"\033[<0;10;5M", {}},
      {"an intermediate byte", U"\033[2 q", {}},
      {"F1 in application mode", U"\033OP", {}},
      {"SS3 with a modifier", U"\033O5R", {}},
      {"SS3 with parameters", U"\033O1;2S", {}},
      {"pasted text between its brackets", U"\033[200~hi\033[201~", {"h", "i"}},
      {"two sequences in a row", U"\033[A\033OBz", {"z"}},
      {"a sequence cut short by Escape and a digit", U"\033[1\0332", {function_key(2)}},
      {"a sequence cut short by a control character", U"\033[1\x03q", {"\x03", "q"}},
  };
  for (const auto& c : cases) {
    KeyDecoder decoder;
    feed(decoder, c.bytes);
    EXPECT_EQ(drain(decoder, Start + 30ms), c.keys) << c.name;
    EXPECT_FALSE(decoder.escape_due()) << c.name;
    // Nothing of the sequence is left to swallow the next key.
    decoder.character(U'k', Start + 40ms);
    EXPECT_EQ(drain(decoder, Start + 40ms), std::vector<Key>{"k"}) << c.name;
  }
}

TEST(TerminalKeys, ASequenceEndsWhereItsBytesStopOrAKeyCodeComes) {
  KeyDecoder stalled;
  feed(stalled, U"\033[12");
  // The letter would be a valid end for the sequence, but after so long a pause it counts as
  // typed.
  stalled.character(U'a', Start + 600ms);
  EXPECT_EQ(drain(stalled, Start + 600ms), std::vector<Key>{"a"});

  KeyDecoder code;
  feed(code, U"\033[1");
  // The key code ends the open sequence, so the tilde that would have closed it arrives as an
  // ordinary key.
  code.key_code(KEY_UP);
  code.character(U'~', Start + 10ms);
  EXPECT_EQ(drain(code, Start + 10ms), (std::vector<Key>{extended_key(72), "~"}));

  // An Escape whose half second has passed is the key Escape: what follows is typed.
  KeyDecoder late;
  late.character(27, Start);
  late.character(U'[', Start + 600ms);
  EXPECT_EQ(drain(late, Start + 600ms), (std::vector<Key>{keys::Escape, "["}));
}

}  // namespace
}  // namespace platform
