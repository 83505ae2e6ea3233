#pragma once
// The printer as a queue of the system's printing service (CUPS). Built only when CMake finds
// libcups; make_printer_sink hands it out for "cups:QUEUE" and "cups:". A raw queue (no driver)
// gets the printed bytes as they are, line by line; a queue with a driver gets each printout at
// its end as PDF pages of the line printer's sheets (platform/pdf_pages.h), or as plain text in
// a build without cairo.
#include <cups/cups.h>

#include <chrono>
#include <functional>
#include <memory>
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
  // A paper reason was on the printer before our job was created: it may be left from an
  // earlier job, and only our job's backend can clear it.
  bool paper_before_job = false;
  // Our job has been processing for a moment (see CupsTiming): the backend has taken it and had
  // the time to report what it found.
  bool processing_a_while = false;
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

// How long a finished job is watched at most, how long it must have been processing to pass,
// and how the program waits between two looks; tests put in a clock of their own.
struct CupsTiming {
  std::chrono::milliseconds window{5000};
  std::chrono::milliseconds moment{500};
  std::chrono::milliseconds poll{150};
  std::function<void(std::chrono::milliseconds)> sleep;  // empty: the real clock
  int connect_ms = 3000;
};

class CupsPrinterSink : public PrinterSink {
 public:
  // An empty queue name is the user's default destination, as libcups resolves it. libcups is
  // opened from `library` at the first print; tests name one that is not there.
  explicit CupsPrinterSink(std::string queue, CupsTiming timing = {},
                           std::string library = "libcups.so.2");
  // A job still open (the program ends in the middle of an operation) is sent as it stands,
  // as the lines already sent to a parallel printer stay printed.
  ~CupsPrinterSink() override;
  CupsPrinterSink(const CupsPrinterSink&) = delete;
  CupsPrinterSink& operator=(const CupsPrinterSink&) = delete;

  void send(std::string_view bytes) override;
  void end_job() override;
  bool watching() override;
  void abort_job() noexcept override;

 private:
  // The destination's state before the first line: a printer that cannot print fails there.
  void check_destination();
  void create_job(const char* format);
  void write(std::string_view bytes);
  // A driver queue's printout, as PDF pages where cairo is at hand, as plain text otherwise.
  void send_pages();
  // The destination's state and our job's, or nothing when the scheduler does not answer.
  bool observe(CupsState& state);
  // Closes the connection and cancels our job, so nothing of it prints later.
  void drop() noexcept;
  [[noreturn]] void fail(int number);
  void wait(std::chrono::milliseconds duration);

  struct Cups;

  std::string queue_;
  CupsTiming timing_;
  std::string library_;
  std::unique_ptr<Cups> cups_;  // opened at the first print
  http_t* http_ = nullptr;
  std::string destination_;
  bool checked_ = false;  // the destination was looked at for this printout
  bool driver_ = false;   // the queue has a driver: the printout is kept for send_pages
  std::string pages_;     // a driver queue's printout so far
  bool paper_before_job_ = false;
  int job_ = 0;
  bool document_open_ = false;
  // The watch of a job handed on: how long it has gone on, and our job been processing.
  bool watching_ = false;
  std::chrono::milliseconds watched_{0}, processing_{0};
};

}  // namespace platform
