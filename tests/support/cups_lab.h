#pragma once
// A private print scheduler for one test: started in a temporary directory, listening only on a
// socket there, with the raw queue lp1 (the default destination) whose backend appends every
// job to a file, and when cups-filters is installed the driver queue pdf1 (its generic PDF
// printer) whose backend does the same. The machine's own scheduler is never used.
#ifdef REELCHRONICLE_HAVE_CUPS
#include <cups/cups.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>

#include "platform/cups_printer.h"
#include "support/headless.h"

namespace testing_support {

struct CupsLab {
  TempDir dir;
  bool running = false;

  std::string socket() const { return dir.file("cups.sock"); }
  std::string output_path() const { return dir.file("out.txt"); }
  std::string output() const { return read_bytes(output_path()); }
  std::string pdf_output_path() const { return dir.file("pdf-out.txt"); }
  // Why pdf1 is missing, or nothing.
  std::string no_driver_queue() const { return read_bytes(dir.file("no-driver-queue")); }
  // What pdf1's driver made of the next job: a PDF wrapped in the printer's commands, cut out
  // and written to `path`; false when none arrives (within a bounded while).
  bool wait_for_pdf(const std::string& path) const {
    for (int tries = 0; tries < 400; ++tries) {
      std::string job = read_bytes(pdf_output_path());
      if (job.find("@PJL EOJ") != std::string::npos) {
        auto start = job.find("%PDF"), end = job.rfind("%%EOF");
        if (start == std::string::npos || end == std::string::npos || end < start) return false;
        std::ofstream(path, std::ios::binary) << job.substr(start, end + 5 - start);
        std::ofstream(pdf_output_path(), std::ios::trunc);
        return true;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(25));
    }
    return false;
  }

  // False when no scheduler can run here; skip_reason() says why.
  bool start() {
    int status = std::system(command("start", std::to_string(::getpid())).c_str());
    if (!WIFEXITED(status) || WEXITSTATUS(status) == 77) return false;
    EXPECT_EQ(WEXITSTATUS(status), 0) << read_bytes(dir.file("log/cupsd.out"));
    running = WEXITSTATUS(status) == 0;
    // The program itself reads no variable: libcups finds the scheduler and the default this
    // way, and nothing of the user's own settings may leak in.
    ::setenv("CUPS_SERVER", socket().c_str(), 1);
    ::setenv("HOME", dir.path.c_str(), 1);
    ::unsetenv("PRINTER");
    ::unsetenv("LPDEST");
    cupsSetServer(socket().c_str());
    return running;
  }
  std::string skip_reason() const { return read_bytes(dir.file("skip-reason")); }
  void stop() {
    std::system(command("stop").c_str());
    running = false;
  }
  // Also after a start that failed half-way, which may have left its scheduler up.
  ~CupsLab() {
    stop();
    cupsSetServer(nullptr);
  }

  // A shell command with the lab as its scheduler; its exit status.
  int run(const std::string& shell) const {
    std::string line = "CUPS_SERVER='" + socket() + "' sh -c '" + shell + "' >/dev/null 2>&1";
    int status = std::system(line.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  // The jobs still queued, as lpstat lists them.
  std::string jobs_left() const {
    std::string listing = dir.file("jobs");
    std::system(
        ("CUPS_SERVER='" + socket() + "' lpstat -o >'" + listing + "' 2>/dev/null").c_str());
    return read_bytes(listing);
  }
  // The backend runs after the job is taken: waits (a bounded while) until the output has
  // `bytes` bytes.
  bool wait_for_output(std::size_t bytes) const {
    for (int tries = 0; tries < 200; ++tries) {
      if (output().size() >= bytes) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(25));
    }
    return false;
  }
  // Short looks at the job, so a test waits no longer than the scheduler needs.
  platform::CupsTiming timing() const {
    platform::CupsTiming timing;
    timing.window = std::chrono::milliseconds(3000);
    timing.poll = std::chrono::milliseconds(25);
    timing.connect_ms = 1000;
    return timing;
  }

 private:
  std::string command(const char* what, const std::string& owner = "") const {
    return "'" REELCHRONICLE_CUPS_LAB "' " + std::string(what) + " '" + dir.path.string() + "' " +
           owner + " >/dev/null 2>&1";
  }
};

}  // namespace testing_support
#endif
