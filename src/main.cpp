// REELCHRONICLE FILE MANAGER: options, the front end, and the run.
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>

#include "app/app.h"
#include "platform/replay.h"
#include "platform/terminal.h"
#include "store/store.h"
#include "tools/tools.h"

namespace {

struct Options {
  std::string printer = "file:LPT1.TXT";
  bool sound = true;
  std::string replay;  // empty: the real terminal
  std::string svg;
  std::string trace;
};

const char* Usage =
    "usage: reelchronicle [--printer file:PATH] [--sound on|off]\n"
    "                     [--replay FILE [--svg DIR] [--trace FILE]]\n"
    "       reelchronicle --help | --version\n";

void print_help() {
  std::cout << "REELCHRONICLE FILE MANAGER 3.05 - a catalogue of video tapes and discs.\n\n"
            << Usage
            << "\n"
               "  --printer SINK   where printed lines go; file:PATH appends to PATH\n"
               "                   (default file:LPT1.TXT in the current directory)\n"
               "  --sound on|off   play the tunes (default on; the beep is the terminal bell)\n"
               "  --replay FILE    run headless with the keys of FILE ('-' for standard input),\n"
               "                   writing screen dumps to standard output\n"
               "  --svg DIR        with --replay, also write each dump as DIR/screen-NNN.svg\n"
               "  --trace FILE     with --replay, write each beep, tune and pause to FILE,\n"
               "                   a pause followed by the screen as it stands\n"
               "  --help, --version\n\n"
               "The catalogue is kept in REELCHRN.DAT, REELCHR2.Dat and REELCHR3.DAT in the\n"
               "current directory.\n";
}

// Returns the exit status when the options say to stop at once.
std::optional<int> parse(int argc, char** argv, Options& options) {
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    auto value = [&]() -> std::optional<std::string> {
      if (i + 1 >= argc) return std::nullopt;
      return std::string(argv[++i]);
    };
    if (arg == "--help") {
      print_help();
      return 0;
    }
    if (arg == "--version") {
      std::cout << "REELCHRONICLE FILE MANAGER " REELCHRONICLE_VERSION "\n";
      return 0;
    }
    std::optional<std::string> v;
    if (arg == "--printer" && (v = value())) {
      options.printer = *v;
    } else if (arg == "--sound" && (v = value()) && (*v == "on" || *v == "off")) {
      options.sound = *v == "on";
    } else if (arg == "--replay" && (v = value())) {
      options.replay = *v;
    } else if (arg == "--svg" && (v = value())) {
      options.svg = *v;
    } else if (arg == "--trace" && (v = value())) {
      options.trace = *v;
    } else {
      std::cerr << "reelchronicle: bad option " << arg << "\n" << Usage;
      return 2;
    }
  }
  if ((!options.svg.empty() || !options.trace.empty()) && options.replay.empty()) {
    std::cerr << "reelchronicle: --svg and --trace go with --replay\n" << Usage;
    return 2;
  }
  return std::nullopt;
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
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (auto status = tools::run_tool_command(argc, argv)) return *status;
  Options options;
  if (auto status = parse(argc, argv, options)) return *status;
  auto sink = platform::make_printer_sink(options.printer);
  if (!sink) {
    std::cerr << "reelchronicle: unknown printer " << options.printer << " (use file:PATH)\n";
    return 2;
  }
  // One program per catalogue: a second one would write over the first one's records.
  store::InstanceLock lock(platform::system_files(), ".");
  if (lock.held_by_another()) {
    std::cerr << "reelchronicle: another REELCHRONICLE is already using the catalogue in this "
                 "directory\n";
    return 1;
  }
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
      return run(input, options, *sink);
    } catch (const platform::ScriptError& e) {
      std::cerr << "reelchronicle: " << e.message << "\n";
      return 2;
    }
  }
  try {
    platform::Terminal terminal;
    return run(terminal, options, *sink);
  } catch (const std::runtime_error& e) {
    std::cerr << "reelchronicle: " << e.what() << "\n";
    return 1;
  }
}
