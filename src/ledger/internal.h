#pragma once
// What the ledger's subcommands share among themselves.
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "ledger/ledger.h"
#include "store/store.h"

namespace ledger {

// Where a subcommand runs and writes.
struct Context {
  platform::FileSystem& files;
  std::string directory;
  std::ostream& out;
  std::ostream& err;

  // One line on err; the status of a refusal.
  int refuse(const std::string& message) const;
};

inline constexpr int Refused = 1;
inline constexpr int BadQuery = 2;

// A subcommand's hold on the catalogue: its instance lock, and the ledger open as asked.
// Opening it for writing first settles the viewings a killed `watched` left pending.
struct Session {
  std::unique_ptr<store::InstanceLock> lock;
  std::unique_ptr<Ledger> ledger;

  // Nothing, with the reason on err, when there is no catalogue, a program runs on it, or the
  // ledger cannot be used.
  static std::optional<Session> open(const Context& context, Ledger::Access access);
};

// The last-viewed date of every purchase record, by title number, as stored.
std::map<int, std::string> stored_last_viewed(platform::FileSystem& files,
                                              const std::string& directory);

// The title in use that a typed number names; nothing, with the reason on err, else.
std::optional<TitleFacts> title_named(const Context& context, const Session& session,
                                      const std::string& typed);

// "title 12 (ALIEN)", as the messages name a title.
std::string named(const TitleFacts& title);
// A date option: given and readable, or today when not given; nothing, with the reason on err,
// when it does not read.
std::optional<std::string> date_option(const Context& context, const std::string& typed,
                                       const std::string& option);

// Days since 1970-01-01 of an ISO date.
long long day_number(const std::string& iso);
bool overdue(const Loan& loan, const std::string& on);

enum class Format { Text, Csv, Json };

// "Title #   12   Alien", as option 4 lists a title.
std::string title_line(const TitleFacts& title);

}  // namespace ledger
