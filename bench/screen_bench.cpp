// How long the toolkit takes for what the user waits on: a full picture, a window, a dump.
#include <benchmark/benchmark.h>

#include "console/console.h"
#include "platform/replay.h"

namespace {

void BM_DrawMenuPicture(benchmark::State& state) {
  platform::TextScreen screen;
  const auto& menu = console::screen_image(catalogue::MenuScreen);
  for (auto _ : state) {
    console::draw_picture(screen, menu);
    benchmark::DoNotOptimize(screen.visible());
  }
}
BENCHMARK(BM_DrawMenuPicture);

void BM_TextDump(benchmark::State& state) {
  platform::TextScreen screen;
  console::draw_picture(screen, console::screen_image(catalogue::MenuScreen));
  for (auto _ : state) benchmark::DoNotOptimize(platform::text_dump(screen));
}
BENCHMARK(BM_TextDump);

}  // namespace
