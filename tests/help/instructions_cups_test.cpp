// The printed instructions on a queue of a private print scheduler.
#ifdef REELCHRONICLE_HAVE_CUPS
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "app/app.h"
#include "support/cups_lab.h"
#include "support/headless.h"

namespace {

using testing_support::CupsLab;
using testing_support::Headless;
using testing_support::read_bytes;
using testing_support::TempDir;

TEST(InstructionsOnCups, TheTenSheetsArriveAsOneJobByteForByte) {
  // The same keys first run with the printer going to a file; that printout is the measure for the
  // bytes that come through the queue.
  TempDir on_file;
  Headless reference("{F10}ab{F5}xy", on_file.path.string());
  app::run(reference.program);
  std::string expected = read_bytes(on_file.file("LPT1.TXT"));
  // Ten sheets of 66 lines. It also keeps an empty reference from matching an empty output.
  ASSERT_EQ(std::count(expected.begin(), expected.end(), '\n'), 660);

  CupsLab lab;
  if (!lab.start()) GTEST_SKIP() << lab.skip_reason();
  TempDir catalogue;
  Headless h("{F10}ab{F5}xy", catalogue.path.string());
  platform::CupsPrinterSink queue("lp1", lab.timing());
  h.printer.set_sink(queue);
  app::run(h.program);
  // The scheduler works in its own process, so the output may arrive after the run has returned.
  ASSERT_TRUE(lab.wait_for_output(expected.size()));
  EXPECT_EQ(lab.output(), expected);

  std::string listing = lab.dir.file("completed");
  std::system(("CUPS_SERVER='" + lab.socket() + "' lpstat -W completed -o lp1 >'" + listing +
               "' 2>/dev/null")
                  .c_str());
  std::string completed = read_bytes(listing);
  // lpstat lists one job per line, so a job for each sheet would give ten lines here.
  EXPECT_EQ(std::count(completed.begin(), completed.end(), '\n'), 1) << completed;
  EXPECT_EQ(lab.jobs_left(), "");
}

}  // namespace
#endif
