// The longest gap a write can fill: title 1000 of a catalogue whose purchase file is empty.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "store/store.h"

namespace {

void BM_WritePurchaseRecordPastAnEmptyFile(benchmark::State& state) {
  std::string pattern = (std::filesystem::temp_directory_path() / "reelbench-XXXXXX").string();
  std::string dir = ::mkdtemp(pattern.data());
  {
    store::Store catalogue(platform::system_files(), dir);
    catalogue.open_all();
    const std::string path = catalogue.purchase_file.path();
    for (auto _ : state) {
      state.PauseTiming();
      std::filesystem::resize_file(path, 0);
      state.ResumeTiming();
      catalogue.write_purchase(store::LastPurchaseRecord);
    }
  }
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_WritePurchaseRecordPastAnEmptyFile)->Unit(benchmark::kMicrosecond);

}  // namespace
