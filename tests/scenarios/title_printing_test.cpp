// F3 and F4 while option 2 shows a title, run as a user runs them.
#include <gtest/gtest.h>

#include "app/app.h"
#include "support/headless.h"
#include "support/plain_title.h"

namespace {

using testing_support::Headless;
using testing_support::HeadlessTest;
using testing_support::plain_title;
using testing_support::read_bytes;

struct TitlePrintingTest : HeadlessTest {
  void SetUp() override {
    testing_support::Catalogue catalogue;
    catalogue.titles[7] = plain_title("ALIEN");
    catalogue.write(dir.path.string());
  }
  std::string printed() const { return read_bytes(dir.file("LPT1.TXT")); }
};

TEST_F(TitlePrintingTest, TheCardPrintsOnceAndTheTitleComesBackAsItWas) {
  // In the window F3, F2 and F9 (live for a title without purchase details) open nothing
  // over it.
  start("27{Enter}{dump}{F4}{F3}{F2}{F9} a{dump}");
  auto shown = dumps();
  ASSERT_GE(shown.size(), 2u);
  EXPECT_TRUE(shown[0] == shown[1]) << shown[1];
  EXPECT_NE(shown[0].find("ALIEN"), std::string::npos);
  std::string card = printed();
  EXPECT_EQ(card.rfind("\r\nALIEN" + std::string(35, ' ') + "\r\n\r\n", 0), 0u) << card;
  EXPECT_NE(card.find("\r\n  7 \r\n\r\n\r\n"), std::string::npos);
  EXPECT_EQ(std::count(card.begin(), card.end(), '\n'), 13) << "one card, no label";
  EXPECT_FALSE(run->program.shell.KeyStripShown);
}

TEST_F(TitlePrintingTest, TheLabelSwallowsOneKeyAndTheDisplayWaitsForAnother) {
  Headless& h = start("27{Enter}{F3} a{dump}", true);
  EXPECT_TRUE(h.input.showed("Title Label"));
  EXPECT_EQ(printed(), "\r\n  ALIEN" + std::string(35, ' ') + "\r\n");
  auto shown = dumps();
  EXPECT_NE(shown[0].find("ALIEN"), std::string::npos) << "still the title display";
}

TEST_F(TitlePrintingTest, APrinterFailureEndsAtTheMenuWhereF3AndF4PrintNothing) {
  std::filesystem::create_directory(dir.file("printer"));
  platform::FilePrinterSink sink(dir.file("printer"));
  Headless& h = headless("27{Enter}{F4} {dump}{F3}{F4}");
  h.input.recording = true;
  h.printer.set_sink(sink);
  app::run(h.program);
  EXPECT_TRUE(h.input.showed("The Printer is not responding. Check that it is on."));
  auto shown = dumps();
  EXPECT_NE(shown[0].find("VIDEO MENU"), std::string::npos) << "the menu, not the title";
  EXPECT_FALSE(h.input.showed("Title Label"));
  // The trap's two beeps, then the menu beeps at F3 and F4 as ordinary keys.
  EXPECT_EQ(h.input.beeps(), 4);
}

}  // namespace
