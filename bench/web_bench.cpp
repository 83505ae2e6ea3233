// The list page of 1,000 titles from `serve`, timed at the client from connecting to the last
// byte, in pairs with sqlite3 printing the same rows as an HTML table, process start to exit.
#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <sstream>
#include <string>

#include "process.h"
#include "process_pairs.h"

namespace {

namespace fs = std::filesystem;

// 1,000 titles as the catalogue's import reads them.
std::string titles_csv() {
  std::ostringstream csv;
  csv << "number,title,artist,year,medium,rating\n";
  for (int n = 1; n <= 1000; ++n)
    csv << n << ",THE LONG TITLE NUMBER " << n << " OF THE SHELF,\"Artist & Co, " << n << "\",19"
        << (10 + n % 90) << ",V,PG\n";
  return csv.str();
}

// A catalogue of 1,000 titles served on a loopback port, and the same rows in a SQLite table.
struct Workspace {
  fs::path dir;
  pid_t server = -1;
  int port = 0;
  bool sqlite = false;

  Workspace() {
    dir = bench::temporary_directory();
    bench::write_file(dir / "titles.csv", titles_csv());
    bench::run(dir, {REELCHRONICLE_BINARY, "import", "titles.csv"});
    sqlite = bench::run(dir, {"sqlite3", "titles.db", ".import --csv titles.csv titles",
                              "ALTER TABLE titles ADD COLUMN place",
                              "ALTER TABLE titles ADD COLUMN on_loan_to"}) == 0;
    int out[2];
    if (::pipe(out) != 0) return;
    server = bench::start(dir.string(), {REELCHRONICLE_BINARY, "serve", "--listen", "127.0.0.1:0"},
                          out[1]);
    ::close(out[1]);
    std::string line;
    char ch;
    pollfd entry{out[0], POLLIN, 0};
    while (line.find('\n') == std::string::npos && ::poll(&entry, 1, 10000) > 0 &&
           ::read(out[0], &ch, 1) == 1)
      line += ch;
    ::close(out[0]);
    auto at = line.find("127.0.0.1:");
    if (at != std::string::npos) port = std::stoi(line.substr(at + 10));
  }
  ~Workspace() {
    if (server > 0) {
      ::kill(server, SIGTERM);
      waitpid(server, nullptr, 0);
    }
    fs::remove_all(dir);
  }

  // One request on a connection of its own; the bytes of the reply.
  std::size_t get_list() const {
    int socket = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    std::size_t total = 0;
    if (::connect(socket, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) {
      const std::string request = "GET / HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n";
      ::send(socket, request.data(), request.size(), MSG_NOSIGNAL);
      char buffer[65536];
      for (ssize_t got; (got = ::recv(socket, buffer, sizeof buffer, 0)) > 0;)
        total += static_cast<std::size_t>(got);
    }
    ::close(socket);
    return total;
  }
};

// Each pair fetches the list page, then runs sqlite3 -html; ratio_wall is the median of the
// pairs' ratios of wall time, the page's from connecting to its last byte.
void BM_Ratio_ServeListPage_vs_Sqlite3Html(benchmark::State& state) {
  Workspace w;
  if (w.port == 0 || w.get_list() < 100'000) {
    state.SkipWithError("serve did not start");
    return;
  }
  if (!w.sqlite) {
    state.SkipWithError("no sqlite3");
    return;
  }
  const bench::Command html{{"sqlite3", "-html", "titles.db",
                             "SELECT number, title, artist, year, medium, rating, place, "
                             "on_loan_to FROM titles ORDER BY number"},
                            w.dir.string()};
  std::vector<double> wall_ratio, page_ms, reference_ms;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    const bool served = w.get_list() > 0;
    const double page =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const bench::Timing reference = bench::run_timed(html);
    if (!served || reference.status != 0) {
      state.SkipWithError(served ? "sqlite3 failed" : "no reply");
      return;
    }
    state.SetIterationTime(page);
    wall_ratio.push_back(page / reference.wall);
    page_ms.push_back(page * 1000);
    reference_ms.push_back(reference.wall * 1000);
  }
  state.counters["ratio_wall"] = bench::median(wall_ratio);
  state.counters["ms_wall"] = bench::median(page_ms);
  state.counters["ref_ms_wall"] = bench::median(reference_ms);
}
BENCHMARK(BM_Ratio_ServeListPage_vs_Sqlite3Html)
    ->Iterations(30)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
