#include "platform/terminal_guard.h"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <exception>
#include <stdexcept>

namespace platform {
namespace {

// The first four end the program: it ends with them, as if it had not caught them. The others
// are faults: whoever handled them before (a sanitizer, say) still sees them.
constexpr std::array<int, 9> Guarded = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGSEGV,
                                        SIGBUS, SIGFPE,  SIGILL, SIGABRT};
constexpr std::size_t EndingCount = 4;

// A signal handler reaches nothing but this, so it lives here and not in the guard object.
struct Restore {
  volatile std::sig_atomic_t armed = 0;
  bool in_use = false;
  int fd = -1;
  termios saved{};
  std::array<char, 512> reset{};
  std::size_t reset_length = 0;
  std::array<struct sigaction, Guarded.size()> previous{};
  std::array<bool, Guarded.size()> installed{};
  std::terminate_handler previous_terminate = nullptr;
};
Restore restore;

// Async-signal-safe: only tcsetattr and write.
void give_back_terminal() {
  if (!restore.armed) return;
  restore.armed = 0;
  write_to_terminal(restore.fd, std::string_view(restore.reset.data(), restore.reset_length));
  ::tcsetattr(restore.fd, TCSANOW, &restore.saved);
}

std::size_t index_of(int signal) {
  return static_cast<std::size_t>(std::find(Guarded.begin(), Guarded.end(), signal) -
                                  Guarded.begin());
}

void on_ending_signal(int signal) {
  const int saved_errno = errno;
  give_back_terminal();
  std::signal(signal, SIG_DFL);
  std::raise(signal);
  errno = saved_errno;
}

void on_fault_signal(int signal) {
  const int saved_errno = errno;
  give_back_terminal();
  ::sigaction(signal, &restore.previous[index_of(signal)], nullptr);
  std::raise(signal);
  errno = saved_errno;
}

[[noreturn]] void on_terminate() {
  give_back_terminal();
  if (restore.previous_terminate) restore.previous_terminate();
  std::abort();
}

void install(std::size_t i) {
  const int signal = Guarded[i];
  const bool ending = i < EndingCount;
  ::sigaction(signal, nullptr, &restore.previous[i]);
  // A signal ignored when the program started (nohup) stays ignored.
  if (ending && restore.previous[i].sa_handler == SIG_IGN) return;
  struct sigaction action {};
  action.sa_handler = ending ? on_ending_signal : on_fault_signal;
  sigemptyset(&action.sa_mask);
  ::sigaction(signal, &action, nullptr);
  restore.installed[i] = true;
}

sigset_t guarded_set() {
  sigset_t set;
  sigemptyset(&set);
  for (int signal : Guarded) sigaddset(&set, signal);
  return set;
}

}  // namespace

void write_to_terminal(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return;
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
}

TerminalGuard::TerminalGuard(int fd, const termios& saved, std::string_view reset) {
  if (restore.in_use) throw std::runtime_error("the terminal is taken already");
  restore.in_use = true;
  restore.fd = fd;
  restore.saved = saved;
  restore.installed.fill(false);
  set_reset(reset);
  restore.armed = 1;
  for (std::size_t i = 0; i < Guarded.size(); ++i) install(i);
  restore.previous_terminate = std::set_terminate(on_terminate);
}

TerminalGuard::~TerminalGuard() {
  std::set_terminate(restore.previous_terminate);
  for (std::size_t i = 0; i < Guarded.size(); ++i)
    if (restore.installed[i]) ::sigaction(Guarded[i], &restore.previous[i], nullptr);
  restore.armed = 0;
  restore.in_use = false;
}

void TerminalGuard::set_reset(std::string_view reset) {
  // A signal between here and the end must not see half a sequence.
  sigset_t set = guarded_set(), before;
  ::sigprocmask(SIG_BLOCK, &set, &before);
  restore.reset_length = std::min(reset.size(), restore.reset.size());
  std::memcpy(restore.reset.data(), reset.data(), restore.reset_length);
  ::sigprocmask(SIG_SETMASK, &before, nullptr);
}

}  // namespace platform
