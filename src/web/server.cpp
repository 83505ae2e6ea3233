// `serve`: the routes, the bounds of a request, the address and the clean stop.
#include <arpa/inet.h>
#include <httplib.h>
#include <ifaddrs.h>
#include <netinet/in.h>
#include <pthread.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <random>
#include <thread>

#include "platform/cp437.h"
#include "web/bounded_server.h"
#include "web/internal.h"
#include "web/web.h"

namespace web {
namespace {

// A request line and each header line are held to the library's 8 KiB, a form to 16 KiB, a
// whole request to 32 KiB and 30 seconds with no pause over 10; an idle connection is closed
// after 5 seconds. At most 16 connections are served at once and 32 more wait; with both full
// none is accepted until one ends, so slow clients hold no more than these.
constexpr std::size_t FormLimit = 16 * 1024;
constexpr Bounds Limits{32 * 1024, 30, 10, 5, 10, 100, 16, 32};

struct Address {
  std::string host;
  int port = 0;
  bool loopback = false;
};

// ADDRESS:PORT with a numeric address (IPv6 in brackets); nothing when it does not read.
std::optional<Address> parse_address(const std::string& text) {
  const auto colon = text.rfind(':');
  if (colon == std::string::npos || colon + 1 == text.size() || text.size() - colon > 6)
    return std::nullopt;
  Address address;
  address.host = text.substr(0, colon);
  const std::string port = text.substr(colon + 1);
  if (!platform::all_digits(port)) return std::nullopt;
  address.port = std::stoi(port);
  if (address.port > 65535) return std::nullopt;
  in_addr v4{};
  in6_addr v6{};
  if (address.host.size() > 2 && address.host.front() == '[' && address.host.back() == ']') {
    address.host = address.host.substr(1, address.host.size() - 2);
    if (inet_pton(AF_INET6, address.host.c_str(), &v6) != 1) return std::nullopt;
    address.loopback = IN6_IS_ADDR_LOOPBACK(&v6);
  } else if (inet_pton(AF_INET, address.host.c_str(), &v4) == 1) {
    address.loopback = (ntohl(v4.s_addr) >> 24) == 127;
  } else {
    return std::nullopt;
  }
  return address;
}

// The first address of this machine on a network (not the loopback), to open from another
// machine when the server listens on every address; empty when it has none.
std::string network_address() {
  ifaddrs* addresses = nullptr;
  if (getifaddrs(&addresses) != 0) return "";
  std::string found;
  for (ifaddrs* entry = addresses; entry && found.empty(); entry = entry->ifa_next) {
    if (!entry->ifa_addr || entry->ifa_addr->sa_family != AF_INET) continue;
    const auto& v4 = reinterpret_cast<const sockaddr_in&>(*entry->ifa_addr);
    if ((ntohl(v4.sin_addr.s_addr) >> 24) == 127) continue;
    char text[INET_ADDRSTRLEN] = "";
    if (inet_ntop(AF_INET, &v4.sin_addr, text, sizeof text)) found = text;
  }
  freeifaddrs(addresses);
  return found;
}

std::string url_of(const Address& address, int port) {
  std::string host = address.host;
  if (host == "0.0.0.0" || host == "::") {
    const std::string own = network_address();
    if (!own.empty()) host = own;
  }
  const bool v6 = host.find(':') != std::string::npos;
  return "http://" + (v6 ? "[" + host + "]" : host) + ":" + std::to_string(port) + "/";
}

std::string new_token() {
  std::random_device random;
  std::string token;
  for (int i = 0; i < 4; ++i) {
    char part[9];
    std::snprintf(part, sizeof part, "%08x", static_cast<unsigned>(random()));
    token += part;
  }
  return token;
}

void send(httplib::Response& response, const Page& page) {
  response.status = page.status;
  response.set_content(page.html, "text/html; charset=utf-8");
}

// Whether the Host of a request names this machine: an address, localhost or its own name.
// Any other name may be one that a page elsewhere points at this machine for a moment, to read
// the catalogue and its token from the user's own browser.
bool known_host(const std::string& host) {
  // A browser always names the host; a request without one comes from no page.
  if (host.empty()) return true;
  std::string name = host;
  if (!name.empty() && name.front() == '[') {
    name = name.substr(1, name.find(']') - 1);
  } else if (auto colon = name.rfind(':'); colon != std::string::npos) {
    name.erase(colon);
  }
  name = platform::lower_case(name);
  in_addr v4{};
  in6_addr v6{};
  if (inet_pton(AF_INET, name.c_str(), &v4) == 1 || inet_pton(AF_INET6, name.c_str(), &v6) == 1)
    return true;
  char own[256] = "";
  ::gethostname(own, sizeof own - 1);
  const std::string machine = platform::lower_case(own);
  return name == "localhost" ||
         (!machine.empty() && (name == machine || name == machine + ".local"));
}

// A form comes from a page of this server: no other site's page may post it, and it carries
// the token that only this run's pages hold.
bool same_site_form(const httplib::Request& request, const std::string& token) {
  if (request.get_header_value("Sec-Fetch-Site") == "cross-site") return false;
  const std::string origin = request.get_header_value("Origin");
  if (!origin.empty() && origin != "http://" + request.get_header_value("Host")) return false;
  if (request.get_header_value("Content-Type").rfind("application/x-www-form-urlencoded", 0) != 0)
    return false;
  // Compared in full whatever differs, so that the time taken tells nothing of the token.
  const std::string sent = request.get_param_value("token");
  if (sent.size() != token.size()) return false;
  unsigned char difference = 0;
  for (std::size_t i = 0; i < sent.size(); ++i)
    difference |= static_cast<unsigned char>(sent[i] ^ token[i]);
  return difference == 0;
}

class Site {
 public:
  Site(platform::FileSystem& files, const std::string& directory, bool allow_changes)
      : files_(files), directory_(directory), reader_(files, directory) {
    if (allow_changes) forms_ = Forms{new_token()};
  }

