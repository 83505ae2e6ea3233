// What a user's keys do, run as a user runs them: option 7 from the number to the letter menu,
// F2 and F7 on a shown title, and keys that are no text in the free-text fields.
#include <gtest/gtest.h>

#include <string>

#include "support/catalogue.h"
#include "support/headless.h"
#include "support/plain_title.h"

namespace {

using testing_support::Headless;
using testing_support::HeadlessTest;
using testing_support::plain_title;
using testing_support::read_bytes;

constexpr const char* Bought = "010291123190 12.5   ";
constexpr const char* TitlePageText = "Press Any Key To";
constexpr const char* DetailsText = "Origination Date";
constexpr const char* StripText = "F7 - Show Last Viewed";

bool has(const std::string& dump, const std::string& text) {
  return dump.find(text) != std::string::npos;
}

// Title 1 has purchase details and a description page, title 2 neither, title 3 details only.
struct UserKeysTest : HeadlessTest {
  testing_support::Catalogue catalogue;
  void SetUp() override {
    catalogue.titles = {
        {1, plain_title("ALIEN")}, {2, plain_title("BRAZIL")}, {3, plain_title("CASINO")}};
    catalogue.titles[1].extended_form = 1;
    catalogue.titles[1].extended_record = 2;
    catalogue.descriptions = {{2, "SECOND PAGE"}};
    catalogue.extended_records = 2;
    catalogue.purchases = {{1, Bought}, {3, Bought}};
    catalogue.write(dir.path.string());
  }
  std::string titles() const { return read_bytes(dir.file("REELCHRN.DAT")); }
  std::string purchases() const { return read_bytes(dir.file("REELCHR3.DAT")); }
  // Field bytes of title n as stored: offset and width in the record.
  std::string stored(int n, int offset, int width) const {
    return titles().substr(static_cast<std::size_t>((n - 1) * 167 + offset), width);
  }
};

TEST_F(UserKeysTest, OptionSevenGoesFromTheNumberStraightToTheLetterMenu) {
  Headless& h = start("71{Enter}{dump}", true);
  EXPECT_TRUE(has(dumps()[0], "CHANGE ONE ELEMENT OF DISPLAY"));
  EXPECT_FALSE(h.input.showed(TitlePageText)) << "no page of the title on the way";
  EXPECT_FALSE(has(h.trace.str(), "tune")) << "nor the tune of a title with details";

  // A letter typed ahead chooses the field at once.
  start("71{Enter}bRidley Scott{Enter}");
  EXPECT_EQ(stored(1, 41, 28), "Ridley Scott" + std::string(16, ' '));
}

TEST_F(UserKeysTest, TheTitlesFunctionKeysAreOffAtTheLetterMenu) {
  const std::string files = titles() + purchases();
  for (const std::string key : {"{F3}", "{F4}", "{F7}", "{F8}", "{F9}"}) {
    SCOPED_TRACE(key);
    // Title 1 would arm F7 and F8 on its page, title 2 F9.
    Headless& h = start((key == "{F9}" ? "72{Enter}" : "71{Enter}") + key + "{dump}");
    EXPECT_EQ(h.input.beeps(), 1) << "a key that is no letter";
    EXPECT_TRUE(has(dumps()[0], "VIDEO MENU"));
    EXPECT_EQ(titles() + purchases(), files);
    EXPECT_FALSE(std::filesystem::exists(dir.file("LPT1.TXT"))) << "nothing printed";
  }
}

TEST_F(UserKeysTest, F2IsDroppedInsideTheF7WindowAndTogglesTheStripOnceItIsClosed) {
  Headless& h = start("23{Enter}{dump}{F7}{dump}{F2}{dump}{F7}{dump}{F2}{dump}{F2}{dump}");
  const auto shown = dumps();
  ASSERT_EQ(shown.size(), 7u);
  EXPECT_TRUE(has(shown[1], DetailsText));
  EXPECT_EQ(shown[2], shown[1]) << "F2 did nothing inside the window";
  EXPECT_EQ(shown[3], shown[0]) << "the page as it was before F7";
  EXPECT_TRUE(has(shown[4], StripText));
  EXPECT_TRUE(has(shown[4], "CASINO")) << "the strip over the page, which stays";
  EXPECT_EQ(shown[5], shown[0]);
  for (const auto& dump : shown) EXPECT_TRUE(has(dump, TitlePageText)) << dump;
  EXPECT_FALSE(h.program.shell.KeyStripShown);
}

TEST_F(UserKeysTest, F2NeverMovesAShownTitleOnToItsNextPage) {
  start("21{Enter}{F7}{F2}{dump}{F7}{F2}{dump}{F2}{dump} {dump}");
  const auto shown = dumps();
  ASSERT_EQ(shown.size(), 5u);
  EXPECT_TRUE(has(shown[0], DetailsText));
  EXPECT_TRUE(has(shown[1], StripText));
  for (int i : {0, 1, 2}) {
    EXPECT_TRUE(has(shown[i], TitlePageText)) << shown[i];
    EXPECT_FALSE(has(shown[i], "SECOND PAGE")) << shown[i];
  }
  EXPECT_TRUE(has(shown[3], "SECOND PAGE")) << "a key that is no F-key moves on";
}

TEST_F(UserKeysTest, ControlCharactersInAFreeTextFieldBeepAndAreNotStored) {
  struct Case {
    const char* what;
    std::string keys;
    int offset, width;
    std::string stored;
    int beeps;
  };
  // A control character in a script is that key: 1 is Ctrl-A, 3 Ctrl-C, 127 DEL.
  const Case cases[] = {
      {"title, Escape", "71{Enter}aab{Esc}c{Enter}", 1, 40, "ABC", 1},
      {"artist, Tab and Ctrl-A", "71{Enter}bRid{Tab}ley\x01{Enter}", 41, 28, "Ridley", 2},
      {"year, DEL", "71{Enter}g8\x7F{Enter}", 151, 2, "8", 1},
      {"rating, Ctrl-C", "71{Enter}kp\x03g{Enter}", 157, 2, "PG", 1},
      {"short description, Escape twice", "71{Enter}l{Esc}{Esc}fun{Enter}", 74, 76, "fun", 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Headless& h = start(c.keys);
    std::string expected = c.stored;
    expected.resize(static_cast<std::size_t>(c.width), ' ');
    EXPECT_EQ(stored(1, c.offset, c.width), expected);
    EXPECT_EQ(h.input.beeps(), c.beeps);
  }

  // The new-title form: the Escape is beeped and the title field goes on.
  Headless& form = start("1ab{Esc}c{dump}");
  EXPECT_TRUE(has(dumps()[0], "ABC_")) << dumps()[0];
  EXPECT_FALSE(has(dumps()[0], "\u2190"));
  EXPECT_EQ(form.input.beeps(), 1);
}

}  // namespace
