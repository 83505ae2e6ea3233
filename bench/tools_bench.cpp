// Export and import of 1,000 titles, process start to exit, beside sqlite3 exporting and
// importing the same 1,000 rows as CSV.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "process.h"

namespace {

namespace fs = std::filesystem;
using bench::run;
using bench::write_file;

// 1,000 titles with every field used: long titles, paragraph descriptions, purchase data.
std::string titles_csv() {
  std::ostringstream csv;
  csv << "number,title,artist,year,medium,classification,chroma,running_time,counter_index,"
         "sound,noise_reduction,rating,short_description,extended_form,extended_1,extended_2,"
         "extended_3,extended_4,purchased,last_viewed,cost\n";
  for (int n = 1; n <= 1000; ++n) {
    csv << n << ",THE LONG TITLE NUMBER " << n << " OF THE SHELF,\"Artist, " << n << "\",19"
        << (10 + n % 90) << ",V,D,C," << 60 + n % 120 << ",1:" << n % 60
        << ",S,Y,PG,\"A one-line description of title " << n << " with \"\"quotes\"\", commas\","
        << "paragraph,First line of the paragraph,Second line,Third line,Fourth line,"
        << "1991-01-" << 10 + n % 20 << ",1995-06-30," << n % 500 << ".25\n";
  }
  return csv.str();
}

// A directory with a reset catalogue and 1,000 titles as the CSV that export writes, which is
// also the table sqlite3 holds: both sides carry exactly the same rows and columns.
struct Workspace {
  fs::path dir;
  bench::ResetCatalogue reset;
  bool sqlite = false;

  Workspace() {
    dir = bench::temporary_directory();
    write_file(dir / "made.csv", titles_csv());
    reset_catalogue();
    run(dir, {REELCHRONICLE_BINARY, "import", "made.csv"});
    run(dir, {REELCHRONICLE_BINARY, "export"}, (dir / "titles.csv").string());
    sqlite = run(dir, {"sqlite3", "-version"}) == 0 && sqlite_import() == 0;
  }
  ~Workspace() { fs::remove_all(dir); }

  void reset_catalogue() const { reset.write(dir); }
  int sqlite_import() const {
    fs::remove(dir / "titles.db");
    return run(dir, {"sqlite3", "titles.db", ".import --csv titles.csv titles"});
  }
  // Each export writes a new file: truncating the last one would be timed as well.
  std::string fresh_output() const {
    fs::remove(dir / "out.csv");
    return (dir / "out.csv").string();
  }
};

void BM_ExportThousandTitles(benchmark::State& state) {
  Workspace w;
  for (auto _ : state) {
    state.PauseTiming();
    std::string output = w.fresh_output();
    state.ResumeTiming();
    // To standard output, as sqlite3 writes.
    if (run(w.dir, {REELCHRONICLE_BINARY, "export"}, output) != 0)
      state.SkipWithError("export failed");
  }
}
BENCHMARK(BM_ExportThousandTitles)->Unit(benchmark::kMillisecond);

void BM_Sqlite3ExportThousandRows(benchmark::State& state) {
  Workspace w;
  if (!w.sqlite) state.SkipWithError("no sqlite3");
  for (auto _ : state) {
    state.PauseTiming();
    std::string output = w.fresh_output();
    state.ResumeTiming();
    if (run(w.dir, {"sqlite3", "-csv", "-header", "titles.db", "select * from titles"}, output) !=
        0)
      state.SkipWithError("sqlite3 failed");
  }
}
BENCHMARK(BM_Sqlite3ExportThousandRows)->Unit(benchmark::kMillisecond);

void BM_ImportThousandTitles(benchmark::State& state) {
  Workspace w;
  for (auto _ : state) {
    state.PauseTiming();
    w.reset_catalogue();
    state.ResumeTiming();
    if (run(w.dir, {REELCHRONICLE_BINARY, "import", "titles.csv"}) != 0)
      state.SkipWithError("import failed");
  }
}
BENCHMARK(BM_ImportThousandTitles)->Unit(benchmark::kMillisecond);

void BM_Sqlite3ImportThousandRows(benchmark::State& state) {
  Workspace w;
  if (!w.sqlite) state.SkipWithError("no sqlite3");
  for (auto _ : state) {
    state.PauseTiming();
    fs::remove(w.dir / "titles.db");
    state.ResumeTiming();
    if (run(w.dir, {"sqlite3", "titles.db", ".import --csv titles.csv titles"}) != 0)
      state.SkipWithError("sqlite3 failed");
  }
}
BENCHMARK(BM_Sqlite3ImportThousandRows)->Unit(benchmark::kMillisecond);

}  // namespace
