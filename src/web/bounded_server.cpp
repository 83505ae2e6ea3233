/*
 * Limits what a connection can take of the server. The library hands accepted sockets as jobs to a
 * BoundedPool, and a worker runs process_and_close_socket, which wraps the socket in a
 * BoundedStream. For each request it waits in next_request, sets a new budget with start_request
 * and lets the library read and write through the stream. Bytes received beyond one request stay
 * buffered for the next, so one stream has to serve the whole connection.
 */
#include "web/bounded_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

namespace web {
namespace {

using Clock = std::chrono::steady_clock;

// The library's pool with an end: `enqueue` waits while the queue is full, which keeps the
// listening thread from accepting more until a connection ends.
class BoundedPool : public httplib::TaskQueue {
 public:
  BoundedPool(std::size_t workers, std::size_t waiting) : waiting_(waiting) {
    // The threads start in the constructor's body, when every member they use, shutdown_ included,
    // is already initialised.
    for (std::size_t i = 0; i < workers; ++i) threads_.emplace_back([this] { work(); });
  }

  void enqueue(std::function<void()> job) override {
    std::unique_lock<std::mutex> hold(mutex_);
    // Only queued jobs count, not those a worker has taken: with 8 workers and 16 waiting, 24
    // connections are held before this blocks. A limit of 0 would block until shutdown.
    room_.wait(hold, [this] { return jobs_.size() < waiting_ || shutdown_; });
    jobs_.push_back(std::move(job));
    ready_.notify_one();
  }

  void shutdown() override {
    {
      // Set under the mutex, so that a worker which has just tested the flag and is about to sleep
      // cannot miss the wake-up. The joins come after the lock is released, because the workers
      // need it to finish.
      std::lock_guard<std::mutex> hold(mutex_);
      shutdown_ = true;
    }
    ready_.notify_all();
    room_.notify_all();
    for (std::thread& thread : threads_) thread.join();
  }

 private:
  void work() {
    for (;;) {
      std::function<void()> job;
      {
        std::unique_lock<std::mutex> hold(mutex_);
        ready_.wait(hold, [this] { return !jobs_.empty() || shutdown_; });
        // An empty queue here means shutdown; jobs still queued at that moment are run before the
        // workers leave.
        if (jobs_.empty()) return;
        job = std::move(jobs_.front());
        jobs_.pop_front();
        room_.notify_one();
      }
      // Run without the lock, or the workers would serve one connection at a time.
      job();
    }
  }

  std::size_t waiting_;
  std::mutex mutex_;
  std::condition_variable ready_, room_;
  std::deque<std::function<void()>> jobs_;
  std::vector<std::thread> threads_;
  bool shutdown_ = false;
};

// Whether the socket becomes ready for `events` before the time is up.
bool wait_for(int socket, short events, Clock::time_point until) {
  for (;;) {
    // Worked out anew each round, so a poll interrupted by a signal does not lengthen the wait.
    // Less than a millisecond left counts as time up.
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now());
    if (left.count() <= 0) return false;
    pollfd entry{socket, events, 0};
    int ready = ::poll(&entry, 1, static_cast<int>(left.count()));
    if (ready > 0) return true;
    if (ready == 0 || errno != EINTR) return false;
  }
}

// For any other address family the ip becomes empty and the port is left as it was.
void address_of(const sockaddr_storage& address, std::string& ip, int& port) {
  char text[INET6_ADDRSTRLEN] = "";
  if (address.ss_family == AF_INET) {
    const auto& v4 = reinterpret_cast<const sockaddr_in&>(address);
    inet_ntop(AF_INET, &v4.sin_addr, text, sizeof text);
    port = ntohs(v4.sin_port);
  } else if (address.ss_family == AF_INET6) {
    const auto& v6 = reinterpret_cast<const sockaddr_in6&>(address);
    inet_ntop(AF_INET6, &v6.sin6_addr, text, sizeof text);
    port = ntohs(v6.sin6_port);
  }
  ip = text;
}

// The socket as the library reads it, buffered (its line reader takes one byte at a time),
// with the budget of the request under way.
class BoundedStream : public httplib::Stream {
 public:
  BoundedStream(int socket, const Bounds& bounds) : socket_(socket), bounds_(bounds) {}

