#pragma once
// The printer as PDF files, for a user without a printer: "pdf:PATH". Built only with cairo.
#include <string>
#include <string_view>

#include "platform/printer.h"

namespace platform {

// Each printout becomes a PDF file of its own (platform/pdf_pages.h): PATH with a number of
// three digits before its extension, one more than the highest already there ("listing.pdf"
// gives "listing-001.pdf", then "listing-002.pdf"). A file that cannot be made is a printer
// that does not answer; one that cannot be written, a printer reporting a fault.
class PdfFileSink : public PrinterSink {
 public:
  explicit PdfFileSink(std::string path, FileSystem& files = system_files())
      : path_(std::move(path)), files_(files) {}
  // A printout cut short by the end of the program is written as it stands, as the lines
  // already sent to a line printer stay printed.
  ~PdfFileSink() override;
  void send(std::string_view bytes) override { printed_ += bytes; }
  void end_job() override;
  void abort_job() noexcept override { printed_.clear(); }

 private:
  void write_file(const std::string& pdf);

  std::string path_;
  FileSystem& files_;
  std::string printed_;
};

// The name of printout `number` for the option's PATH.
std::string numbered_pdf_path(const std::string& path, int number);

}  // namespace platform
