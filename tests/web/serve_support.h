#pragma once
// `reelchronicle serve` run for real on a free loopback port, plain HTTP requests to it, and the
// titles of the catalogues it serves.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <regex>
#include <string>
#include <vector>

#include "support/headless.h"
#include "support/plain_title.h"

namespace web_testing {

struct Reply {
  int status = 0;  // 0: no reply at all
  std::string head, body;
};

// The program's `serve` in `directory`, listening on a port the system picks.
class Server {
 public:
  explicit Server(const std::string& directory, const std::vector<std::string>& options = {}) {
    int out[2];
    EXPECT_EQ(::pipe(out), 0);
    pid_ = ::fork();
    if (pid_ == 0) {
      ::dup2(out[1], 1);
      ::close(out[0]);
      ::close(out[1]);
      if (::chdir(directory.c_str()) != 0) ::_exit(127);
      std::vector<std::string> words{REELCHRONICLE_BINARY, "serve", "--listen", "127.0.0.1:0"};
      words.insert(words.end(), options.begin(), options.end());
      std::vector<char*> argv;
      for (auto& word : words) argv.push_back(word.data());
      argv.push_back(nullptr);
      ::execv(argv[0], argv.data());
      ::_exit(127);
    }
    ::close(out[1]);
    std::string line;
    pollfd entry{out[0], POLLIN, 0};
    char ch;
    while (line.find('\n') == std::string::npos && ::poll(&entry, 1, 20000) > 0 &&
           ::read(out[0], &ch, 1) == 1)
      line += ch;
    ::close(out[0]);
    first_line = line;
    auto at = line.find("127.0.0.1:");
    if (at != std::string::npos) port = std::stoi(line.substr(at + 10));
  }
  ~Server() {
    if (pid_ > 0 && !stopped_) stop();
  }
  Server(const Server&) = delete;
  Server& operator=(const Server&) = delete;

  // Sends SIGTERM and returns the exit status (-1 when it did not exit by itself).
  int stop() {
    stopped_ = true;
    ::kill(pid_, SIGTERM);
    int status = 0;
    for (int i = 0; i < 200; ++i) {
      if (::waitpid(pid_, &status, WNOHANG) == pid_)
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
      ::usleep(50'000);
    }
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, &status, 0);
    return -1;
  }

  // A socket connected to the server; -1 when it cannot connect.
  int connected() const {
    int socket = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(socket, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0)
      return socket;
    ::close(socket);
    return -1;
  }

  // Sends `request` as it is and reads the reply.
  Reply send(const std::string& request) const {
    int socket = connected();
    Reply reply;
    if (socket >= 0) {
      ::send(socket, request.data(), request.size(), MSG_NOSIGNAL);
      std::string bytes;
      char buffer[65536];
      pollfd entry{socket, POLLIN, 0};
      // Until the body is complete: a server may keep the connection open after a reply.
      auto complete = [&] {
        auto end = bytes.find("\r\n\r\n");
        if (end == std::string::npos) return false;
        auto length = bytes.find("Content-Length: ");
        return length != std::string::npos && length < end &&
               bytes.size() >= end + 4 + std::stoul(bytes.substr(length + 16));
      };
      while (!complete() && ::poll(&entry, 1, 20000) > 0) {
        ssize_t got = ::recv(socket, buffer, sizeof buffer, 0);
        if (got <= 0) break;
        bytes.append(buffer, static_cast<std::size_t>(got));
      }
      auto end = bytes.find("\r\n\r\n");
      if (bytes.rfind("HTTP/1.1 ", 0) == 0 && end != std::string::npos) {
        reply.status = std::stoi(bytes.substr(9, 3));
        reply.head = bytes.substr(0, end);
        reply.body = bytes.substr(end + 4);
      }
      ::close(socket);
    }
    return reply;
  }

  Reply get(const std::string& target) const {
    return send("GET " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n");
  }

  Reply post(const std::string& target, const std::string& form,
             const std::string& extra_headers = "") const {
    return send("POST " + target + " HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(port) +
                "\r\nConnection: close\r\nContent-Type: application/x-www-form-urlencoded\r\n" +
                extra_headers + "Content-Length: " + std::to_string(form.size()) + "\r\n\r\n" +
                form);
  }

  std::string url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port) + path;
  }

  std::string first_line;
  int port = 0;

 private:
  pid_t pid_ = -1;
  bool stopped_ = false;
};

// A title with every code shown by a name of its own on the pages.
inline testing_support::TitleFields title(const std::string& text, const std::string& artist,
                                          const std::string& year, const std::string& medium = "V",
                                          const std::string& classification = "D") {
  testing_support::TitleFields fields = testing_support::plain_title(text);
  fields.artist = artist;
  fields.year = year;
  fields.medium = medium;
  fields.classification = classification;
  fields.running_time = "120";
  fields.counter_index = "1234";
  fields.rating = "R ";
  fields.noise_reduction = "Y";
  return fields;
}

// The token in the forms of a page; empty when it has none.
inline std::string token_of(const std::string& page) {
  std::smatch found;
  std::regex token("name=\"token\" value=\"([0-9a-f]+)\"");
  return std::regex_search(page, found, token) ? found[1].str() : "";
}

}  // namespace web_testing
