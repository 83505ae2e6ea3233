// The forms of a title page, each run as the ledger's subcommand of the same name, so that the
// rules, the lock and the messages are the ones of the command line.
#include <cctype>
#include <sstream>

#include "ledger/commands.h"
#include "web/internal.h"

namespace web {
namespace {

constexpr const char* ProgramOpen =
    "The catalogue is open in the program (REELCHRONICLE is running on it in this directory), "
    "so nothing was changed. End the program and send the form again.";

// The subcommand's one line, without the program's name before it or the line end.
std::string message_of(const std::ostringstream& stream) {
  std::string text = stream.str();
  constexpr std::string_view Prefix = "reelchronicle: ";
  if (text.rfind(Prefix, 0) == 0) text.erase(0, Prefix.size());
  while (!text.empty() && text.back() == '\n') text.pop_back();
  if (!text.empty()) text.front() = static_cast<char>(std::toupper(text.front()));
  return text;
}

bool program_running(platform::FileSystem& files, const std::string& directory) {
  if (!files.is_regular_file(platform::RecordFile::resolve(files, directory, store::TitleFileName)))
    return false;
  return store::InstanceLock(files, directory).held_by_another();
}

}  // namespace

Outcome apply_change(platform::FileSystem& files, const std::string& directory, int number,
                     const Change& change) {
  if (number == 0) return {404, "There is no title with that number in the catalogue."};
  // Asked first for the page's own words; the subcommand takes the lock itself.
  if (program_running(files, directory)) return {409, ProgramOpen};
  std::ostringstream out, err;
  const ledger::Context context{files, directory, out, err};
  const std::string title = std::to_string(number);
  int status = ledger::Refused;
  if (change.action == "lend")
    status = ledger::lend(context, {title, change.to, change.due, change.on});
  else if (change.action == "return")
    status = ledger::give_back(context, {title, change.on});
  else if (change.action == "watched")
    status = ledger::watched(context, {title, change.on, change.note});
  if (status != 0) return {409, message_of(err)};
  return {200, message_of(out)};
}

}  // namespace web