  void route(httplib::Server& server) {
    server.set_default_headers({
        {"Content-Security-Policy",
         "default-src 'none'; style-src 'unsafe-inline'; img-src data:; form-action 'self'; "
         "frame-ancestors 'none'; base-uri 'none'"},
        {"X-Content-Type-Options", "nosniff"},
        // Not no-referrer: a browser then sends "Origin: null" with the pages' own forms.
        {"Referrer-Policy", "same-origin"},
        {"Cache-Control", "no-store"},
    });
    server.set_pre_routing_handler(
        [this](const httplib::Request& request, httplib::Response& response) {
          if (!known_host(request.get_header_value("Host"))) {
            send(response, error_page(403, "Not allowed",
                                      "Open the catalogue by this machine's address or name."));
            return Handled;
          }
          if (request.method == "GET" || request.method == "HEAD") return Unhandled;
          if (request.method == "POST" && forms_) return Unhandled;
          send(response, error_page(403, "Not allowed",
                                    forms_ ? "This page takes no changes."
                                           : "This catalogue is shown read-only (serve was started "
                                             "without --allow-changes)."));
          return Handled;
        });
    server.Get("/", [this](const httplib::Request& request, httplib::Response& response) {
      with_snapshot(response, [&](const Snapshot& snapshot) {
        ListRequest list{request.get_param_value("q"), request.get_param_value("sort"),
                         request.get_param_value("order") == "desc"};
        return list_page(snapshot, list);
      });
    });
    server.Get(
        "/title/([^/]+)", [this](const httplib::Request& request, httplib::Response& response) {
          with_snapshot(response, [&](const Snapshot& snapshot) {
            return title_page(snapshot, request.matches[1].str(), forms_ ? &*forms_ : nullptr);
          });
        });
    server.Get("/loans", [this](const httplib::Request&, httplib::Response& response) {
      with_snapshot(response, loans_page);
    });
    server.Get("/stats", [this](const httplib::Request&, httplib::Response& response) {
      with_snapshot(response, stats_page);
    });
    server.Post("/title/([^/]+)/(lend|return|watched)",
                [this](const httplib::Request& request, httplib::Response& response) {
                  post_change(request, response);
                });
    // The library's own refusals (too long, malformed) and the paths of no route.
    server.set_error_handler([](const httplib::Request&, httplib::Response& response) {
      if (!response.body.empty()) return;
      if (response.status == 404)
        send(response, error_page(404, "Not found", "There is no such page here."));
      else
        send(response, error_page(response.status, "Refused",
                                  "The request was refused (status " +
                                      std::to_string(response.status) + ")."));
    });
    server.set_exception_handler(
        [](const httplib::Request&, httplib::Response& response, std::exception_ptr failure) {
          std::string message = "The catalogue cannot be read.";
          try {
            std::rethrow_exception(failure);
          } catch (const ledger::LedgerError& error) {
            message = std::string("The ledger cannot be read: ") + error.what();
          } catch (...) {
          }
          send(response, error_page(500, "Cannot read the catalogue", message));
        });
  }

