// The program against its references on a catalogue of 1,000 titles, whole processes in pairs:
// start to exit, option 3 over every title, option 5 to a file, the JSON export and import.
// Each prints ratio_cpu, the median of program / reference over the pairs (1 is as fast).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "process.h"
#include "process_pairs.h"
#include "store/store.h"

namespace {

namespace fs = std::filesystem;
using bench::Command;
using bench::write_file;

// 1,000 titles with every field used, half of them with a paragraph description.
std::string titles_csv() {
  std::ostringstream csv;
  csv << "number,title,artist,year,medium,classification,chroma,running_time,counter_index,"
         "sound,noise_reduction,rating,short_description,extended_form,extended_1,extended_2,"
         "extended_3,extended_4,purchased,last_viewed,cost\n";
  for (int n = 1; n <= 1000; ++n) {
    // 7919 shares no factor with 1000, so each number from 0 to 999 appears once and no two titles
    // are equal: n = 1 gives 919, n = 2 gives 838, n = 1000 gives 0. The rows are thus not in
    // title order.
    csv << n << ",TITLE " << (n * 7919) % 1000 << " OF THE SHELF,"
        << "ARTIST " << n << ",19" << (10 + n % 90) << ",V,D,C," << 60 + n % 120 << ",1:" << n % 60
        << ",S,Y,PG,A one-line description of title " << n << ",";
    // Both branches write five fields, the form and four lines, so that purchased and the columns
    // after it stay under their headings.
    if (n % 2)
      csv << "paragraph,First line of the paragraph,Second line,Third line,Fourth line,";
    else
      csv << ",,,,,";
    csv << "1991-01-" << 10 + n % 20 << ",1995-06-30," << n % 500 << ".25\n";
  }
  return csv.str();
}

std::string program() {
  return REELCHRONICLE_BINARY;
}

struct Workspace {
  fs::path dir;
  bench::ResetCatalogue reset;
  std::string catalogue_titles, catalogue_extended, catalogue_purchases;

  // The order matters: the import fills the data files, their bytes are kept for full_catalogue,
  // and the exports then supply titles.csv for sqlite3 and titles.json for the import benchmark.
  Workspace() {
    dir = bench::temporary_directory();
    write_file(dir / "made.csv", titles_csv());
    reset_catalogue();
    run({program(), "import", "made.csv"});
    catalogue_titles = read(store::TitleFileName);
    catalogue_extended = read(store::ExtendedFileName);
    catalogue_purchases = read(store::PurchaseFileName);
    run({program(), "export"}, "titles.csv");
    run({program(), "export", "--format", "json"}, "titles.json");
    run({"sqlite3", "titles.db", ".import --csv titles.csv titles"});
    // Option 3 shows every title, and the description of every other one on a page of its own.
    write_file(dir / "all-pages.keys", "3{Enter}" + std::string(1510, ' '));
    write_file(dir / "print-all.keys", "5{Enter}x");
    write_file(dir / "end.keys", "0");
    // sqlite3 reads the same titles from their CSV, then prints them in the listings' order.
    const std::string import = ".import --csv titles.csv titles\n.mode list\n";
    // As a BLOB the title sorts byte by byte, so TITLE 100 comes before TITLE 11, and TITLE 11
    // before TITLE 2.
    const std::string select = "SELECT * FROM titles ORDER BY CAST(title AS BLOB), number;\n";
    write_file(dir / "order.sql", import + select);
    // .once sends only the next query's output to sqlite.txt, so the reference writes a file of
    // its own too.
    write_file(dir / "to-file.sql", import + ".once sqlite.txt\n" + select);
  }
  ~Workspace() { fs::remove_all(dir); }

