#pragma once
// The line printer: lines of 80 characters, positioning to a column, print zones of 14 columns,
// CR LF after each line, no form feed. Text is code page 437 bytes.
#include <memory>
#include <string>
#include <string_view>

namespace platform {

// Where printed lines go. A sink that cannot take a line throws DeviceError.
class PrinterSink {
 public:
  virtual ~PrinterSink() = default;
  // Sends the bytes of whole lines, each ended by CR LF.
  virtual void send(std::string_view bytes) = 0;
};

// Appends to a file, opened at the first line. A file that cannot be opened is a printer that
// does not answer; one that cannot be written, a printer reporting a fault.
class FilePrinterSink : public PrinterSink {
 public:
  explicit FilePrinterSink(std::string path) : path_(std::move(path)) {}
  ~FilePrinterSink() override;
  void send(std::string_view bytes) override;

 private:
  std::string path_;
  int fd_ = -1;
};

// A sink from the --printer option ("file:PATH"); nothing for an unknown kind.
std::unique_ptr<PrinterSink> make_printer_sink(const std::string& option);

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

  // Raised by tests and by sinks that know: every further print fails with "Out of paper".
  void set_out_of_paper(bool out) { out_of_paper_ = out; }

 private:
  void put(char ch);
  void check_paper() const;

  PrinterSink* sink_;
  std::string line_;
  bool out_of_paper_ = false;
};

}  // namespace platform
