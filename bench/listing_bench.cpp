// The alphabetical listings over a full catalogue of 1,000 titles: the scan and selection as
// the program does them (one sort) beside the repeated minimum search, and a whole title-only
// listing as a process beside sqlite3 importing the same titles and printing them in order.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include "listing/listing.h"
#include "platform/replay.h"
#include "store/store.h"

extern char** environ;

namespace {

constexpr int Titles = 1000;

// Words with duplicates, digits and punctuation, so that many keys are equal or share a start.
std::vector<std::string> generated_titles() {
  const char* const words[] = {"THE", "STAR", "WARS", "NIGHT",  "OF",  "2001",  "A",    "LOVE",
                               "MAD", "MAX",  "II",   "III",    "DAY", "ROCKY", "JAWS", "ALIEN",
                               "!",   "-",    "CASA", "BLANCA", "9",   "ZORRO", "DR.",  "NO"};
  std::mt19937 random(1000);
  std::uniform_int_distribution<int> count(1, 4), word(0, 23);
  std::vector<std::string> titles;
  while (static_cast<int>(titles.size()) < Titles) {
    std::string t = words[word(random)];
    for (int i = count(random); i > 1; --i) t += std::string(" ") + words[word(random)];
    if (t[0] == '!' || t[0] == '-') continue;  // keep every key inside the listed range
    titles.push_back(t.substr(0, 40));
  }
  return titles;
}

struct CatalogueDirectory {
  std::string path;
  CatalogueDirectory() {
    std::string pattern = (std::filesystem::temp_directory_path() / "reelbench-XXXXXX").string();
    path = ::mkdtemp(pattern.data());
    const auto titles = generated_titles();
    std::ofstream file(path + "/" + store::TitleFileName, std::ios::binary);
    std::ofstream csv(path + "/titles.csv", std::ios::binary);
    for (int n = 1; n <= store::LastTitleRecord; ++n) {
      store::TitleRecord record;
      if (n <= Titles) {
        const std::string& t = titles[static_cast<std::size_t>(n - 1)];
        record.set_status(store::InUseMarker);
        record.set_title(t);
        record.set_artist("RUR ZEREZE");
        record.set_rating(n % 7 ? "PG" : "X ");
        csv << n << "," << t << "\n";
      }
      file.write(record.bytes().data(), store::TitleLength);
    }
  }
  ~CatalogueDirectory() { std::filesystem::remove_all(path); }
  void write(const std::string& name, const std::string& text) const {
    std::ofstream(path + "/" + name, std::ios::binary) << text;
  }
};

const CatalogueDirectory& catalogue() {
  static const CatalogueDirectory directory;
  return directory;
}

// A program over the catalogue, with nothing on the other side of the keyboard.
struct BenchProgram {
  std::ostringstream dumps;
  platform::TextScreen screen;
  platform::ReplayInput input{{}, dumps};
  platform::Keyboard keyboard{input, screen};
  platform::Speaker speaker{[] {}, false};
  platform::FilePrinterSink sink{catalogue().path + "/LPT1.TXT"};
  platform::LinePrinter printer{sink};
  Program program{
      Machine{screen, keyboard, speaker, printer, platform::system_files(), catalogue().path}};
  BenchProgram() {
    program.store.open_all();
    program.selection = {1, "STAR"};  // a word in the title
  }
};

void BM_ScanAndSelect_OneSort(benchmark::State& state) {
  BenchProgram bench;
  int selected = 0;
  listing::ScanListing scan;
  scan.action = [&](int) { ++selected; };
  for (auto _ : state) {
    selected = 0;
    listing::scan_titles_in_order(bench.program, scan);
    benchmark::DoNotOptimize(selected);
  }
  state.counters["selected"] = selected;
}
BENCHMARK(BM_ScanAndSelect_OneSort)->Unit(benchmark::kMillisecond);

// The same listing with the order found by one pass over all keys per step.
void BM_ScanAndSelect_RepeatedSearch(benchmark::State& state) {
  BenchProgram bench;
  Program& p = bench.program;
  int selected = 0;
  for (auto _ : state) {
    selected = 0;
    const int count = listing::build_title_keys(p);
    listing::PreviousVisit previous;
    for (int step = 1; step <= count; ++step) {
      p.keyboard.check_point();
      const auto number = listing::next_title_in_order(p.TitleKeyTable, previous);
      if (number && listing::title_selected(p, *number)) ++selected;
    }
    benchmark::DoNotOptimize(selected);
  }
  state.counters["selected"] = selected;
}
BENCHMARK(BM_ScanAndSelect_RepeatedSearch)->Unit(benchmark::kMillisecond);

std::vector<std::string> key_table() {
  BenchProgram bench;
  listing::build_title_keys(bench.program);
  return bench.program.TitleKeyTable;
}

void BM_Order_OneSort(benchmark::State& state) {
  const auto keys = key_table();
  for (auto _ : state) benchmark::DoNotOptimize(listing::titles_in_order(keys));
}
BENCHMARK(BM_Order_OneSort)->Unit(benchmark::kMicrosecond);

void BM_Order_RepeatedSearch(benchmark::State& state) {
  const auto keys = key_table();
  for (auto _ : state) {
    listing::PreviousVisit previous;
    for (int step = 0; step < Titles; ++step)
      benchmark::DoNotOptimize(listing::next_title_in_order(keys, previous));
  }
}
BENCHMARK(BM_Order_RepeatedSearch)->Unit(benchmark::kMicrosecond);

// ---- Whole processes ----

// Runs a program in the catalogue directory with standard input from `input` and standard
// output to `output`; returns its exit status.
int spawn(std::vector<std::string> arguments, const std::string& input, const std::string& output) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addchdir_np(&actions, catalogue().path.c_str());
  posix_spawn_file_actions_addopen(&actions, 0, input.c_str(), O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  std::vector<char*> argv;
  for (auto& a : arguments) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  int status = -1;
  if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0)
    waitpid(pid, &status, 0);
  posix_spawn_file_actions_destroy(&actions);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

double fastest(const std::vector<double>& times) {
  return *std::min_element(times.begin(), times.end());
}

void run_program(benchmark::State& state, const std::string& keys) {
  catalogue().write("keys.txt", keys);
  for (auto _ : state) {
    if (spawn({REELCHRONICLE_BINARY, "--replay", "-"}, "keys.txt", "/dev/null") != 0) {
      state.SkipWithError("the program failed");
      return;
    }
  }
}

// 45 full pages of 22 and the two ending prompts, then 0 at the menu.
void BM_Process_TitleOnlyListing(benchmark::State& state) {
  run_program(state, "4{Enter}" + std::string(47, ' ') + "0");
}
BENCHMARK(BM_Process_TitleOnlyListing)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Repetitions(20)
    ->ComputeStatistics("min", fastest)
    ->ReportAggregatesOnly(true);

void BM_Process_StartAndEnd(benchmark::State& state) {
  run_program(state, "0");
}
BENCHMARK(BM_Process_StartAndEnd)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Repetitions(20)
    ->ComputeStatistics("min", fastest)
    ->ReportAggregatesOnly(true);

// BLOB order is byte order with a prefix first, the order of the listings.
const char* SqliteScript =
    "CREATE TABLE t(n INTEGER, title TEXT);\n"
    ".mode csv\n"
    ".import titles.csv t\n"
    ".mode list\n"
    "SELECT printf('Title #%4d  %s', n, title) FROM t ORDER BY CAST(title AS BLOB), n;\n";

void BM_Process_Sqlite3ImportAndOrder(benchmark::State& state) {
  catalogue().write("import.sql", SqliteScript);
  // Both give the same lines in the same order, or the comparison means nothing.
  if (spawn({"sqlite3", ":memory:"}, "import.sql", catalogue().path + "/sqlite.out") != 0) {
    state.SkipWithError("sqlite3 is not installed");
    return;
  }
  std::ifstream sqlite(catalogue().path + "/sqlite.out");
  const auto keys = key_table();
  for (int number : listing::titles_in_order(keys)) {
    char expected[64];
    std::snprintf(expected, sizeof expected, "Title #%4d  %s", number,
                  keys[static_cast<std::size_t>(number)].c_str());
    std::string line;
    if (!std::getline(sqlite, line) || line != expected) {
      state.SkipWithError("sqlite3 printed another order");
      return;
    }
  }
  for (auto _ : state) spawn({"sqlite3", ":memory:"}, "import.sql", "/dev/null");
}
BENCHMARK(BM_Process_Sqlite3ImportAndOrder)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Repetitions(20)
    ->ComputeStatistics("min", fastest)
    ->ReportAggregatesOnly(true);

}  // namespace
