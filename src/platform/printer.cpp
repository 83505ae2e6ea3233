#include "platform/printer.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "platform/errors.h"

namespace platform {

FilePrinterSink::~FilePrinterSink() {
  if (fd_ >= 0) ::close(fd_);
}

void FilePrinterSink::send(std::string_view bytes) {
  if (fd_ < 0) {
    fd_ = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0666);
    if (fd_ < 0) throw DeviceError{error::DeviceTimeout};
  }
  while (!bytes.empty()) {
    ssize_t put = ::write(fd_, bytes.data(), bytes.size());
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) throw DeviceError{error::DeviceFault};
    bytes.remove_prefix(static_cast<std::size_t>(put));
  }
}

std::unique_ptr<PrinterSink> make_printer_sink(const std::string& option) {
  if (option.rfind("file:", 0) == 0 && option.size() > 5)
    return std::make_unique<FilePrinterSink>(option.substr(5));
  return nullptr;
}

void LinePrinter::check_paper() const {
  if (out_of_paper_) throw DeviceError{error::OutOfPaper};
}

void LinePrinter::put(char ch) {
  if (static_cast<int>(line_.size()) >= Width) end_line();
  line_ += ch;
}

void LinePrinter::print(std::string_view text) {
  check_paper();
  if (!line_.empty() && static_cast<int>(line_.size() + text.size()) > Width) end_line();
  for (char ch : text) put(ch);
}

void LinePrinter::tab(int column) {
  check_paper();
  column = column < 1 ? 1 : ((column - 1) % Width) + 1;
  if (position() > column) end_line();
  while (position() < column) put(' ');
}

void LinePrinter::next_zone() {
  check_paper();
  // The last zone a comma reaches is the one that still has a whole zone's room.
  int next = ((position() - 1) / Zone + 1) * Zone + 1;
  if (next > Width - Zone + 1) {
    end_line();
    return;
  }
  while (position() < next) put(' ');
}

void LinePrinter::end_line() {
  check_paper();
  std::string bytes = line_ + "\r\n";
  line_.clear();
  sink_->send(bytes);
}

}  // namespace platform
