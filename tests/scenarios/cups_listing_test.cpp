// A printed listing through a queue of a private print scheduler, run as a user runs it.
#ifdef REELCHRONICLE_HAVE_CUPS
#include <gtest/gtest.h>

#include <algorithm>

#include "app/app.h"
#include "platform/cups_printer.h"
#include "support/cups_lab.h"
#include "support/headless.h"
#include "support/plain_title.h"

namespace {

using testing_support::CupsLab;
using testing_support::Headless;
using testing_support::HeadlessTest;
using testing_support::plain_title;

// Fixture with a private scheduler and a catalogue of two titles. Each test makes its own sink,
// and print_on puts it behind the program's printer before running the key script to its end.
struct CupsListingTest : HeadlessTest {
  CupsLab lab;
  void SetUp() override {
    // A skip here returns before the catalogue is written, and the test body does not run.
    if (!lab.start()) GTEST_SKIP() << lab.skip_reason();
    testing_support::Catalogue catalogue;
    catalogue.titles = {{1, plain_title("JAWS")}, {2, plain_title("ALIEN")}};
    catalogue.write(dir.path.string());
  }
  Headless& print_on(platform::PrinterSink& sink, const std::string& script) {
    Headless& h = headless(script);
    h.input.recording = true;
    h.printer.set_sink(sink);
    app::run(h.program);
    return h;
  }
};

TEST_F(CupsListingTest, AListingArrivesAsTheFilePrinterWritesIt) {
  platform::CupsPrinterSink queue("lp1", lab.timing());
  Headless& h = print_on(queue, "6{Enter}x");
  EXPECT_TRUE(h.input.showed("Hit any key to RETURN to MENU"));
  // ALIEN comes first although it is number 2, since the listing goes by title. Each title is
  // filled to 40 characters.
  std::string expected = "       #    2   ALIEN" + std::string(35, ' ') + "\r\n" +
                         "       #    1   JAWS" + std::string(36, ' ') + "\r\n";
  // The scheduler delivers the job in its own time, so the output is compared only once the
  // expected number of bytes has arrived.
  ASSERT_TRUE(lab.wait_for_output(expected.size()));
  EXPECT_EQ(lab.output(), expected);
}

TEST_F(CupsListingTest, AQueueThatCannotPrintGivesTheWarningAndTheMenu) {
  // The admin command brings about the fault before the run. An empty command stops the scheduler
  // instead, and "true" changes nothing, as the queue name alone is wrong there. Lack of paper
  // gives the warning without the lines about a printer not responding.
  struct Case {
    const char* what;
    std::string admin;
    std::string queue;
    bool printer_lines;
  } cases[] = {
      {"disabled", "cupsdisable lp1", "lp1", true},
      {"rejecting", "cupsreject lp1", "lp1", true},
      {"unknown", "true", "nosuch", true},
      {"out of paper", "echo paperout-stop >" + lab.output_path() + ".mode", "lp1", false},
      {"no scheduler", "", "lp1", true},
  };
  // The case without a scheduler has to stay last, because the loop does not start it again.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.admin.empty())
      lab.stop();
    else
      ASSERT_EQ(lab.run(c.admin), 0);
    platform::CupsPrinterSink queue(c.queue, lab.timing());
    Headless& h = print_on(queue, "6{Enter}{dump}");
    EXPECT_TRUE(h.input.showed("WARNING !!!"));
    EXPECT_EQ(h.input.showed("The Printer is not responding. Check that it is on."),
              c.printer_lines);
    EXPECT_FALSE(h.input.showed("Hit any key to RETURN to MENU"));
    EXPECT_NE(h.dumps.str().find("VIDEO MENU"), std::string::npos);
    // A failed run must leave no job behind, or it would print once the queue is enabled for the
    // next case. These commands need a running scheduler.
    if (!c.admin.empty()) {
      EXPECT_EQ(lab.jobs_left(), "");
      ASSERT_EQ(
          lab.run("cupsenable lp1 && cupsaccept lp1 && echo ok >" + lab.output_path() + ".mode"),
          0);
    }
  }
  EXPECT_EQ(lab.output(), "");
}

TEST_F(CupsListingTest, OnASlowPrinterTheProgramGoesOnWhileThePrinterWarmsUp) {
  ASSERT_EQ(lab.run("echo slow >" + lab.output_path() + ".mode"), 0);
  platform::CupsPrinterSink queue("lp1", lab.timing());
  Headless& h = print_on(queue, "6{Enter}x{dump}");
  EXPECT_TRUE(h.input.showed("Hit any key to RETURN to MENU"));
  EXPECT_NE(h.dumps.str().find("VIDEO MENU"), std::string::npos);
  EXPECT_FALSE(h.input.showed("WARNING !!!"));
  EXPECT_EQ(lab.output(), "") << "back at the menu before the printer took the job";
  EXPECT_NE(lab.jobs_left(), "");
}

TEST_F(CupsListingTest, WhileAJobIsWatchedTheScreenShowsWhereTheProgramGoesOn) {
  // Off line: the job is watched to the end of its window, then given up.
  ASSERT_EQ(lab.run("echo offline-wait >" + lab.output_path() + ".mode"), 0);
  platform::CupsTiming timing = lab.timing();
  // A short window lets the test reach the point of giving up quickly.
  timing.window = std::chrono::milliseconds(600);
  platform::CupsPrinterSink queue("lp1", timing);
  Headless& h = print_on(queue, "21{Enter}{F3} ");
  const auto& shown = h.input.shown;
  // Finds the first recorded screen with the warning; the one just before it is what the user saw
  // while the job was watched.
  auto warning = std::find_if(shown.begin(), shown.end(), [](const std::string& dump) {
    return dump.find("WARNING !!!") != std::string::npos;
  });
  ASSERT_NE(warning, shown.end());
  // Without an earlier screen, stepping back from the warning would leave the range, so this check
  // must be fatal.
  ASSERT_NE(warning, shown.begin());
  const std::string& watched = *(warning - 1);
  EXPECT_EQ(watched.find("HIT SPACE BAR TO START PRINTING"), std::string::npos)
      << "the window is closed while the job is watched:\n"
      << watched;
  EXPECT_NE(watched.find("JAWS"), std::string::npos) << "over the title display";
  ASSERT_EQ(lab.run("echo ok >" + lab.output_path() + ".mode"), 0);
}

TEST_F(CupsListingTest, EndingTheProgramMidJobSendsWhatWasPrinted) {
  {
    platform::CupsPrinterSink queue("lp1", lab.timing());
    // Declared after the sink, the printer is destroyed first, while the sink it writes to still
    // exists.
    platform::LinePrinter printer(queue);
    printer.print("FIRST LINE");
    printer.end_line();
  }  // F1: the program ends with the job open
  // Ten characters and the two of the line end make 12.
  ASSERT_TRUE(lab.wait_for_output(12));
  EXPECT_EQ(lab.output(), "FIRST LINE\r\n");
}

}  // namespace
#endif
