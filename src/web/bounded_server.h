#pragma once
// The HTTP server with every connection bounded: the library parses the requests, but reads
// them through a stream that gives each request a budget of bytes and of time, so that a
// client sending headers without end, or a byte now and then, is cut off.
#include <httplib.h>

namespace web {

struct Bounds {
  std::size_t request_bytes = 0;  // request line, headers and body together
  int request_seconds = 0;        // from its first byte to its last
  int read_seconds = 0;           // waiting for its next bytes
  int idle_seconds = 0;           // between requests on one connection
  int write_seconds = 0;          // for each part of the response
  std::size_t requests = 0;       // on one connection
  std::size_t workers = 0;        // connections served at once
  std::size_t waiting = 0;        // accepted connections waiting for a worker
};

class BoundedServer : public httplib::Server {
 public:
  explicit BoundedServer(const Bounds& bounds);

 private:
  bool process_and_close_socket(socket_t socket) override;

  Bounds bounds_;
};

}  // namespace web
