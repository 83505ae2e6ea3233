#pragma once
// The catalogue tools of the command line: export, import and check, run on the catalogue of
// a directory without the screen. Each returns the exit status (0 done, 1 refused or failed,
// with the reasons on `err`) and holds the instance lock while it runs.
#include <functional>
#include <optional>
#include <ostream>
#include <string>

#include "platform/record_file.h"

namespace CLI {
class App;
}

namespace tools {

enum class Format { Csv, Json };

// Every title in use, in title-number order, as UTF-8 CSV (with a header row) or JSON; nothing
// when it cannot be had (the reason is on `err`).
std::optional<std::string> export_text(platform::FileSystem& files, const std::string& directory,
                                       Format format, std::ostream& err);
// The same, written to `out`.
int export_catalogue(platform::FileSystem& files, const std::string& directory, Format format,
                     std::ostream& out, std::ostream& err);

// Adds the titles of the file at `path` under the rules of the forms. Every row is
// checked before anything is written; one refused row and nothing is written.
int import_catalogue(platform::FileSystem& files, const std::string& directory,
                     const std::string& path, Format format, std::ostream& out, std::ostream& err);

// Reports, one line each, what in the three files no form can have written, and as notes the
// odd values the forms do store; status 1 when anything but notes was found. `repair` first
// copies the files to *.bak, then mends what is safe.
int check_catalogue(platform::FileSystem& files, const std::string& directory, bool repair,
                    std::ostream& out, std::ostream& err);

// Rolls back a step of writes that was cut off (a journal left beside the files), saying so in
// one line on `err`; false, with the reason, when it cannot be done. Call it under the
// instance lock, before the files are read.
bool recover_catalogue(platform::FileSystem& files, const std::string& directory,
                       std::ostream& err);
// The PC's error text for a DeviceError number of a file call.
std::string error_text(int number);

// Adds the subcommands export, import and check, with their options and help, to the program's
// command line. After parsing, the returned function runs the one that was given and returns
// its exit status; nothing when none was.
std::function<std::optional<int>()> add_tool_commands(CLI::App& app);

}  // namespace tools