 private:
  static constexpr auto Handled = httplib::Server::HandlerResponse::Handled;
  static constexpr auto Unhandled = httplib::Server::HandlerResponse::Unhandled;

  template <typename MakePage>
  void with_snapshot(httplib::Response& response, MakePage make_page) {
    auto snapshot = reader_.read();
    if (!snapshot) {
      send(response, error_page(503, "Busy",
                                "The catalogue is being changed just now; try again in a "
                                "moment. (If this stays so, a change was cut off: starting "
                                "REELCHRONICLE once puts the files right.)"));
      response.set_header("Retry-After", "1");
      return;
    }
    send(response, make_page(*snapshot));
  }

  void post_change(const httplib::Request& request, httplib::Response& response) {
    if (!same_site_form(request, forms_->token)) {
      send(response, error_page(403, "Refused",
                                "This form did not come from this catalogue's pages; open "
                                "the title again and send it from there."));
      return;
    }
    const int number = title_number(request.matches[1].str());
    auto before = reader_.read();
    if (before && !before->title(number)) {
      send(response, error_page(404, "No such title",
                                "There is no title with that number in the catalogue."));
      return;
    }
    Change change{request.matches[2].str(), request.get_param_value("to"),
                  request.get_param_value("due"), request.get_param_value("on"),
                  request.get_param_value("note")};
    Outcome outcome = apply_change(files_, directory_, number, change);
    if (outcome.status != 200) {
      send(response, error_page(outcome.status, "Not done", outcome.message));
      return;
    }
    with_snapshot(response, [&](const Snapshot& snapshot) {
      return title_page(snapshot, request.matches[1].str(), &*forms_, outcome.message);
    });
  }

  platform::FileSystem& files_;
  std::string directory_;
  CatalogueReader reader_;
  std::optional<Forms> forms_;
};

// SIGINT and SIGTERM are taken by one thread that stops the server; every other thread has
// them blocked, so none is interrupted in the middle of a request.
class StopOnSignal {
 public:
  explicit StopOnSignal(httplib::Server& server) {
    sigemptyset(&signals_);
    sigaddset(&signals_, SIGINT);
    sigaddset(&signals_, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &signals_, &before_);
    waiter_ = std::thread([this, &server] {
      int signal = 0;
      sigwait(&signals_, &signal);
      server.stop();
    });
  }
  ~StopOnSignal() {
    // The waiter is let go when the server stopped for another reason.
    pthread_kill(waiter_.native_handle(), SIGTERM);
    waiter_.join();
    pthread_sigmask(SIG_SETMASK, &before_, nullptr);
  }
  StopOnSignal(const StopOnSignal&) = delete;
  StopOnSignal& operator=(const StopOnSignal&) = delete;

 private:
  sigset_t signals_{}, before_{};
  std::thread waiter_;
};

}  // namespace

int serve(platform::FileSystem& files, const std::string& directory, const ServeOptions& options,
          std::ostream& out, std::ostream& err) {
  auto address = parse_address(options.listen);
  if (!address) {
    err << "reelchronicle: serve: " << options.listen
        << " is not ADDRESS:PORT with a numeric address (127.0.0.1:8080, [::1]:8080)\n";
    return 2;
  }
  BoundedServer server(Limits);
  // Without SO_REUSEPORT, which would let a second server share the port unnoticed.
  server.set_socket_options([](int socket) {
    int yes = 1;
    setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
  });
  server.set_payload_max_length(FormLimit);
  Site site(files, directory, options.allow_changes);
  site.route(server);

  StopOnSignal stopper(server);
  int port = address->port;
  if (port == 0)
    port = server.bind_to_any_port(address->host);
  else if (!server.bind_to_port(address->host, port))
    port = -1;
  if (port <= 0) {
    err << "reelchronicle: serve: cannot listen on " << options.listen
        << " (in use, or not an address of this machine)\n";
    return 1;
  }
  out << "Serving the catalogue at " << url_of(*address, port)
      << (address->loopback ? " (this machine only)"
                            : " (other machines on the network can open it)")
      << (options.allow_changes ? ", changes allowed" : ", read-only") << "; Ctrl-C stops."
      << std::endl;
  server.listen_after_bind();
  return 0;
}

}  // namespace web