  std::string read(const std::string& name) const { return bench::read_file(dir / name); }
  void run(std::vector<std::string> arguments, const std::string& output = "/dev/null") const {
    bench::run_timed(command(std::move(arguments), "/dev/null", output));
  }
  Command command(std::vector<std::string> arguments, const std::string& input = "/dev/null",
                  const std::string& output = "/dev/null") const {
    // An absolute name such as /dev/null is kept and titles.csv becomes a path inside dir; the
    // name must not be empty, since front() reads its first character.
    auto in_dir = [&](const std::string& name) {
      return name.front() == '/' ? name : (dir / name).string();
    };
    return {std::move(arguments), dir.string(), in_dir(input), in_dir(output)};
  }
  void reset_catalogue() const { reset.write(dir); }
  // Puts back the imported state from memory, because the import benchmark overwrites these same
  // three files and the benchmarks share one directory.
  void full_catalogue() const {
    write_file(dir / store::TitleFileName, catalogue_titles);
    write_file(dir / store::ExtendedFileName, catalogue_extended);
    write_file(dir / store::PurchaseFileName, catalogue_purchases);
  }
};

// Built by the first benchmark that asks for it and shared by the rest; the directory is removed
// when the static is destroyed at exit.
const Workspace& workspace() {
  static const Workspace w;
  return w;
}

void BM_Ratio_StartToExit_vs_Sqlite3Select1(benchmark::State& state) {
  const Workspace& w = workspace();
  w.full_catalogue();
  bench::paired(state, w.command({program(), "--replay", "end.keys"}),
                w.command({"sqlite3", ":memory:", "select 1"}));
}

void BM_Ratio_Option3AllTitles_vs_Sqlite3Ordered(benchmark::State& state) {
  const Workspace& w = workspace();
  w.full_catalogue();
  // 1,000 titles and 500 descriptions make 1,500 pages, within the script's 1,510 spaces. The
  // reference's time includes importing the CSV into memory.
  bench::paired(state, w.command({program(), "--replay", "all-pages.keys"}),
                w.command({"sqlite3", ":memory:"}, "order.sql"));
}

void BM_Ratio_Option5ToFile_vs_Sqlite3ToFile(benchmark::State& state) {
  const Workspace& w = workspace();
  w.full_catalogue();
  // The lambda runs before each side of a pair, so neither process finds an output file left by an
  // earlier run; removing a file that is not there is no error.
  bench::paired(
      state, w.command({program(), "--printer", "file:printed.txt", "--replay", "print-all.keys"}),
      w.command({"sqlite3", ":memory:"}, "to-file.sql"), [&] {
        fs::remove(w.dir / "printed.txt");
        fs::remove(w.dir / "sqlite.txt");
      });
}

void BM_Ratio_ExportJson_vs_Sqlite3Json(benchmark::State& state) {
  const Workspace& w = workspace();
  w.full_catalogue();
  // Here sqlite3 reads titles.db, imported once by the workspace, so its time holds no CSV import.
  bench::paired(state, w.command({program(), "export", "--format", "json"}),
                w.command({"sqlite3", "-json", "titles.db", "SELECT * FROM titles"}));
}

void BM_Ratio_ImportJson_vs_ImportCsv(benchmark::State& state) {
  const Workspace& w = workspace();
  // The reference is the program itself reading CSV, so a ratio above 1 means JSON costs more.
  // Resetting before both sides gives each import the same starting files.
  bench::paired(state, w.command({program(), "import", "titles.json"}),
                w.command({program(), "import", "titles.csv"}), [&] { w.reset_catalogue(); });
}

}  // namespace

// Pairs of whole processes: the iteration's time is the program's own (manual time).
BENCHMARK(BM_Ratio_StartToExit_vs_Sqlite3Select1)
    ->Iterations(40)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
// Twenty iterations are twenty pairs, so the median is the mean of the tenth and eleventh ratios
// in order.
BENCHMARK(BM_Ratio_Option3AllTitles_vs_Sqlite3Ordered)
    ->Iterations(20)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Ratio_Option5ToFile_vs_Sqlite3ToFile)
    ->Iterations(20)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Ratio_ExportJson_vs_Sqlite3Json)
    ->Iterations(20)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Ratio_ImportJson_vs_ImportCsv)
    ->Iterations(20)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
