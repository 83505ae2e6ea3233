#pragma once
// The benchmarks that time whole programs, process start to exit: running one, and its files.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "store/store.h"

extern char** environ;

namespace bench {

// Starts a program in `directory` with standard output to the descriptor `output`; its
// process id, -1 when it did not start.
inline pid_t start(const std::string& directory, std::vector<std::string> arguments, int output) {
  std::vector<char*> argv;
  for (auto& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addchdir_np(&actions, directory.c_str());
  posix_spawn_file_actions_adddup2(&actions, output, 1);
  pid_t pid = -1;
  if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  return pid;
}

// Runs a program in `directory` with standard output to `output`; its exit status.
inline int run(const std::string& directory, std::vector<std::string> arguments,
               const std::string& output = "/dev/null") {
  const int file = ::open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (file < 0) return -1;
  const pid_t pid = start(directory, std::move(arguments), file);
  ::close(file);
  int status = -1;
  if (pid > 0) waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A new directory of the benchmark's own under the system's temporary one.
inline std::filesystem::path temporary_directory() {
  std::string pattern = (std::filesystem::temp_directory_path() / "reelbench-XXXXXX").string();
  return ::mkdtemp(pattern.data());
}

inline void write_file(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

inline std::string read_file(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The three data files as a reset leaves them, made once and written before each import.
struct ResetCatalogue {
  std::string titles, extended, purchases;

  ResetCatalogue() {
    for (int n = 1; n <= store::LastTitleRecord; ++n) titles += store::TitleRecord{}.bytes();
    store::ExtendedRecord placeholder;
    placeholder.set_kind(store::PlaceholderKind);
    extended = placeholder.bytes();
    for (int n = 1; n <= store::LastPurchaseRecord; ++n)
      purchases += store::PurchaseRecord{}.bytes();
  }
  void write(const std::filesystem::path& dir) const {
    write_file(dir / store::TitleFileName, titles);
    write_file(dir / store::ExtendedFileName, extended);
    write_file(dir / store::PurchaseFileName, purchases);
  }
};

}  // namespace bench
