#include <CLI/CLI.hpp>
#include <fstream>
#include <iostream>

#include "tools/tools.h"

namespace tools {
namespace {

Format format_named(const std::string& name) {
  return name == "json" ? Format::Json : Format::Csv;
}

// The format of an import file: as asked, else a name ending in .json, else CSV.
Format import_format(const std::string& asked, const std::string& path) {
  if (!asked.empty()) return format_named(asked);
  std::string ending = path.size() >= 5 ? path.substr(path.size() - 5) : "";
  for (char& ch : ending) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  return ending == ".json" ? Format::Json : Format::Csv;
}

int write_export(Format format, const std::string& output) {
  platform::FileSystem& files = platform::system_files();
  if (output.empty()) return export_catalogue(files, ".", format, std::cout, std::cerr);
  // The file is written only once the whole export is known, so a failed export leaves an
  // older file of that name as it was.
  auto text = export_text(files, ".", format, std::cerr);
  if (!text) return 1;
  std::ofstream file(output, std::ios::binary | std::ios::trunc);
  file.write(text->data(), static_cast<std::streamsize>(text->size()));
  file.close();
  if (!file) {
    std::cerr << "reelchronicle: cannot write " << output << "\n";
    return 1;
  }
  return 0;
}

}  // namespace

std::optional<int> run_tool_command(int argc, char** argv) {
  if (argc < 2) return std::nullopt;
  std::string first = argv[1];
  if (first != "export" && first != "import" && first != "check") return std::nullopt;

  CLI::App app{"REELCHRONICLE FILE MANAGER 3.05: tools for the catalogue in the current "
               "directory, run without the screen.",
               "reelchronicle"};
  app.require_subcommand(1);
  auto formats = CLI::IsMember({"csv", "json"});

  std::string export_format = "csv", output;
  CLI::App* exporting = app.add_subcommand(
      "export", "Write every title in use, in title-number order, as UTF-8 CSV or JSON.");
  exporting->add_option("--format", export_format, "csv (the default) or json")->check(formats);
  exporting->add_option("--output", output, "write to FILE instead of standard output")
      ->type_name("FILE");

  std::string input, input_format;
  CLI::App* importing = app.add_subcommand(
      "import", "Add the titles of an exported file. Every row is checked first: if any is "
                "refused, nothing is written.");
  importing->add_option("FILE", input, "the file to import")->required();
  importing->add_option("--format", input_format,
                        "csv or json (default: json for a name ending in .json, else csv)")
      ->check(formats);

  bool repair = false;
  CLI::App* checking = app.add_subcommand(
      "check", "Report what in the three data files is not as their record layout says "
               "(status 0 when nothing is found, 1 otherwise).");
  checking->add_flag("--repair", repair,
                     "copy the files to *.bak first, then mend what is safe to mend");

  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp& help) {
    return app.exit(help, std::cout, std::cerr);
  } catch (const CLI::ParseError& failure) {
    std::cerr << "reelchronicle: " << failure.what() << "\n"
              << "(reelchronicle " << first << " --help lists the options)\n";
    return 2;
  }
  platform::FileSystem& files = platform::system_files();
  if (exporting->parsed()) return write_export(format_named(export_format), output);
  if (importing->parsed())
    return import_catalogue(files, ".", input, import_format(input_format, input), std::cout,
                            std::cerr);
  return check_catalogue(files, ".", repair, std::cout, std::cerr);
}

}  // namespace tools
