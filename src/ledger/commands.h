#pragma once
// The ledger's subcommands of the command line, and what the menu's operations tell the
// ledger. Each subcommand returns the exit status: 0 done, 1 refused (the reason on err), 2 a
// query that does not parse.
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "ledger/internal.h"

namespace CLI {
class App;
}

namespace ledger {

struct LendOptions {
  std::string number, borrower, due, on;
};
struct ReturnOptions {
  std::string number, on;
};
struct LoansOptions {
  bool overdue_only = false;
  Format format = Format::Text;
};
struct WatchedOptions {
  std::string number, on, note;
};
struct ShelveOptions {
  std::string number, place;
  bool clear = false;
};
struct FindOptions {
  std::vector<std::string> query;
  std::string sort;
  Format format = Format::Text;
};
struct PickOptions {
  std::vector<std::string> query;
  std::optional<long long> not_seen_for;  // days
};

int lend(const Context& context, const LendOptions& options);
int give_back(const Context& context, const ReturnOptions& options);
int list_loans(const Context& context, const LoansOptions& options);
int watched(const Context& context, const WatchedOptions& options);
int history(const Context& context, const std::string& number);
int shelve(const Context& context, const ShelveOptions& options);
int find(const Context& context, const FindOptions& options);
int stats(const Context& context);

// What stats counts of the titles in use, which the statistics page shows too.
struct Statistics {
  // By the screen's name (UTF-8), in the order first met; the decades in their order.
  std::vector<std::pair<std::string, int>> media, classes, decades, ratings;
  long long cost_cents = 0;
  int with_cost = 0, on_loan = 0, overdue = 0;
  std::vector<const TitleFacts*> watched;  // with viewings in the ledger, the most watched first
  std::vector<const TitleFacts*> never, not_for_a_year;
};
Statistics statistics(const std::vector<TitleFacts>& titles, const std::string& today);
int pick(const Context& context, const PickOptions& options);

// Adds the subcommands, with their options and help, to the command line. After parsing, the
// returned function runs the one that was given and returns its exit status; nothing when
// none was.
std::function<std::optional<int>()> add_ledger_commands(CLI::App& app, const Context& context);

// ---- The menu's operations, after their own writes are committed. A ledger that cannot be
// used is left as it is: the catalogue works without it, and `check` reports what is stale.

// The slot `number` holds no title of the ledger's rows any more: option 8 deleted its title,
// or option 1 filled the free slot.
void title_deleted(const std::string& directory, int number);
// Option 9 emptied every slot.
void all_titles_deleted(const std::string& directory);
// Option 7 changed the text of the title in slot `number`.
void title_renamed(const std::string& directory, int number, const store::TitleRecord& before,
                   const store::TitleRecord& after);
// F8 set the last-viewed date of title `number` to the six stored digits `stored`.
void title_viewed(const std::string& directory, int number, const store::TitleRecord& title,
                  const std::string& stored);

}  // namespace ledger
