// find, pick and stats: the collection read through the query language.
#include <algorithm>
#include <cstdio>
#include <map>
#include <nlohmann/json.hpp>
#include <random>

#include "catalogue/catalogue.h"
#include "ledger/commands.h"
#include "ledger/query.h"
#include "platform/cp437.h"

namespace ledger {
namespace {

// Reads the collection through a query and prints the result as a list, one random title or a page
// of statistics. find and pick parse their words in with_query, which turns a query that does not
// read into its own exit status, and then let matching open the session and filter the titles;
// stats goes to matching directly with an empty query. What comes back is a vector in memory, on
// which sorting, drawing, counting and formatting work. The statistics keep pointers into that
// vector, so it has to stay unchanged while they are used.
std::string trimmed(const std::string& text) {
  return std::string(platform::trim(text));
}

// The titles of the collection that match the query; nothing, with the reason on err, when
// the catalogue or the ledger cannot be read. The ledger's rows are read only when asked for;
// the ledger is opened all the same, so that one that cannot be used is always told.
std::optional<std::vector<TitleFacts>> matching(const Context& context, const Query& query,
                                                bool with_ledger = true) {
  // The session is a local, so the catalogue's lock is held for the whole read and released on
  // return; sorting and printing happen without it.
  auto session = Session::open(context, Ledger::Access::Read);
  if (!session) return std::nullopt;
  std::vector<TitleFacts> titles;
  try {
    titles = read_collection(context.files, context.directory,
                             with_ledger ? session->ledger->all() : std::map<int, TitleLedger>{},
                             [&](const TitleFacts& title) { return query.matches(title); });
  } catch (const LedgerError& failure) {
    // A ledger failure brings its own wording, so it is caught ahead of the general handler, which
    // reports other exceptions as an unreadable catalogue.
    context.refuse(failure.what());
    return std::nullopt;
  } catch (const std::exception&) {
    context.refuse("cannot read the catalogue");
    return std::nullopt;
  }
  return titles;
}

// The value is a plain function pointer, so a column's lambda cannot capture anything.
struct Column {
  std::string name;
  std::string (*value)(const TitleFacts&);
};

// One list serves both CSV and JSON: its order is the order of the CSV fields and of the JSON
// keys, and a column added here appears in both. A title without a place or a loan gives an empty
// text there.
const std::vector<Column>& columns() {
  static const std::vector<Column> list{
      {"number", [](const TitleFacts& t) { return std::to_string(t.number); }},
      {"title", [](const TitleFacts& t) { return t.title_text(); }},
      {"artist",
       [](const TitleFacts& t) { return platform::cp437_to_utf8(trimmed(t.title.artist())); }},
      {"medium",
       [](const TitleFacts& t) { return trimmed(catalogue::medium_name(t.title.medium())); }},
      {"class",
       [](const TitleFacts& t) {
         return trimmed(catalogue::classification_name(t.title.classification()));
       }},
      {"rating",
       [](const TitleFacts& t) {
         return platform::cp437_to_utf8(catalogue::rating_name(t.title.rating()));
       }},
      {"bought", [](const TitleFacts& t) { return t.bought(); }},
      {"viewed", [](const TitleFacts& t) { return t.viewed(); }},
      {"place", [](const TitleFacts& t) { return t.ledger.place ? t.ledger.place->place : ""; }},
      {"on_loan_to",
       [](const TitleFacts& t) { return t.ledger.loan ? t.ledger.loan->borrower : ""; }},
  };
  return list;
}

// With no titles the text form is empty, CSV still has its header line and JSON is an empty array.
std::string formatted(const std::vector<TitleFacts>& titles, Format format) {
  std::string text;
  if (format == Format::Text) {
    for (const TitleFacts& title : titles) text += title_line(title) + "\n";
    return text;
  }
  if (format == Format::Csv) {
    // The header can tell its first column by the text being empty; the rows below cannot, as the
    // header is already there, and so use a flag.
    for (const Column& column : columns()) text += (text.empty() ? "" : ",") + column.name;
    text += "\r\n";
    for (const TitleFacts& title : titles) {
      bool first = true;
      for (const Column& column : columns()) {
        if (!first) text += ',';
        first = false;
        store::append_csv_field(text, column.value(title));
      }
      text += "\r\n";
    }
    return text;
  }
  // The ordered kind of JSON keeps the keys in column order; the plain one would sort them by
  // name.
  auto json = nlohmann::ordered_json::array();
  for (const TitleFacts& title : titles) {
    nlohmann::ordered_json object;
    for (const Column& column : columns()) object[column.name] = column.value(title);
    // Replaces the text that the column gave by a number, \"12\" by 12; the key exists already and
    // so keeps its place at the front.
    object["number"] = title.number;
    json.push_back(std::move(object));
  }
  // Text another program left in the ledger may not be UTF-8: shown as U+FFFD, as the export
  // shows it.
  return json.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";
}

// Parses the query and sort order; status 2 with the term at fault on err when they do not
// read.
template <typename Run>
int with_query(const Context& context, const std::vector<std::string>& words, Run run) {
  try {
    // The command runs inside the try as well, so a QueryError from the sort order that find
    // parses in there also ends with status 2.
    return run(Query::parse(words));
  } catch (const QueryError& error) {
    context.err << "reelchronicle: " << error.message() << "\n";
    return BadQuery;
  }
}

}  // namespace

int find(const Context& context, const FindOptions& options) {
  return with_query(context, options.query, [&](const Query& query) {
    // The sort order is parsed before the catalogue is opened, so one that does not read is told
    // without a read of the collection.
    std::optional<SortOrder> order;
    if (!options.sort.empty()) order = SortOrder::parse(options.sort);
    // One title a line needs nothing of the ledger unless the query or the order does.
    const bool with_ledger =
        options.format != Format::Text || query.uses_ledger() || (order && order->uses_ledger());
    auto titles = matching(context, query, with_ledger);
    if (!titles) return Refused;
    if (order) order->sort(*titles);
    context.out << formatted(*titles, options.format);
    return 0;
  });
}

int pick(const Context& context, const PickOptions& options) {
  // Tested ahead of the query, so a negative number ends with status 1 even when the query does
  // not read either.
  if (options.not_seen_for && *options.not_seen_for < 0)
    return context.refuse("--not-seen-for takes a number of days, 0 or more");
  return with_query(context, options.query, [&](const Query& query) {
    auto titles = matching(context, query);
    if (!titles) return Refused;
    if (options.not_seen_for) {
      const long long today_number = day_number(today());
      // A title without a readable date stays in, as it counts as unseen for any length of time.
      // With 30 days asked, one viewed 29 days ago is dropped (29 < 30) and one viewed 30 days ago
      // stays.
      std::erase_if(*titles, [&](const TitleFacts& title) {
        const std::string viewed = title.viewed();
        return parse_date(viewed) && today_number - day_number(viewed) < *options.not_seen_for;
      });
    }
    // Must come before the draw: with no titles, size() - 1 would wrap round to the largest
    // size_t.
    if (titles->empty()) return context.refuse("no title matches");
    std::random_device seed;
    std::mt19937 random(seed());
    // Both bounds are inclusive, hence the - 1.
    std::uniform_int_distribution<std::size_t> any(0, titles->size() - 1);
    context.out << title_line((*titles)[any(random)]) << "\n";
    return 0;
  });
}

namespace {

constexpr int BarWidth = 40;

using Counts = std::vector<std::pair<std::string, int>>;

// The linear search keeps the names in the order first met, which a map would lose.
void count(Counts& counts, const std::string& name) {
  auto found = std::find_if(counts.begin(), counts.end(),
                            [&](const auto& entry) { return entry.first == name; });
  if (found == counts.end())
    counts.emplace_back(name, 1);
  else
    ++found->second;
}

std::string table(const std::string& heading, const Counts& counts) {
  // Starts at 1 so that the division below has no zero divisor.
  int most = 1;
  for (const auto& [name, n] : counts) most = std::max(most, n);
  std::string text = heading + "\n";
  for (const auto& [name, n] : counts) {
    char line[64];
    std::snprintf(line, sizeof line, "  %-16s %5d  ", name.c_str(), n);
    // Rounds up, so a count of 1 still shows a mark: with most = 100, (1 * 40 + 99) / 100 is 1.
    // The largest count gets the full 40.
    text +=
        line + std::string(static_cast<std::size_t>((n * BarWidth + most - 1) / most), '#') + "\n";
  }
  return text + "\n";
}

// The record holds two digits of the year and the century is fixed at 19: \"87\" gives \"1980s\".
// A \"00\" or anything but digits counts as not entered.
std::string decade_of(const store::TitleRecord& title) {
  const std::string year = title.year();
  if (year == "00" || year[0] < '0' || year[0] > '9' || year[1] < '0' || year[1] > '9')
    return "not entered";
  return "19" + year.substr(0, 1) + "0s";
}

std::string name_shown(std::string_view cp437) {
  return platform::cp437_to_utf8(platform::trim(cp437));
}

}  // namespace

// The lists in the result point into titles, so the vector must outlive the result and must not
// change meanwhile.
Statistics statistics(const std::vector<TitleFacts>& titles, const std::string& today) {
  Statistics s;
  const long long today_number = day_number(today);
  for (const TitleFacts& title : titles) {
    count(s.media, name_shown(catalogue::medium_name(title.title.medium())));
    count(s.classes, name_shown(catalogue::classification_name(title.title.classification())));
    count(s.decades, decade_of(title.title));
    count(s.ratings, name_shown(catalogue::rating_name(title.title.rating())));
    // A title without a cost stays out of both the sum and the divisor, so it does not pull the
    // average down.
    if (title.purchase.cost_value() > 0) {
      s.cost_cents += cents_of(title.purchase);
      ++s.with_cost;
    }
    if (title.ledger.loan) {
      ++s.on_loan;
      if (overdue(*title.ledger.loan, today)) ++s.overdue;
    }
    if (!title.ledger.viewings.empty()) s.watched.push_back(&title);
    const std::string viewed = title.viewed();
    // These two lists go by the title's viewed date, while the watched list goes by the ledger's
    // viewings. Exactly 365 days ago is not yet listed; 366 is.
    if (!parse_date(viewed))
      s.never.push_back(&title);
    else if (today_number - day_number(viewed) > 365)
      s.not_for_a_year.push_back(&title);
  }
  // Sorting by name puts the decades in time order, with \"not entered\" last, as digits sort
  // before letters.
  std::sort(s.decades.begin(), s.decades.end());
  // Stable, so titles with equally many viewings keep the order of the collection.
  std::stable_sort(s.watched.begin(), s.watched.end(),
                   [](const TitleFacts* a, const TitleFacts* b) {
                     return a->ledger.viewings.size() > b->ledger.viewings.size();
                   });
  return s;
}

int stats(const Context& context) {
  auto titles_read = matching(context, Query::parse({}));
  if (!titles_read) return Refused;
  const std::vector<TitleFacts>& titles = *titles_read;
  const Statistics s = statistics(titles, today());
  std::string text = "Titles: " + std::to_string(titles.size()) + "\n\n";
  text += table("By medium", s.media) + table("By program type", s.classes) +
          table("By decade", s.decades) + table("By rating", s.ratings);
  text += "Cost: " + store::money_shown(s.cost_cents) + " in all";
  // The first branch avoids a division by zero. The average drops fractions of a cent: 1000 cents
  // over 3 titles give 333.
  text += s.with_cost == 0
              ? std::string(", no title has a cost\n")
              : ", " + store::money_shown(s.cost_cents / s.with_cost) + " on average over " +
                    std::to_string(s.with_cost) + " titles with a cost\n";
  text +=
      "On loan: " + std::to_string(s.on_loan) + ", overdue: " + std::to_string(s.overdue) + "\n\n";
  text += "Most watched\n";
  if (s.watched.empty()) text += "  (no viewing recorded in the ledger)\n";
  for (std::size_t i = 0; i < s.watched.size() && i < 5; ++i)
    text += "  " + title_line(*s.watched[i]) + "  (" +
            std::to_string(s.watched[i]->ledger.viewings.size()) +
            (s.watched[i]->ledger.viewings.size() == 1 ? " time)\n" : " times)\n");
  // Appends the full count and at most ten titles: a list of 12 shows ten and then \"and 2 more\".
  auto some = [&](const std::string& heading, const std::vector<const TitleFacts*>& list) {
    text += "\n" + heading + ": " + std::to_string(list.size()) + "\n";
    constexpr std::size_t Shown = 10;
    for (std::size_t i = 0; i < list.size() && i < Shown; ++i)
      text += "  " + title_line(*list[i]) + "\n";
    if (list.size() > Shown) text += "  and " + std::to_string(list.size() - Shown) + " more\n";
  };
  some("Never watched", s.never);
  some("Not watched for a year", s.not_for_a_year);
  context.out << text;
  return 0;
}

}  // namespace ledger
