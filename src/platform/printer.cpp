#include "platform/printer.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>
#include <thread>

#include "platform/errors.h"
#ifdef REELCHRONICLE_HAVE_CUPS
#include "platform/cups_printer.h"
#endif
#ifdef REELCHRONICLE_HAVE_CAIRO
#include "platform/pdf_printer.h"
#endif

namespace platform {
// A pipe whose reader has gone away must fail the write, not kill the program: SIGPIPE is held
// back while the job's file is open and a pending one taken away afterwards.
class FilePrinterSink::PipeSignalHeld {
 public:
  PipeSignalHeld() {
    sigemptyset(&pipe_);
    sigaddset(&pipe_, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipe_, &before_);
  }
  ~PipeSignalHeld() {
    sigset_t pending;
    sigpending(&pending);
    if (sigismember(&pending, SIGPIPE)) {
      timespec now{0, 0};
      sigtimedwait(&pipe_, nullptr, &now);
    }
    pthread_sigmask(SIG_SETMASK, &before_, nullptr);
  }
  PipeSignalHeld(const PipeSignalHeld&) = delete;
  PipeSignalHeld& operator=(const PipeSignalHeld&) = delete;

 private:
  sigset_t pipe_{}, before_{};
};

FilePrinterSink::FilePrinterSink(std::string path, FileSystem& files,
                                 std::chrono::milliseconds answer_time)
    : path_(std::move(path)), files_(files), answer_time_(answer_time) {}

FilePrinterSink::~FilePrinterSink() {
  abort_job();
}

void FilePrinterSink::end_job() {
  flush();
  close();
}

void FilePrinterSink::abort_job() noexcept {
  try {
    if (fd_ >= 0) flush();
  } catch (const DeviceError&) {
    // The fault is the one the job already failed with, or will never be shown now.
  }
  close();
}

void FilePrinterSink::open() {
  // Without O_NONBLOCK opening a pipe that nobody reads would wait for a reader for ever.
  int fd =
      files_.open(path_, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0666);
  if (fd < 0) throw DeviceError{error::DeviceTimeout};
  struct stat st {};
  regular_ = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
  if (regular_) {
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    size_ = files_.size(fd);
  }
  fd_ = fd;
  pipe_signal_ = std::make_unique<PipeSignalHeld>();
}

void FilePrinterSink::close() noexcept {
  if (fd_ >= 0) files_.close(fd_);
  fd_ = -1;
  page_.clear();
  page_lines_ = 0;
  pipe_signal_.reset();
}

bool FilePrinterSink::wait_until_writable(std::chrono::steady_clock::time_point deadline) {
  using namespace std::chrono;
  const auto left = duration_cast<milliseconds>(deadline - steady_clock::now()).count();
  if (left <= 0) return false;
  pollfd watch{fd_, POLLOUT, 0};
  if (::poll(&watch, 1, static_cast<int>(left)) <= 0 || !(watch.revents & POLLOUT) ||
      (watch.revents & (POLLERR | POLLHUP)))
    return false;
  // A device driver without a poll of its own reads as ready even while it refuses every
  // write: a short nap keeps such a wait from spinning.
  std::this_thread::sleep_for(milliseconds(1));
  return true;
}

void FilePrinterSink::send(std::string_view bytes) {
  if (fd_ < 0) open();
  page_ += bytes;
  for (char ch : bytes) page_lines_ += ch == '\n' ? 1 : 0;
  if (page_lines_ >= PageLines) flush();
}

void FilePrinterSink::flush() {
  std::string_view bytes = page_;
  // What a failed page leaves of a line is cut off again, so the file holds only whole lines.
  auto fail = [&](int number) {
    if (regular_) {
      const std::string_view written(page_.data(), page_.size() - bytes.size());
      const auto last = written.rfind('\n');
      const std::size_t kept = last == std::string_view::npos ? 0 : last + 1;
      files_.ftruncate(fd_, size_ + static_cast<off_t>(kept));
    }
    close();
    throw DeviceError{number};
  };
  // The time to answer counts from the last byte taken, however often the device said "ready".
  auto deadline = std::chrono::steady_clock::now() + answer_time_;
  while (!bytes.empty()) {
    ssize_t put = files_.write(fd_, bytes.data(), bytes.size());
    if (put == -EINTR) continue;
    if (put == -EAGAIN) {
      if (wait_until_writable(deadline)) continue;
      fail(error::DeviceTimeout);
    }
    if (put == -EPIPE) fail(error::DeviceTimeout);
    if (put <= 0) fail(error::DeviceFault);
    bytes.remove_prefix(static_cast<std::size_t>(put));
    deadline = std::chrono::steady_clock::now() + answer_time_;
  }
  size_ += static_cast<off_t>(page_.size());
  page_.clear();
  page_lines_ = 0;
}

std::unique_ptr<PrinterSink> make_printer_sink(const std::string& option) {
  if (option.rfind("file:", 0) == 0 && option.size() > 5)
    return std::make_unique<FilePrinterSink>(option.substr(5));
#ifdef REELCHRONICLE_HAVE_CUPS
  if (option.rfind("cups:", 0) == 0) return std::make_unique<CupsPrinterSink>(option.substr(5));
#endif
#ifdef REELCHRONICLE_HAVE_CAIRO
  if (option.rfind("pdf:", 0) == 0 && option.size() > 4)
    return std::make_unique<PdfFileSink>(option.substr(4));
#endif
  return nullptr;
}

bool cups_built_in() {
#ifdef REELCHRONICLE_HAVE_CUPS
  return true;
#else
  return false;
#endif
}

bool pdf_built_in() {
#ifdef REELCHRONICLE_HAVE_CAIRO
  return true;
#else
  return false;
#endif
}

void LinePrinter::check_paper() {
  if (!out_of_paper_) return;
  line_.clear();
  throw DeviceError{error::OutOfPaper};
}

void LinePrinter::put(char ch) {
  if (static_cast<int>(line_.size()) >= Width) end_line();
  // A control byte found in a record would feed a form, add a line or switch the printer's
  // mode: it goes out as a blank, keeping the columns.
  auto code = static_cast<unsigned char>(ch);
  line_ += code < 32 || code == 127 ? ' ' : ch;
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

void LinePrinter::end_job() {
  if (!line_.empty()) end_line();
  sink_->end_job();
  while (sink_->watching())
    if (between_looks_) between_looks_();
}

void LinePrinter::abort_job() noexcept {
  line_.clear();
  sink_->abort_job();
}

}  // namespace platform
