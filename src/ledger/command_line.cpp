// The ledger's subcommands on the command line: their options and help.
#include <CLI/CLI.hpp>
#include <memory>

#include "ledger/commands.h"
#include "ledger/query.h"

namespace ledger {
namespace {

// Declares the ledger's subcommands to the CLI11 parser and hands back a function that runs the
// one the user gave. The options are bound to fields of one shared block, which parsing fills and
// the returned function passes on to the commands. So the caller adds the subcommands first,
// parses next and calls the function last. Dates, queries and sort orders are taken as plain text
// here and left to the commands to read.
constexpr const char* DateHelp = "Dates are ISO (2026-12-25) or today.";

// The field list comes from field_names(), so a field added there shows up in the help of find and
// pick without a change here.
std::string query_help() {
  std::string fields;
  for (const std::string& name : field_names()) {
    // The first name gets no separator, as fields is still empty. The name counter starts a second
    // line, indented by two blanks like the first.
    if (!fields.empty()) fields += name == "counter" ? ",\n  " : ", ";
    fields += name;
  }
  return "Bare words match the title, artist and both descriptions, case-insensitively.\n"
         "field:value limits a term to one field, of:\n  " +
         fields +
         ".\n"
         "a..b, a.. and ..b are ranges of numbers and dates (year:1980..1989,\n"
         "viewed:..2025-12-31, time:90..); a date may be a year or a month (bought:1991).\n"
         "^ negates a term; terms side by side must all hold; a comma separates\n"
         "alternatives (a b, c is a and b, or c). A code matches exactly (medium:V is VHS,\n"
         "not VHS-C); other values match the start of the name shown (medium:laser,\n"
         "rating:pg-13). on-loan is yes or no. Quote values with blanks:\n"
         "title:\"star wars\". A query that does not read exits with status 2.";
}

// Any other name falls back to Text. The check on --format has by then refused all but text, csv
// and json, so the fallback stands for text.
Format format_named(const std::string& name) {
  return name == "csv" ? Format::Csv : name == "json" ? Format::Json : Format::Text;
}

}  // namespace

// The returned function holds pointers to the subcommands of app and a reference to context, so
// both must outlive it.
std::function<std::optional<int>()> add_ledger_commands(CLI::App& app, const Context& context) {
  struct Choices {
    LendOptions lend;
    ReturnOptions give_back;
    std::string loans_format = "text", find_format = "text";
    LoansOptions loans;
    WatchedOptions watched;
    std::string history;
    ShelveOptions shelve;
    FindOptions find;
    PickOptions pick;
    // The -1 is a filler: the value is read only when the option was given, so a typed -1 still
    // reaches pick and is refused there.
    long long not_seen_for = -1;
  };
  // The parser writes into these fields after this function has returned, so they cannot be
  // locals. The returned function owns a share of the block: keep it until parsing is done, or the
  // bound options point at freed memory.
  auto choices = std::make_shared<Choices>();
  // The empty description keeps the validator from adding its own list of values to the help,
  // where the type name already gives them.
  auto formats = CLI::IsMember({"text", "csv", "json"}).description("");
  const std::string ledger_note = std::string("The ledger is ") + LedgerFileName +
                                  " beside the data files; it is made at its first use.";

  CLI::App* lend = app.add_subcommand("lend", "Record that a title is lent to someone.");
  lend->footer("A title is on one loan at a time. " + std::string(DateHelp) + "\n" + ledger_note);
  lend->add_option("N", choices->lend.number, "the title number")->required()->type_name("");
  lend->add_option("--to", choices->lend.borrower, "who has it (at most 60 characters)")
      ->required()
      ->type_name("NAME");
  lend->add_option("--due", choices->lend.due, "when it should be back")->type_name("DATE");
  lend->add_option("--on", choices->lend.on, "when it was lent (default today)")->type_name("DATE");

  CLI::App* give_back = app.add_subcommand("return", "Record that a lent title is back.");
  give_back->footer(DateHelp);
  give_back->add_option("N", choices->give_back.number, "the title number")
      ->required()
      ->type_name("");
  give_back->add_option("--on", choices->give_back.on, "when it came back (default today)")
      ->type_name("DATE");

  CLI::App* loans = app.add_subcommand("loans", "List the titles that are out, by number.");
  loans->footer(
      "Each with its borrower, the lending date and the due date; overdue ones are "
      "marked.");
  loans->add_flag("--overdue", choices->loans.overdue_only, "only those past their due date");
  loans->add_option("--format", choices->loans_format, "text (the default), csv or json")
      ->check(formats)
      ->type_name("text|csv|json");

  CLI::App* watched =
      app.add_subcommand("watched", "Record a viewing of a title and set its last-viewed date.");
  watched->footer(std::string(DateHelp) +
                  " The catalogue keeps two digits of the year; the ledger\nkeeps the full date.");
  watched->add_option("N", choices->watched.number, "the title number")->required()->type_name("");
  watched->add_option("--on", choices->watched.on, "the day (default today)")->type_name("DATE");
  watched->add_option("--note", choices->watched.note, "a note (at most 200 characters)")
      ->type_name("TEXT");

  CLI::App* history = app.add_subcommand("history", "List the viewings of a title, newest first.");
  history->footer(
      "With the purchase date, and the catalogue's last-viewed date when the ledger "
      "does not\nhold it.");
  history->add_option("N", choices->history, "the title number")->required()->type_name("");

  CLI::App* shelve = app.add_subcommand("shelve", "Record where a title stands.");
  shelve->footer("The place is free text, e.g. \"Box 3, slot 12\" (at most 60 characters).");
  shelve->add_option("N", choices->shelve.number, "the title number")->required()->type_name("");
  // Not required, since --clear goes without a place. The parser lets both, or neither, through to
  // shelve.
  shelve->add_option("PLACE", choices->shelve.place, "where it stands")->type_name("");
  shelve->add_flag("--clear", choices->shelve.clear, "forget where it stands");

  CLI::App* find = app.add_subcommand("find", "List the titles that match a query.");
  find->footer(query_help() +
               "\nThe text form is one title a line with its number, as option 4 "
               "lists them.");
  // The vector takes any number of words as separate elements; with none it stays empty, the same
  // list with which stats reads the collection.
  find->add_option("QUERY", choices->find.query, "the terms")->type_name("");
  find->add_option("--sort", choices->find.sort,
                   "order by any field, FIELD+ rising (the default)\nor FIELD- falling")
      ->type_name("FIELD[+|-]");
  find->add_option("--format", choices->find_format, "text (the default), csv or json")
      ->check(formats)
      ->type_name("text|csv|json");

  CLI::App* stats = app.add_subcommand("stats", "Counts, costs, loans and viewings at a glance.");
  stats->footer(
      "Counts by medium, program type, decade and rating with bars; total and average\n"
      "cost; titles on loan and overdue; the most watched, and those never watched or\n"
      "not watched for a year.");

  CLI::App* pick = app.add_subcommand("pick", "Choose one title at random among those matching.");
  pick->footer(query_help());
  pick->add_option("QUERY", choices->pick.query, "the terms (none: any title)")->type_name("");
  pick->add_option("--not-seen-for", choices->not_seen_for,
                   "only titles not viewed for at least DAYS days")
      ->type_name("DAYS");

  // Copies the pointers and the share of choices, but refers to context. The ledger:: prefix is
  // needed where a local pointer such as lend hides the function of the same name. The tests
  // return at the first subcommand that was parsed, so one command runs per call.
  return [=, &context]() -> std::optional<int> {
    if (lend->parsed()) return ledger::lend(context, choices->lend);
    if (give_back->parsed()) return ledger::give_back(context, choices->give_back);
    if (loans->parsed()) {
      choices->loans.format = format_named(choices->loans_format);
      return list_loans(context, choices->loans);
    }
    if (watched->parsed()) return ledger::watched(context, choices->watched);
    if (history->parsed()) return ledger::history(context, choices->history);
    if (shelve->parsed()) return ledger::shelve(context, choices->shelve);
    if (find->parsed()) {
      choices->find.format = format_named(choices->find_format);
      return ledger::find(context, choices->find);
    }
    if (stats->parsed()) return ledger::stats(context);
    if (pick->parsed()) {
      // Left unset without the option, so that pick can tell no limit from a limit of 0 days.
      if (pick->count("--not-seen-for") > 0) choices->pick.not_seen_for = choices->not_seen_for;
      return ledger::pick(context, choices->pick);
    }
    return std::nullopt;
  };
}

}  // namespace ledger
