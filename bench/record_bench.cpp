// Reading every title record, as each listing's scan does.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/record_file.h"

namespace {

void BM_ReadAllTitleRecords(benchmark::State& state) {
  std::string pattern = (std::filesystem::temp_directory_path() / "reelbench-XXXXXX").string();
  std::string dir = ::mkdtemp(pattern.data());
  {
    // The inner block ends the file object's life before remove_all deletes its directory.
    platform::RecordFile file(platform::system_files(), dir, "REELCHRN.DAT", 167);
    file.open();
    const std::string record(167, ' ');
    for (int n = 1; n <= 1001; ++n) file.write(n, record);
    // One iteration is a whole pass, so the reported time covers 1,001 reads; the writes that fill
    // the file come before the timed loop.
    for (auto _ : state)
      for (int n = 1; n <= 1001; ++n) benchmark::DoNotOptimize(file.read(n));
  }
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_ReadAllTitleRecords)->Unit(benchmark::kMicrosecond);

}  // namespace
