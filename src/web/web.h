#pragma once
// `serve`: the catalogue of a directory as web pages, read from its files per request, with the
// ledger's changes (lend, return, watched) for a user who allows them.
#include <functional>
#include <optional>
#include <ostream>
#include <string>

#include "platform/record_file.h"

namespace CLI {
class App;
}

namespace web {

inline constexpr const char* DefaultListen = "127.0.0.1:8080";

struct ServeOptions {
  std::string listen = DefaultListen;
  bool allow_changes = false;
};

// Serves until SIGINT or SIGTERM. One line on `out` says the address to open; the exit status
// is 0 after a clean stop, 1 when the address cannot be had, 2 when it does not read.
int serve(platform::FileSystem& files, const std::string& directory, const ServeOptions& options,
          std::ostream& out, std::ostream& err);

// Adds the subcommand serve to the program's command line. After parsing, the returned
// function runs it when it was given and returns its exit status; nothing otherwise.
std::function<std::optional<int>()> add_serve_command(CLI::App& app);

}  // namespace web
