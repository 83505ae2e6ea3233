#pragma once
// `serve`: the catalogue of a directory as web pages, read from its files per request, with the
// ledger's changes (lend, return, watched) for a user who allows them.
#include <CLI/CLI.hpp>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>

#include "platform/record_file.h"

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

// Adds the subcommand serve to a command line. After parsing, the returned function calls `run`
// with its options when it was given and returns its exit status; nothing otherwise. Inline, so
// that the program can offer serve without linking the server (see reelchronicle-serve).
inline std::function<std::optional<int>()> add_serve_command(
    CLI::App& app, std::function<int(const ServeOptions&)> run) {
  auto options = std::make_shared<ServeOptions>();
  CLI::App* serving =
      app.add_subcommand("serve", "Show the catalogue of the current directory as web pages.");
  serving->footer(
      "The pages are the list of titles (sortable, with the search of find), each title,\n"
      "the titles on loan and the statistics. They are read from the files at each request,\n"
      "also while the program runs. Ctrl-C stops the server.");
  serving
      ->add_option("--listen", options->listen,
                   "the address and port to listen on (default 127.0.0.1:8080,\n"
                   "this machine only; 0.0.0.0:8080 for the network)")
      ->type_name("ADDRESS:PORT");
  serving->add_flag("--allow-changes", options->allow_changes,
                    "offer the forms lend, return and watched on the title pages");
  return [=]() -> std::optional<int> {
    if (!serving->parsed()) return std::nullopt;
    return run(*options);
  };
}

}  // namespace web
