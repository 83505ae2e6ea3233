// The CUPS printer against a private scheduler of its own (tests/support/cups_lab.sh).
#ifdef REELCHRONICLE_HAVE_CUPS
#include "platform/cups_printer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <thread>

#include "platform/errors.h"
#include "support/cups_lab.h"
#include "support/headless.h"

namespace platform {
namespace {

using testing_support::CupsLab;

// cups_verdict judges one look at the queue and the job, so these cases need no scheduler. wait
// means look again later; with wait false the watch is over, and error 0 then lets the printout
// pass.
TEST(CupsVerdict, StatesOfTheQueueAndTheJobMapOntoThePcErrors) {
  struct Case {
    const char* what;
    // In order: the IPP printer state (3 idle, 4 processing, 5 stopped), its reasons, whether it
    // accepts jobs, the IPP job state (0 before there is a job, 3 pending, 4 held, 5 processing, 7
    // cancelled, 8 aborted, 9 completed) and whether time is up. The last two, false if left out,
    // say that the paper reason was there before our job and that our job has been processing for
    // a while.
    CupsState state;
    bool wait;
    int error;
  } cases[] = {
      {"idle queue before the job", {3, "none", true, 0, false}, false, 0},
      {"a stale paper reason before the job", {3, "media-empty-error", true, 0, false}, false, 0},
      {"stopped by hand", {5, "paused", true, 0, false}, false, error::DeviceTimeout},
      {"stopped for paper",
       {5, "media-empty-error,paused", true, 0, false},
       false,
       error::OutOfPaper},
      {"not accepting", {3, "none", false, 0, false}, false, error::DeviceTimeout},
      {"printing", {4, "none", true, 5, false}, true, 0},
      {"printed, stale paper reason", {3, "media-empty-error", true, 9, false}, false, 0},
      {"waiting for paper", {4, "media-empty", true, 5, false}, false, error::OutOfPaper},
      {"held for paper (retry policy)",
       {3, "media-needed-warning", true, 4, false},
       false,
       error::OutOfPaper},
      {"queue stopped under our job", {5, "paused", true, 3, false}, false, error::DeviceTimeout},
      {"aborted", {3, "none", true, 8, false}, false, error::DeviceFault},
      {"cancelled by someone", {3, "none", true, 7, false}, false, error::DeviceFault},
      {"another error reason", {4, "other-error", true, 5, false}, false, error::DeviceFault},
      {"offline, still in time", {4, "offline-report", true, 5, false}, true, 0},
      {"offline when time is up",
       {4, "offline-report", true, 5, true},
       false,
       error::DeviceTimeout},
      {"connecting when time is up",
       {4, "connecting-to-device", true, 3, true},
       false,
       error::DeviceTimeout},
      {"slow but fine when time is up", {4, "none", true, 5, true}, false, 0},
      {"queued behind another job when time is up", {4, "none", true, 3, true}, false, 0},
      {"held for a retry, still in time", {3, "none", true, 4, false}, true, 0},
      {"held for a retry when time is up", {3, "none", true, 4, true}, false, error::DeviceTimeout},
      // Paper is judged for our own job: a reason from before it is left from an earlier job
      // until our backend has had the time to clear it.
      {"stale paper reason, our job waits its turn",
       {3, "media-empty-error", true, 3, false, true},
       true,
       0},
      {"stale paper reason as our backend starts",
       {4, "media-empty-error", true, 5, false, true, false},
       true,
       0},
      {"stale paper reason still there after a while",
       {4, "media-empty-error", true, 5, false, true, true},
       false,
       error::OutOfPaper},
      {"stale paper reason, our job held for it",
       {3, "media-empty-error", true, 4, false, true},
       false,
       error::OutOfPaper},
      {"stale paper reason, the queue stopped for it",
       {5, "media-empty-error,paused", true, 3, false, true},
       false,
       error::OutOfPaper},
      {"stale paper reason when time is up, never taken",
       {3, "media-empty-error", true, 3, true, true},
       false,
       0},
      // A slow printer: once the backend has had our job for a moment without complaint.
      {"processing a while, no fault", {4, "none", true, 5, false, false, true}, false, 0},
      {"processing a while, off line", {4, "offline-report", true, 5, false, false, true}, true, 0},
      {"processing a while, a report only",
       {4, "toner-low-report", true, 5, false, false, true},
       false,
       0},
  };
  for (const auto& c : cases) {
    // The same reason can give two answers: offline-report on a job being processed waits while
    // there is time and becomes DeviceTimeout once time is up. A processing job with no reason
    // against it passes even then, and the scheduler goes on printing it.
    CupsVerdict verdict = cups_verdict(c.state);
    EXPECT_EQ(verdict.wait, c.wait) << c.what;
    EXPECT_EQ(verdict.error, c.error) << c.what;
  }
  // A refused request leaves no job to look at, so its IPP status is mapped to a PC error
  // directly.
  EXPECT_EQ(cups_request_error(IPP_STATUS_ERROR_NOT_ACCEPTING_JOBS), error::DeviceTimeout);
  EXPECT_EQ(cups_request_error(IPP_STATUS_ERROR_NOT_FOUND), error::DeviceTimeout);
  EXPECT_EQ(cups_request_error(IPP_STATUS_ERROR_DEVICE), error::DeviceFault);
}

// Building the sink must not throw for the missing library, since that stands outside the try. The
// error has to come from one of the three calls inside it, as the same DeviceTimeout that a silent
// printer gives.
TEST(CupsPrinter, WithoutLibcupsAPrintIsAPrinterThatDoesNotAnswer) {
  CupsPrinterSink sink("lp1", {}, "libcups-not-installed.so.2");
  LinePrinter printer(sink);
  // The second round shows that after abort_job the next printout reports the error again and does
  // not pass as printed.
  for (int operation = 0; operation < 2; ++operation) {
    SCOPED_TRACE(operation);
    try {
      printer.print("LINE");
      printer.end_line();
      printer.end_job();
      ADD_FAILURE() << "nothing can have printed";
    } catch (const DeviceError& e) {
      EXPECT_EQ(e.number, error::DeviceTimeout);
    }
    printer.abort_job();
  }
}

// GoogleTest builds a new fixture for each test, so each gets a lab of its own and takes over no
// queue settings or jobs from another.
struct CupsPrinting : ::testing::Test {
  CupsLab lab;
  void SetUp() override {
    // A skip in SetUp also skips the test body, so a machine where the lab cannot start reports a
    // skip and not a failure.
    if (!lab.start()) GTEST_SKIP() << lab.skip_reason();
  }
  // Prints two lines as one job and returns the PC error number, or 0 if the printout passed.
  // tab(5) goes to column 5 counted from 1, so the second line starts with four blanks, and a
  // whole printout is 18 bytes with its line ends.
  int print_two_lines(const std::string& queue) {
    CupsPrinterSink sink(queue, lab.timing());
    LinePrinter printer(sink);
    try {
      printer.print("REEL \x82\xB0");  // code page 437 bytes go out as they are
      printer.end_line();
      printer.tab(5);
      printer.print("two");
      printer.end_line();
      printer.end_job();
    } catch (const DeviceError& e) {
      return e.number;
    }
    return 0;
  }
};

TEST_F(CupsPrinting, AJobArrivesByteForByteOnANamedAndOnTheDefaultQueue) {
  ASSERT_EQ(print_two_lines("lp1"), 0);
  ASSERT_TRUE(lab.wait_for_output(15));
  // An empty name stands for the default queue. This printout lands behind the first, so the text
  // is expected twice.
  ASSERT_EQ(print_two_lines(""), 0);
  ASSERT_TRUE(lab.wait_for_output(30));
  EXPECT_EQ(lab.output(), "REEL \x82\xB0\r\n    two\r\nREEL \x82\xB0\r\n    two\r\n");
  EXPECT_EQ(lab.jobs_left(), "");
}

TEST_F(CupsPrinting, APrinterThatCannotPrintIsReportedAndLeavesNoJobBehind) {
  struct Case {
    const char* what;
    std::string admin;  // run against the lab before printing
    std::string queue;
    int error;
  } cases[] = {
      {"disabled", "cupsdisable lp1", "lp1", error::DeviceTimeout},
      {"rejecting", "cupsreject lp1", "lp1", error::DeviceTimeout},
      {"unknown queue", "", "nosuch", error::DeviceTimeout},
      // The backend fails and the scheduler holds the job to try again later.
      {"off, retried later",
       "lpadmin -p lp1 -o printer-error-policy=retry-job && echo offline-fail >" +
           lab.output_path() + ".mode",
       "lp1", error::DeviceTimeout},
      {"out of paper", "echo paperout-stop >" + lab.output_path() + ".mode", "lp1",
       error::OutOfPaper},
      {"no scheduler", "stop", "lp1", error::DeviceTimeout},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The word stop is a marker for the lab and no shell command. Its case stands last because
    // nothing below starts the scheduler again.
    if (c.admin == "stop") {
      lab.stop();
    } else if (!c.admin.empty()) {
      ASSERT_EQ(lab.run(c.admin), 0);
    }
    EXPECT_EQ(print_two_lines(c.queue), c.error);
    if (c.admin != "stop") {
      EXPECT_EQ(lab.jobs_left(), "") << "a job left behind would print later";
      // Put the queue and the backend back to work, so that the next case does not meet the state
      // this one set up.
      ASSERT_EQ(
          lab.run("cupsenable lp1 && cupsaccept lp1 && echo ok >" + lab.output_path() + ".mode"),
          0);
    }
    // The output is not emptied between cases, so this also rules out a late print from an earlier
    // one.
    EXPECT_EQ(lab.output(), "");
  }
}

TEST_F(CupsPrinting, OutOfPaperIsReportedAndOnceThePaperIsInTheNextPrintoutArrives) {
  struct Case {
    const char* what;
    std::string policy;
    std::string mode;
  } cases[] = {
      {"a backend that waits for paper", "abort-job", "paperout-wait"},
      {"a backend that fails, retried later", "retry-job", "paperout-fail"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The policy decides what the scheduler does with a job whose backend fails: abort-job drops
    // it, retry-job holds it and tries again. The mode file tells the lab's backend how to behave.
    ASSERT_EQ(lab.run("lpadmin -p lp1 -o printer-error-policy=" + c.policy + " && echo " + c.mode +
                      " >" + lab.output_path() + ".mode"),
              0);
    EXPECT_EQ(print_two_lines("lp1"), error::OutOfPaper);
    EXPECT_EQ(lab.jobs_left(), "") << "the job is cancelled, so it does not print later";
    // The paper is loaded; the scheduler still shows the reason until a backend clears it.
    ASSERT_EQ(lab.run("echo ok >" + lab.output_path() + ".mode"), 0);
    // grep ends with 0 only if it finds the reason, so the old media-empty is known to be still on
    // show when the next job is sent. Without this the print below might not meet a reason older
    // than its job.
    EXPECT_EQ(lab.run("lpstat -l -p lp1 | grep -q media-empty"), 0);
    EXPECT_EQ(print_two_lines("lp1"), 0);
    ASSERT_TRUE(lab.wait_for_output(15));
    EXPECT_EQ(lab.output(), "REEL \x82\xB0\r\n    two\r\n");
    EXPECT_EQ(print_two_lines("lp1"), 0) << "and so on, with no step by hand";
    ASSERT_TRUE(lab.wait_for_output(30));
    // Empty the output file, since the next case again expects exactly one printout in it.
    ASSERT_EQ(lab.run(": >" + lab.output_path()), 0);
  }
}

TEST_F(CupsPrinting, ASlowPrinterIsLeftToPrintOnceItHasHadTheJobForAMoment) {
  // The backend takes the job only after 20 s: a printer warming up, not a fault.
  ASSERT_EQ(lab.run("echo slow >" + lab.output_path() + ".mode"), 0);
  CupsTiming timing = lab.timing();
  timing.window = std::chrono::seconds(5);
  timing.poll = std::chrono::milliseconds(100);
  std::chrono::milliseconds watched{0};
  // The hook still sleeps for real, because the scheduler and its backend run in real time, and
  // adds up the steps so that the length of the watch can be checked.
  timing.sleep = [&watched](std::chrono::milliseconds step) {
    watched += step;
    std::this_thread::sleep_for(step);
  };
  CupsPrinterSink sink("lp1", timing);
  LinePrinter printer(sink);
  int looks = 0;
  printer.set_between_looks([&looks] { ++looks; });
  printer.print("slow");
  printer.end_job();
  // However long the scheduler takes to start the backend, the watch ends a moment after it
  // has, not at the end of the window.
  EXPECT_LT(watched, timing.window - std::chrono::seconds(2));
  // Processing alone does not end the watch: the backend must have had the job for timing.moment,
  // which gives a fault time to show.
  EXPECT_GE(watched, timing.moment) << "not on the first look that says processing";
  EXPECT_GE(looks, 1);
  EXPECT_EQ(lab.output(), "") << "the printer has not taken the job yet";
  EXPECT_NE(lab.jobs_left(), "") << "and it is still the scheduler's to print";
}

TEST_F(CupsPrinting, AJobThatNeverPrintsIsGivenUpWhenItsWindowClosesOnTheProgramsClock) {
  ASSERT_EQ(lab.run("echo offline-wait >" + lab.output_path() + ".mode"), 0);
  CupsTiming timing = lab.timing();
  timing.window = std::chrono::seconds(10);
  timing.poll = std::chrono::seconds(1);
  int looks = 0;
  // Ten seconds of the program's clock go by in half a second of the test's.
  timing.sleep = [&looks](std::chrono::milliseconds) {
    ++looks;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  };
  CupsPrinterSink sink("lp1", timing);
  LinePrinter printer(sink);
  printer.print("never");
  printer.end_line();
  try {
    printer.end_job();
    FAIL() << "an off-line printer must not pass for one that printed";
  } catch (const DeviceError& e) {
    EXPECT_EQ(e.number, error::DeviceTimeout);
  }
  // A window of 10 s in steps of 1 s makes ten sleeps. The exact count shows that the window is
  // measured by the steps asked for and not by the time that really passed.
  EXPECT_EQ(looks, 10);
  EXPECT_EQ(lab.jobs_left(), "") << "the job is cancelled, so it does not print later";
  ASSERT_EQ(lab.run("echo ok >" + lab.output_path() + ".mode"), 0);
}

}  // namespace
}  // namespace platform
#endif
