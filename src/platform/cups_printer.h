#pragma once
// The printer as a queue of the system's printing service (CUPS). Built only when CMake finds
// libcups; make_printer_sink hands it out for "cups:QUEUE" and "cups:".
#include <cups/cups.h>

#include <chrono>
#include <functional>
#include <string>

#include "platform/printer.h"

namespace platform {

// What the scheduler says about the destination and our job.
struct CupsState {
  int printer_state = 3;        // 3 idle, 4 processing, 5 stopped
  std::string printer_reasons;  // keywords separated by commas; "none" or empty for none
  bool accepting = true;
  int job_state = 0;           // 0 before our job exists, else the IPP job state 3 to 9
  bool window_closed = false;  // the time for watching a finished job is up
};

// Go on (the job printed, or nothing is wrong yet), keep watching, or fail with the PC's error
// number: 24 not answering, 25 a fault, 27 out of paper.
struct CupsVerdict {
  bool wait = false;
  int error = 0;
};
CupsVerdict cups_verdict(const CupsState& state);

// The PC's error number for a failed request of ours.
int cups_request_error(ipp_status_t status);

// How long a finished job is watched, and how the program waits between two looks; tests put
// in a clock of their own.
struct CupsTiming {
  std::chrono::milliseconds window{5000};
  std::chrono::milliseconds poll{150};
  std::function<void(std::chrono::milliseconds)> sleep;  // empty: the real clock
  int connect_ms = 3000;
};

class CupsPrinterSink : public PrinterSink {
 public:
  // An empty queue name is the user's default destination, as libcups resolves it.
  explicit CupsPrinterSink(std::string queue, CupsTiming timing = {});
  // A job still open (the program ends in the middle of an operation) is sent as it stands,
  // as the lines already sent to a parallel printer stay printed.
  ~CupsPrinterSink() override;
  CupsPrinterSink(const CupsPrinterSink&) = delete;
  CupsPrinterSink& operator=(const CupsPrinterSink&) = delete;

  void send(std::string_view bytes) override;
  void end_job() override;
  void abort_job() noexcept override;

 private:
  void start_job();
  // The destination's state and our job's, or nothing when the scheduler does not answer.
  bool observe(CupsState& state);
  // Closes the connection and cancels our job, so nothing of it prints later.
  void drop() noexcept;
  [[noreturn]] void fail(int number);
  void wait(std::chrono::milliseconds duration);

  std::string queue_;
  CupsTiming timing_;
  http_t* http_ = nullptr;
  std::string destination_;
  int job_ = 0;
};

}  // namespace platform
