/*
 * Declares the export, import and check subcommands and turns the parsed command line into a call
 * of the matching tool. add_tool_commands only registers options and returns a function; the
 * caller parses the arguments and then calls that function, which runs the chosen tool on the
 * current directory. The option values travel between the two steps in a shared Choices object.
 */
#include <CLI/CLI.hpp>
#include <fstream>
#include <iostream>
#include <memory>

#include "tools/tools.h"

namespace tools {
namespace {

Format format_named(const std::string& name) {
  // Any name but "json" means CSV; the IsMember check on both --format options has already refused
  // other names.
  return name == "json" ? Format::Json : Format::Csv;
}

// The format of an import file: as asked, else a name ending in .json, else CSV.
Format import_format(const std::string& asked, const std::string& path) {
  if (!asked.empty()) return format_named(asked);
  // Five is the length of ".json". A shorter path, such as "-" for standard input, gets an empty
  // ending and so counts as CSV.
  std::string ending = path.size() >= 5 ? path.substr(path.size() - 5) : "";
  // Case is ignored: "TITLES.JSON" gives ".JSON", then ".json", and is read as JSON. The cast
  // matters because tolower is undefined for negative char values.
  for (char& ch : ending) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  return ending == ".json" ? Format::Json : Format::Csv;
}

int write_export(Format format, const std::string& output) {
  platform::FileSystem& files = platform::system_files();
  if (output.empty()) return export_catalogue(files, ".", format, std::cout, std::cerr);
  // The file is written only once the whole export is known, so a failed export leaves an
  // older file of that name as it was.
  auto text = export_text(files, ".", format, std::cerr);
  // export_text was given the error stream, so only the status is left to return.
  if (!text) return 1;
  std::ofstream file(output, std::ios::binary | std::ios::trunc);
  file.write(text->data(), static_cast<std::streamsize>(text->size()));
  // Closing flushes the buffer, so the test comes after it; a full disk may show only here. A
  // failed open is caught by the same test.
  file.close();
  if (!file) {
    std::cerr << "reelchronicle: cannot write " << output << "\n";
    return 1;
  }
  return 0;
}

}  // namespace

std::function<std::optional<int>()> add_tool_commands(CLI::App& app) {
  struct Choices {
    // input_format starts empty, unlike export_format, so that import_format can tell an unstated
    // format from a stated one.
    std::string export_format = "csv", output, input, input_format;
    bool repair = false;
  };
  // The options keep references to these fields and the returned function reads them after this
  // call has ended, so they live on the heap under shared ownership.
  auto choices = std::make_shared<Choices>();
  // The emptied description keeps the validator from adding its own list to the help, where
  // type_name already shows the choices.
  auto formats = CLI::IsMember({"csv", "json"}).description("");

  CLI::App* exporting = app.add_subcommand(
      "export", "Write every title in use, in title-number order, as UTF-8 CSV or JSON.");
  exporting->footer(
      "The coded fields come with the names the screen shows, dates as 1991-01-02, the cost\n"
      "as a number. CSV has a header row (RFC 4180); JSON is an array of objects with the\n"
      "same names.");
  exporting->add_option("--format", choices->export_format, "csv (the default) or json")
      ->check(formats)
      ->type_name("csv|json");
  exporting->add_option("--output", choices->output, "write to FILE instead of standard output")
      ->type_name("FILE");

  CLI::App* importing = app.add_subcommand(
      "import",
      "Add the titles of an exported file. Every row is checked first: if any is "
      "refused, nothing is written.");
  importing->footer(
      "A row with a number goes into that title slot, which must be free; one without goes\n"
      "into the first free slot. Each value follows the rules of the forms: any character\n"
      "as a code, the year, running time and counter as typed. A refused row is reported\n"
      "as FILE:LINE: FIELD: reason.");
  importing->add_option("FILE", choices->input, "the file to import, or - for standard input")
      ->required()
      ->type_name("");
  importing
      ->add_option("--format", choices->input_format,
                   "csv or json (default: json for a name ending in .json,\n"
                   "else csv)")
      ->check(formats)
      ->type_name("csv|json");

  CLI::App* checking =
      app.add_subcommand("check",
                         "Report what in the three data files no form can have written "
                         "(status 0 when nothing but notes is found, 1 otherwise).");
  checking->footer(
      "Odd values the forms do store (any key as a code, a year typed as 8h, a file shorter\n"
      "than a reset makes it) are listed as notes. --repair clears bad links, fills gaps with\n"
      "empty records, makes missing files and cuts a partial last record or the bytes after\n"
      "the last one; it never changes a title's text.");
  checking->add_flag("--repair", choices->repair,
                     "copy the files to *.bak first, then mend what is safe to mend");
  // No subcommand at all is accepted, which the returned function reports as nullopt.
  app.require_subcommand(0, 1);

  // Copies the shared pointer and the subcommand pointers; the latter belong to app, which must
  // therefore outlive this function. A number is the exit status of the tool that ran.
  return [=]() -> std::optional<int> {
    platform::FileSystem& files = platform::system_files();
    if (exporting->parsed())
      return write_export(format_named(choices->export_format), choices->output);
    if (importing->parsed())
      return import_catalogue(files, ".", choices->input,
                              import_format(choices->input_format, choices->input), std::cout,
                              std::cerr);
    if (checking->parsed())
      return check_catalogue(files, ".", choices->repair, std::cout, std::cerr);
    return std::nullopt;
  };
}

}  // namespace tools
