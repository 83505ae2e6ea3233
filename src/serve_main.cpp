// reelchronicle-serve: `reelchronicle serve`, started by the program. A program of its own, so
// that the HTTP library and the TLS and compression libraries it loads cost only this one.
#include <CLI/CLI.hpp>
#include <iostream>

#include "web/web.h"

int main(int argc, char** argv) {
  CLI::App app{"REELCHRONICLE FILE MANAGER 3.05 - the catalogue as web pages.", "reelchronicle"};
  app.option_defaults()->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
  auto run_serve = web::add_serve_command(app, [](const web::ServeOptions& options) {
    return web::serve(platform::system_files(), ".", options, std::cout, std::cerr);
  });
  app.require_subcommand(1);
  try {
    app.parse(argc, argv);
  } catch (const CLI::Success& done) {
    return app.exit(done, std::cout, std::cerr);
  } catch (const CLI::ParseError& failure) {
    std::cerr << "reelchronicle: " << failure.what() << "\n";
    return 2;
  }
  return run_serve().value_or(2);
}