  // Each request has its own budget, counted from its first byte.
  void start_request() {
    budget_ = bounds_.request_bytes;
    deadline_ = Clock::now() + std::chrono::seconds(bounds_.request_seconds);
  }

  bool is_readable() const override {
    // Buffered bytes need no wait, even past the deadline. Otherwise the earlier limit counts:
    // with 5 seconds per read and 30 per request, a silent client is dropped after 5, and one
    // sending a byte every 4 seconds at 30.
    return start_ < end_ ||
           wait_for(socket_, POLLIN,
                    std::min(deadline_, Clock::now() + std::chrono::seconds(bounds_.read_seconds)));
  }
  bool is_writable() const override {
    return wait_for(socket_, POLLOUT, Clock::now() + std::chrono::seconds(bounds_.write_seconds));
  }

  ssize_t read(char* data, size_t size) override {
    if (start_ == end_) {
      if (budget_ == 0 || !is_readable()) return -1;
      ssize_t got;
      do {
        // Never asks for more than the budget, so the subtraction below cannot wrap: of 5000 bytes
        // the first call takes at most 4096 and leaves at least 904.
        got = ::recv(socket_, buffer_, std::min(sizeof buffer_, budget_), 0);
      } while (got < 0 && errno == EINTR);
      if (got <= 0) return got;
      budget_ -= static_cast<std::size_t>(got);
      start_ = 0;
      end_ = static_cast<std::size_t>(got);
    }
    // May return less than was asked for; the caller reads again for the rest.
    std::size_t taken = std::min(size, end_ - start_);
    std::copy_n(buffer_ + start_, taken, data);
    start_ += taken;
    return static_cast<ssize_t>(taken);
  }

  ssize_t write(const char* data, size_t size) override {
    if (!is_writable()) return -1;
    ssize_t sent;
    do {
      // Without MSG_NOSIGNAL, writing to a connection the client has closed would raise SIGPIPE,
      // which by default ends the process.
      sent = ::send(socket_, data, size, MSG_NOSIGNAL);
    } while (sent < 0 && errno == EINTR);
    return sent;
  }

  void get_remote_ip_and_port(std::string& ip, int& port) const override {
    sockaddr_storage address{};
    socklen_t length = sizeof address;
    if (getpeername(socket_, reinterpret_cast<sockaddr*>(&address), &length) == 0)
      address_of(address, ip, port);
  }
  void get_local_ip_and_port(std::string& ip, int& port) const override {
    sockaddr_storage address{};
    socklen_t length = sizeof address;
    if (getsockname(socket_, reinterpret_cast<sockaddr*>(&address), &length) == 0)
      address_of(address, ip, port);
  }
  socket_t socket() const override { return socket_; }

  // Whether another request starts before the connection has been idle too long, or the
  // server stops.
  bool next_request(const httplib::Server& server) {
    if (start_ < end_) return true;
    const auto until = Clock::now() + std::chrono::seconds(bounds_.idle_seconds);
    // Waits in slices of 200 ms, so a stopping server is noticed soon and not only after
    // idle_seconds.
    while (server.is_running() && Clock::now() < until)
      if (wait_for(socket_, POLLIN, std::min(until, Clock::now() + std::chrono::milliseconds(200))))
        return true;
    return false;
  }

 private:
  int socket_;
  const Bounds& bounds_;
  char buffer_[4096];
  std::size_t start_ = 0, end_ = 0;
  std::size_t budget_ = 0;
  Clock::time_point deadline_{};
};

}  // namespace

BoundedServer::BoundedServer(const Bounds& bounds) : bounds_(bounds) {
  new_task_queue = [this] { return new BoundedPool(bounds_.workers, bounds_.waiting); };
}

bool BoundedServer::process_and_close_socket(socket_t socket) {
  // Small responses go out at once rather than after the client's delayed acknowledgement.
  int yes = 1;
  setsockopt(socket, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
  BoundedStream stream(socket, bounds_);
  bool served = true;
  // The budget starts after next_request has returned, so idle time is not charged to the request.
  // At count == 1 the library is told that this is the connection's last request.
  for (std::size_t count = bounds_.requests; count > 0 && stream.next_request(*this); --count) {
    stream.start_request();
    bool closed = false;
    served = process_request(stream, count == 1, closed, nullptr);
    if (!served || closed) break;
  }
  ::shutdown(socket, SHUT_RDWR);
  ::close(socket);
  return served;
}

}  // namespace web
