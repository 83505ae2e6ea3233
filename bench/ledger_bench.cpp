// find over 1,000 titles with a three-term query, process start to exit, in pairs with sqlite3
// running the equivalent SELECT over the same 1,000 rows (the CSV that export writes, ledger
// included).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "process.h"
#include "process_pairs.h"

namespace {

namespace fs = std::filesystem;
using bench::read_file;
using bench::run;
using bench::write_file;

// 1,000 titles of all media and years, a third of them shelved, every seventh out on loan and
// every fifth viewed.
std::string titles_csv() {
  std::ostringstream csv;
  csv << "number,title,artist,year,medium,classification,running_time,short_description,"
         "extended_form,extended_1,extended_2,purchased,last_viewed,cost,place,on_loan_to,"
         "lent_on,due_on,viewings\n";
  const char* media = "VBLCUXEO";
  for (int n = 1; n <= 1000; ++n) {
    csv << n << ",TITLE " << n << (n % 4 == 0 ? " NIGHT" : " DAY") << ",Artist " << n % 37 << ",19"
        << (10 + n % 90) << "," << media[n % 8] << ",D," << 60 + n % 120
        << ",A description of title " << n << ",paragraph,"
        << (n % 3 == 0 ? "a night at the opera" : "an ordinary afternoon") << ",Second line,"
        << "1991-01-" << 10 + n % 20 << ",," << n % 500 << ".25,"
        << (n % 3 == 0 ? "Box " + std::to_string(n % 40) : "") << ","
        << (n % 7 == 0 ? "Borrower " + std::to_string(n) + ",2026-12-01,2026-12-24" : ",,") << ","
        << (n % 5 == 0 ? "2026-11-0" + std::to_string(1 + n % 9) + " with friends" : "") << "\n";
  }
  return csv.str();
}

constexpr const char* Query[] = {"night", "year:1980..1989", "medium:V"};
constexpr const char* Select =
    "SELECT number, title FROM titles WHERE (title LIKE '%night%' OR artist LIKE '%night%' OR "
    "short_description LIKE '%night%' OR extended_1 LIKE '%night%' OR extended_2 LIKE "
    "'%night%' OR extended_3 LIKE '%night%' OR extended_4 LIKE '%night%') AND "
    "CAST(year AS INTEGER) BETWEEN 1980 AND 1989 AND medium = 'V' ORDER BY number";

long lines_of(const std::string& text) {
  return std::count(text.begin(), text.end(), '\n');
}

struct Workspace {
  fs::path dir;
  bool sqlite = false;
  bool same_titles = false;

  Workspace() {
    dir = bench::temporary_directory();
    write_file(dir / "made.csv", titles_csv());
    run(dir, {REELCHRONICLE_BINARY, "import", "made.csv"});
    run(dir, {REELCHRONICLE_BINARY, "export"}, (dir / "titles.csv").string());
    sqlite = run(dir, {"sqlite3", "titles.db", ".import --csv titles.csv titles"}) == 0;
    // Both sides must find the same titles for the race to mean anything.
    run(dir, {REELCHRONICLE_BINARY, "find", Query[0], Query[1], Query[2]},
        (dir / "found.txt").string());
    run(dir, {"sqlite3", "titles.db", Select}, (dir / "selected.txt").string());
    const long found = lines_of(read_file(dir / "found.txt"));
    same_titles = found > 0 && found == lines_of(read_file(dir / "selected.txt"));
  }
  ~Workspace() { fs::remove_all(dir); }
};

// Each pair runs find, then the SELECT; ratio_cpu is the median of their CPU times' ratios.
void BM_Ratio_FindThreeTerms_vs_Sqlite3Select(benchmark::State& state) {
  Workspace w;
  if (!w.same_titles) {
    state.SkipWithError("find and the SELECT disagree (or sqlite3 is missing)");
    return;
  }
  const std::string out = (w.dir / "out.txt").string();
  bench::paired(state,
                {{REELCHRONICLE_BINARY, "find", Query[0], Query[1], Query[2]},
                 w.dir.string(),
                 "/dev/null",
                 out},
                {{"sqlite3", "titles.db", Select}, w.dir.string(), "/dev/null", out});
}
BENCHMARK(BM_Ratio_FindThreeTerms_vs_Sqlite3Select)
    ->Iterations(30)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
