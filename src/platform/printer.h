#pragma once
// The line printer: lines of 80 characters, positioning to a column, print zones of 14 columns,
// CR LF after each line, no form feed. Text is code page 437 bytes; the control codes 0 to 31
// and 127 are printed as blanks, so no other byte than the line end controls the printer.
#include <sys/types.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/record_file.h"

namespace platform {

// Where printed lines go. Each print operation (a listing, a label, a card, the instructions)
// is one job: its first line starts it, `end_job` finishes it. A sink that cannot take a line
// throws DeviceError.
class PrinterSink {
 public:
  virtual ~PrinterSink() = default;
  // Sends the bytes of whole lines, each ended by CR LF.
  virtual void send(std::string_view bytes) = 0;
  // The operation is over: its job is handed on. A failure found only now throws DeviceError
  // as well.
  virtual void end_job() {}
  // After end_job, one look at a job that a printer may still fail: true while it is worth
  // another look (the sink waits a moment on its own clock first), false once the job is safe.
  // A failure seen throws DeviceError.
  virtual bool watching() { return false; }
  // The operation failed: what is left of its job is dropped, so nothing prints later.
  virtual void abort_job() noexcept {}
};

// Appends to a file, opened at the first line of each job and closed at its end. The lines are
// written a page at a time (and what is left at the end of the job), so a fault shows at the
// write of its page. A file that cannot be opened is a printer that does not answer; one that
// cannot be written, a printer reporting a fault. A pipe or a device is never waited on for
// long: one that nobody reads, or that takes nothing for `answer_time`, does not answer either.
class FilePrinterSink : public PrinterSink {
 public:
  static constexpr int PageLines = 66;

  explicit FilePrinterSink(std::string path, FileSystem& files = system_files(),
                           std::chrono::milliseconds answer_time = std::chrono::seconds(10));
  ~FilePrinterSink() override;
  void send(std::string_view bytes) override;
  void end_job() override;
  // The lines given so far still go out, as they would have without the page held back.
  void abort_job() noexcept override;

 private:
  class PipeSignalHeld;

  void open();
  void flush();
  void close() noexcept;
  // Waits for a pipe or device to take more; false when it does not by `deadline`.
  bool wait_until_writable(std::chrono::steady_clock::time_point deadline);

  std::string path_;
  FileSystem& files_;
  std::chrono::milliseconds answer_time_;
  int fd_ = -1;
  bool regular_ = false;
  off_t size_ = 0;  // of a regular file, up to the last line written
  std::string page_;
  int page_lines_ = 0;
  std::unique_ptr<PipeSignalHeld> pipe_signal_;
};

// A sink from the --printer option: "file:PATH", with CUPS built in "cups:QUEUE" or "cups:" for
// the user's default destination, with cairo built in "pdf:PATH"; nothing for anything else.
std::unique_ptr<PrinterSink> make_printer_sink(const std::string& option);
// Whether this build can print through CUPS, and to PDF files.
bool cups_built_in();
bool pdf_built_in();

class LinePrinter {
 public:
  static constexpr int Width = 80;
  static constexpr int Zone = 14;

  explicit LinePrinter(PrinterSink& sink) : sink_(&sink) {}
  void set_sink(PrinterSink& sink) { sink_ = &sink; }

  // One item: starts on a new line first when it does not fit the rest of a started line;
  // a longer item wraps at the width.
  void print(std::string_view text);
  // To the column (1-based); past it already, to that column of the next line.
  void tab(int column);
  // To the start of the next print zone; past the last zone that fits, to a new line.
  void next_zone();
  // Ends the line: the line and CR LF are sent.
  void end_line();
  // The column the next character takes.
  int position() const { return static_cast<int>(line_.size()) + 1; }

  // The end of one print operation: a line still open is ended, the job finished and watched
  // until it is safe from the printer.
  void end_job();
  // Run between two looks at a finished job: the program shows its screen there and lets F1
  // end it.
  void set_between_looks(std::function<void()> step) { between_looks_ = std::move(step); }
  // After any failure: the half-built line is dropped and the job abandoned.
  void abort_job() noexcept;

  // Raised by tests and by sinks that know: every further print fails with "Out of paper".
  void set_out_of_paper(bool out) { out_of_paper_ = out; }

 private:
  void put(char ch);
  void check_paper();

  PrinterSink* sink_;
  std::function<void()> between_looks_;
  std::string line_;
  bool out_of_paper_ = false;
};

}  // namespace platform
