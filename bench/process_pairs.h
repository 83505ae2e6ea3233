#pragma once
// Whole processes timed in pairs: the program's run and its reference run one after the other,
// so that a machine growing faster or slower between them changes both. The ratio of each pair
// (CPU time, user and system, from the kernel's own accounting) gives the median reported.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

extern char** environ;

namespace bench {

struct Command {
  std::vector<std::string> arguments;
  std::string directory;
  std::string input = "/dev/null";
  std::string output = "/dev/null";
};

struct Timing {
  double cpu = 0;   // seconds, user and system
  double wall = 0;  // seconds
  int status = -1;
};

inline Timing run_timed(const Command& command) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (!command.directory.empty())
    posix_spawn_file_actions_addchdir_np(&actions, command.directory.c_str());
  posix_spawn_file_actions_addopen(&actions, 0, command.input.c_str(), O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, command.output.c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0644);
  std::vector<std::string> arguments = command.arguments;
  std::vector<char*> argv;
  for (auto& a : arguments) argv.push_back(a.data());
  argv.push_back(nullptr);
  Timing timing;
  const auto start = std::chrono::steady_clock::now();
  pid_t pid = 0;
  if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0) {
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) == pid && WIFEXITED(status))
      timing.status = WEXITSTATUS(status);
    timing.cpu = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                 static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
  }
  timing.wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  posix_spawn_file_actions_destroy(&actions);
  return timing;
}

inline double median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const std::size_t middle = values.size() / 2;
  return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// Each iteration runs `program` then `reference` (after `prepare`, untimed); the iteration's
// time is the program's wall time. Counters: the median CPU ratio and wall ratio of the pairs,
// and each side's median CPU milliseconds.
template <typename Prepare>
void paired(benchmark::State& state, const Command& program, const Command& reference,
            Prepare prepare) {
  std::vector<double> cpu_ratio, wall_ratio, program_cpu, reference_cpu;
  for (auto _ : state) {
    prepare();
    const Timing a = run_timed(program);
    prepare();
    const Timing b = run_timed(reference);
    if (a.status != 0 || b.status != 0) {
      state.SkipWithError(a.status != 0 ? "the program failed" : "the reference failed");
      return;
    }
    state.SetIterationTime(a.wall);
    if (b.cpu > 0) cpu_ratio.push_back(a.cpu / b.cpu);
    wall_ratio.push_back(a.wall / b.wall);
    program_cpu.push_back(a.cpu * 1000);
    reference_cpu.push_back(b.cpu * 1000);
  }
  state.counters["ratio_cpu"] = median(cpu_ratio);
  state.counters["ratio_wall"] = median(wall_ratio);
  state.counters["ms_cpu"] = median(program_cpu);
  state.counters["ref_ms_cpu"] = median(reference_cpu);
}

inline void paired(benchmark::State& state, const Command& program, const Command& reference) {
  paired(state, program, reference, [] {});
}

}  // namespace bench
