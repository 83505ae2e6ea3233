// The title label and the index card, printed from the title on the screen.
#include <gtest/gtest.h>

#include "console/console.h"
#include "platform/errors.h"
#include "platform/replay.h"
#include "printing/printing.h"
#include "support/catalogue.h"
#include "support/headless.h"

namespace {

using testing_support::Headless;
using testing_support::HeadlessTest;
using testing_support::padded;
using testing_support::read_bytes;

// Fixture that calls the printing handlers directly, without running the whole program. The title
// is written straight into the store's buffer, and the test directory's printer file shows what
// was printed.
struct LabelCardTest : HeadlessTest {
  // Title 7 in the buffer, on a title-display screen, as show_title leaves it.
  Headless& shown(const std::string& script) {
    Headless& h = headless(script);
    store::TitleRecord& title = h.program.store.title;
    title.set_status(store::InUseMarker);
    title.set_title("ALIEN");
    title.set_artist("RIDLEY SCOTT");
    title.set_running_time("117");
    title.set_medium("V");
    title.set_classification("S");
    title.set_short_description(padded("IN SPACE NO ONE CAN HEAR YOU", 34) + " SCREAM  AND  ON" +
                                "  AND ON");
    title.set_chroma("C");
    title.set_year("79");
    title.set_rating("NC");
    title.set_sound("S");
    h.program.shell.TitleNumber = 7;
    h.screen.set_colour(10, 0);
    h.screen.clear();
    // Text under the window gives the later screen comparison something to find missing if the
    // window does not put back what it covered.
    h.screen.print_at(5, 20, "THE TITLE ON THE SCREEN");
    return h;
  }
  std::string printed() const { return read_bytes(dir.file("LPT1.TXT")); }
};

TEST_F(LabelCardTest, TheSpaceBarPrintsTheCardAndTheScreenComesBackAsItWas) {
  Headless& h = shown(" xy");
  std::string before = platform::text_dump(h.screen);
  printing::print_index_card(h.program);
  std::string description = h.program.store.title.short_description();
  int split = printing::description_break(description);
  // The first 34 characters are padded and SCREAM fills positions 36 to 41, so the search down
  // from 40 meets its first blank at 35.
  ASSERT_EQ(split, 35);
  const std::vector<std::string> card = {
      "",
      "ALIEN" + std::string(35, ' '),
      "",
      "  Sci-Fi/Horror    \"NC-17\"       1979",
      "RIDLEY SCOTT" + std::string(16 + 3, ' ') + "Color",
      "  VHS Tape   117 min   Hi-Fi Stereo ",
      "",
      description.substr(0, 35),
      description.substr(35),
      "",
      "  7 ",
      "",
      "",
  };
  std::string expected;
  for (const auto& line : card) expected += line + "\r\n";
  EXPECT_EQ(printed(), expected);
  EXPECT_EQ(platform::text_dump(h.screen), before);
  EXPECT_EQ(h.input.beeps(), 1);
  // The blank starts the printing and x is the key dropped afterwards, which leaves y for the next
  // reader.
  EXPECT_EQ(h.keyboard.wait_key(), "y") << "the key after the card is dropped";
}

TEST_F(LabelCardTest, AnyOtherKeyClosesTheWindowWithABeepAndPrintsNothing) {
  for (auto handler : {printing::print_title_label, printing::print_index_card}) {
    Headless& h = shown("{Esc}n");
    std::string before = platform::text_dump(h.screen);
    handler(h.program);
    EXPECT_EQ(platform::text_dump(h.screen), before);
    EXPECT_EQ(h.input.beeps(), 1);
    // No key is swallowed after a refusal: the display gets the next one.
    EXPECT_EQ(h.keyboard.wait_key(), "n");
    EXPECT_FALSE(std::filesystem::exists(dir.file("LPT1.TXT")));
  }
}

TEST_F(LabelCardTest, TheLabelIsTheWholeTitleFieldFromColumnThreeAndTakesOneMoreKey) {
  Headless& h = shown(" xy");
  // The literal is split before E because a hex escape takes every hex digit that follows, and E
  // would become part of the ESC code.
  h.program.store.title.set_title(
      "ALIEN\x0C\x1B"
      "E");  // a form feed and ESC in the record
  h.input.recording = true;
  printing::print_title_label(h.program);
  // Both control bytes come out as blanks. ALIEN, two blanks and E make 8 characters, and 32 more
  // fill the title field of 40.
  EXPECT_EQ(printed(), "\r\n  ALIEN  E" + std::string(32, ' ') + "\r\n");
  EXPECT_TRUE(h.input.showed("Title Label"));
  EXPECT_EQ(h.keyboard.wait_key(), "y") << "the key after the label is dropped";
}

TEST_F(LabelCardTest, AnUnknownSoundEndsTheMediumLineAfterTheRunningTime) {
  Headless& h = shown(" x");
  h.program.store.title.set_sound("Q");
  h.program.store.title.set_chroma("B");
  printing::print_index_card(h.program);
  std::string card = printed();
  EXPECT_NE(card.find("\r\n  VHS Tape   117 min  \r\n"), std::string::npos) << card;
  // The 19 blanks are the 16 that fill the artist field of 28 after RIDLEY SCOTT, plus the gap of
  // 3 before the colour.
  EXPECT_NE(card.find(std::string(19, ' ') + "B & W\r\n"), std::string::npos) << card;
}

TEST(DescriptionBreak, AfterTheFirstBlankFromPositionFortyDownToThirty) {
  // Of two blanks in the range the higher wins, so 35 and 38 give 38. Blanks at 41 and 29 both lie
  // outside 40 to 30; the 29 expected there is the same fallback as for a text without blanks.
  struct Case {
    std::vector<int> blanks;  // positions 1 to 76 holding a blank
    int split;
  } cases[] = {{{35, 38}, 38}, {{40, 20}, 40}, {{30}, 30}, {{29, 41, 10}, 29}, {{}, 29}};
  for (const auto& c : cases) {
    std::string text(76, 'x');
    for (int at : c.blanks) text[static_cast<std::size_t>(at - 1)] = ' ';
    EXPECT_EQ(printing::description_break(text), c.split) << text;
  }
}

TEST_F(LabelCardTest, APrinterFailureReachesTheTrapWithTheWindowStillOpen) {
  Headless& h = shown(" x");
  h.printer.set_out_of_paper(true);
  try {
    printing::print_index_card(h.program);
    // FAIL returns from the test at once, so the file check at the end is reached only when the
    // device error was caught.
    FAIL() << "the failure must leave the handler";
  } catch (const platform::DeviceError& e) {
    EXPECT_EQ(e.number, platform::error::OutOfPaper);
  }
  EXPECT_FALSE(std::filesystem::exists(dir.file("LPT1.TXT")));
}

}  // namespace
