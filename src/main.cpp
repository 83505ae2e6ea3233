// REELCHRONICLE FILE MANAGER: options, the front end, and the run.
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/app.h"
#include "ledger/commands.h"
#include "platform/replay.h"
#include "platform/terminal.h"
#include "store/store.h"
#include "tools/tools.h"
#include "web/web.h"

namespace {

struct Options {
  std::string printer = "file:LPT1.TXT";
  bool sound = true;
  std::string replay;  // empty: the real terminal
  std::string svg;
  std::string trace;
};

constexpr const char* Footer =
    "The catalogue is kept in REELCHRN.DAT, REELCHR2.Dat and REELCHR3.DAT in the current\n"
    "directory, and loans, places and viewings in the ledger REELCHRN.DB beside them.\n"
    "The tools export, import and check, and the ledger's lend, return, loans,\n"
    "watched, history, shelve, find, stats and pick, work without the screen; serve\n"
    "shows the catalogue as web pages. reelchronicle TOOL --help tells more. The keys,\n"
    "the files and the exit status: reelchronicle(1).";

// serve runs as reelchronicle-serve, beside this program in the build and in the library
// directory where installed; it stays in this process (the same pid, standard output and
// signals) by replacing it.
int run_serve(const web::ServeOptions& options) {
  std::error_code failure;
  const auto here = std::filesystem::read_symlink("/proc/self/exe", failure).parent_path();
  // Never a name looked up in the current directory, which is the catalogue's, not the program's.
  if (failure || !here.is_absolute()) {
    std::cerr << "reelchronicle: serve: cannot find where the program is, to start "
                 "reelchronicle-serve beside it\n";
    return 1;
  }
  std::vector<std::string> words{"reelchronicle-serve", "serve", "--listen", options.listen};
  if (options.allow_changes) words.push_back("--allow-changes");
  std::vector<char*> argv;
  for (auto& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  std::cout.flush();
  for (const auto& place : {here / "reelchronicle-serve", here / REELCHRONICLE_SERVE_INSTALLED})
    ::execv(place.c_str(), argv.data());
  std::cerr << "reelchronicle: serve: cannot start reelchronicle-serve, beside the program or in "
            << (here / REELCHRONICLE_SERVE_INSTALLED).parent_path().lexically_normal().string()
            << " (" << std::strerror(errno) << ")\n";
  return 1;
}

// Returns the exit status when the options say to stop at once (help, version, a bad option,
// or one of the tools, which runs here).
std::optional<int> parse(int argc, char** argv, Options& options) {
  CLI::App app{"REELCHRONICLE FILE MANAGER 3.05 - a catalogue of video tapes and discs.",
               "reelchronicle"};
  app.footer(Footer);
  // An option given twice keeps its last value, as it always has.
  app.option_defaults()->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
  app.set_version_flag("--version", "REELCHRONICLE FILE MANAGER " REELCHRONICLE_VERSION);
  app.add_option("--printer", options.printer,
                 "where printed lines go; file:PATH appends to PATH\n"
                 "(default file:LPT1.TXT in the current directory);\n"
                 "cups:QUEUE prints on that queue of the printing service,\n"
                 "cups: on your default printer;\n"
                 "pdf:PATH writes each printout as PATH numbered, a PDF\n"
                 "(listing.pdf gives listing-001.pdf, listing-002.pdf ...)")
      ->type_name("SINK");
  std::string sound = "on";
  app.add_option("--sound", sound, "play the tunes (default on; the beep is the bell)")
      ->check(CLI::IsMember({"on", "off"}).description(""))
      ->type_name("on|off");
  CLI::Option* replay = app.add_option("--replay", options.replay,
                                       "run headless with the keys of FILE ('-' for standard\n"
                                       "input), writing screen dumps to standard output")
                            ->type_name("FILE");
  app.add_option("--svg", options.svg, "also write each dump as DIR/screen-NNN.svg")
      ->type_name("DIR")
      ->needs(replay);
  app.add_option("--trace", options.trace,
                 "write each beep, tune and pause to FILE, a pause\n"
                 "followed by the screen as it stands")
      ->type_name("FILE")
      ->needs(replay);
  auto run_tool = tools::add_tool_commands(app);
  const ledger::Context here{platform::system_files(), ".", std::cout, std::cerr};
  auto run_ledger_command = ledger::add_ledger_commands(app, here);
  auto serve = web::add_serve_command(app, run_serve);
  try {
    app.parse(argc, argv);
  } catch (const CLI::Success& done) {
    return app.exit(done, std::cout, std::cerr);
  } catch (const CLI::ParseError& failure) {
    std::cerr << "reelchronicle: " << failure.what() << "\n"
              << "(reelchronicle --help lists the options)\n";
    return 2;
  }
  options.sound = sound == "on";
  if (auto status = run_tool()) return status;
  if (auto status = serve()) return status;
  return run_ledger_command();
}

std::optional<std::string> read_script(const std::string& name) {
  std::ostringstream text;
  if (name == "-") {
    text << std::cin.rdbuf();
  } else {
    std::ifstream file(name, std::ios::binary);
    if (!file) return std::nullopt;
    text << file.rdbuf();
  }
  return text.str();
}

int run(platform::KeyInput& input, const Options& options, platform::PrinterSink& sink) {
  platform::TextScreen screen;
  platform::Keyboard keyboard(input, screen);
  platform::Speaker speaker([&input] { input.bell(); }, options.sound && options.replay.empty(),
                            [&input](std::string_view tune) { input.tune(tune); });
  platform::LinePrinter printer(sink);
  Program program(Machine{screen, keyboard, speaker, printer, platform::system_files(), "."});
  app::run(program);
  return app::close_after_run(program);
}

// The exit status for the error number of the last flush: told on stderr once the screen is
// gone, since the last changes may not be on the disk.
int finish(int end_failure) {
  if (end_failure == 0) return 0;
  std::cerr << "reelchronicle: the catalogue files could not be flushed as the program ended ("
            << tools::error_text(end_failure) << "); the last changes may be lost\n";
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (auto status = parse(argc, argv, options)) return *status;
  auto sink = platform::make_printer_sink(options.printer);
  if (!sink) {
    std::cerr << "reelchronicle: unknown printer " << options.printer << " (use file:PATH"
              << (platform::cups_built_in() ? ", cups:QUEUE, cups:" : "")
              << (platform::pdf_built_in() ? ", pdf:PATH" : "") << ")\n";
    return 2;
  }
  // One program per catalogue: a second one would write over the first one's records.
  store::InstanceLock lock(platform::system_files(), ".");
  if (lock.held_by_another()) {
    std::cerr << "reelchronicle: another REELCHRONICLE is already using the catalogue in this "
                 "directory\n";
    return 1;
  }
  // A step of writes cut off by a crash is undone before anything is read or shown.
  if (!tools::recover_catalogue(platform::system_files(), ".", std::cerr)) return 1;
  if (!options.replay.empty()) {
    auto text = read_script(options.replay);
    if (!text) {
      std::cerr << "reelchronicle: cannot read " << options.replay << "\n";
      return 2;
    }
    std::error_code failure;
    if (!options.svg.empty() && !std::filesystem::is_directory(options.svg) &&
        !std::filesystem::create_directories(options.svg, failure)) {
      std::cerr << "reelchronicle: cannot make the directory " << options.svg << "\n";
      return 2;
    }
    std::ofstream trace;
    if (!options.trace.empty()) {
      trace.open(options.trace, std::ios::binary | std::ios::trunc);
      if (!trace) {
        std::cerr << "reelchronicle: cannot write " << options.trace << "\n";
        return 2;
      }
    }
    try {
      platform::ReplayInput input(platform::parse_key_script(*text), std::cout, options.svg);
      if (trace.is_open()) input.set_trace(&trace);
      return finish(run(input, options, *sink));
    } catch (const platform::ScriptError& e) {
      std::cerr << "reelchronicle: " << e.message << "\n";
      return 2;
    }
  }
  int end_failure = 0;
  try {
    platform::Terminal terminal;
    end_failure = run(terminal, options, *sink);
  } catch (const std::runtime_error& e) {
    std::cerr << "reelchronicle: " << e.what() << "\n";
    return 1;
  }
  return finish(end_failure);
}
