// The ledger's subcommands on a small catalogue: what each writes and prints, what each refuses,
// and a ledger that cannot be used.
#include <unistd.h>

#include <filesystem>
#include <nlohmann/json.hpp>

#include "ledger/ledger_fixture.h"
#include "store/store.h"

namespace {

using ledger_testing::LedgerTest;
using testing_support::NoPurchase;
using testing_support::plain_title;
using testing_support::read_bytes;

// Runs the ledger's subcommands in-process on a catalogue of three titles and compares exit
// status, printed text and the data left behind. A test hands words to run(), which parses them
// like a command line and returns status, out and err; sql() and purchase() then read the ledger
// and REELCHR3.DAT directly, apart from what the command printed. SetUp writes the catalogue but
// no ledger, so the first writing command has to make one. A test that changes the catalogue in
// memory must call write_catalogue() again before the next command sees it.
struct CommandsTest : LedgerTest {
  void SetUp() override {
    catalogue.titles = {{1, plain_title("ALIEN")},
                        {2, plain_title("BLADE RUNNER")},
                        {3, plain_title("THE GOONIES")}};
    // A purchase record is 20 characters: purchase date, last-viewed date, then eight columns of
    // cost. Here 010291 is 1991-01-02 and 030491 is 1991-03-04, month first with a two-digit year.
    // Titles 2 and 3 start without a record.
    catalogue.purchases = {{1, "010291030491 12.5   "}};
    write_catalogue();
  }
};

TEST_F(CommandsTest, LendAndReturnOneLoanAtATime) {
  auto lent = run({"lend", "2", "--to", "Zoë", "--on", "2026-12-01", "--due", "2026-12-24"});
  EXPECT_EQ(lent.status, 0) << lent.err;
  EXPECT_EQ(lent.out, "title 2 (BLADE RUNNER) lent to Zoë on 2026-12-01, due 2026-12-24\n");

  // A title can be on one open loan. The refusal names the loan that stands in the way, not the
  // one asked for.
  auto again = run({"lend", "2", "--to", "Bob"});
  EXPECT_EQ(again.status, 1);
  EXPECT_EQ(again.err,
            "reelchronicle: title 2 (BLADE RUNNER) is already out: lent to Zoë on 2026-12-01\n");

  // A return may not precede its own lending date. The refusal must leave the loan open, or the
  // valid return after it would fail.
  auto early = run({"return", "2", "--on", "2026-11-30"});
  EXPECT_EQ(early.status, 1);
  EXPECT_NE(early.err.find("before the lending date 2026-12-01"), std::string::npos);

  auto back = run({"return", "2", "--on", "2026-12-26"});
  EXPECT_EQ(back.status, 0) << back.err;
  EXPECT_EQ(back.out, "title 2 (BLADE RUNNER) returned by Zoë on 2026-12-26\n");
  // Once returned_on is set there is no open loan left to close, so a second return is an error
  // rather than a silent success.
  auto twice = run({"return", "2"});
  EXPECT_EQ(twice.status, 1);
  EXPECT_EQ(twice.err, "reelchronicle: title 2 (BLADE RUNNER) is not on loan\n");

  // The loan stays on record, with the title's text as it was.
  EXPECT_EQ(sql("SELECT number, title, borrower, lent_on, due_on, returned_on FROM loans"),
            "2|BLADE RUNNER|Zoë|2026-12-01|2026-12-24|2026-12-26\n");
  // A returned loan no longer blocks the title. Lending again adds a second row instead of reusing
  // the first, which is why the count is 2.
  EXPECT_EQ(run({"lend", "2", "--to", "Bob"}).status, 0);
  EXPECT_EQ(sql("SELECT count(*) FROM loans"), "2\n");
}

TEST_F(CommandsTest, LoansListsTitlesOutWithOverdueOnesMarked) {
  // A due date in 2020 is past and one in 9999 is not, whatever the clock says, so the overdue
  // marks hold on the day the test runs. Title 3 is lent before title 1 to show that the listing
  // goes by title number, not by order of lending.
  ASSERT_EQ(run({"lend", "3", "--to", "Ann", "--on", "2020-01-01", "--due", "2020-02-01"}).status,
            0);
  // Without --on the loan starts today. The comma in the name is there to force quoting in the CSV
  // listing.
  ASSERT_EQ(run({"lend", "1", "--to", "Bob, Jr.", "--due", "9999-12-31"}).status, 0);
  const std::string today = ledger::today();

  EXPECT_EQ(run({"loans"}).out,
            "Title #    1   ALIEN  Bob, Jr., since " + today +
                ", due 9999-12-31\n"
                "Title #    3   THE GOONIES  Ann, since 2020-01-01, due 2020-02-01  OVERDUE\n");
  EXPECT_EQ(run({"loans", "--overdue"}).out,
            "Title #    3   THE GOONIES  Ann, since 2020-01-01, due 2020-02-01  OVERDUE\n");
  // CSV rows end in CR LF, the name with a comma is quoted, and the overdue column says yes or no
  // where the text listing prints a mark.
  EXPECT_EQ(run({"loans", "--format", "csv"}).out,
            "number,title,borrower,lent_on,due_on,overdue\r\n"
            "1,ALIEN,\"Bob, Jr.\"," +
                today +
                ",9999-12-31,no\r\n"
                "3,THE GOONIES,Ann,2020-01-01,2020-02-01,yes\r\n");
  // Comparing parsed values leaves spacing and member order free but still pins the types: number
  // is a number and overdue a boolean, not the yes of the CSV.
  auto json = nlohmann::json::parse(run({"loans", "--overdue", "--format", "json"}).out);
  EXPECT_EQ(json, nlohmann::json::parse(R"([{"number": 3, "title": "THE GOONIES",
      "borrower": "Ann", "lent_on": "2020-01-01", "due_on": "2020-02-01", "overdue": true}])"));
  // Status 2 is what run() gives for a line the parser rejects, as distinct from the 1 of a
  // command that refuses.
  EXPECT_EQ(run({"loans", "--format", "xml"}).status, 2);

  // A borrower a spreadsheet would take for a formula is guarded as the export guards it.
  ASSERT_EQ(run({"lend", "2", "--to", "=HYPERLINK(\"x\")", "--due", "9999-12-31"}).status, 0);
  // The guard is an apostrophe put before the equals sign. The quotes inside the name are doubled
  // and the cell is quoted as a whole, as CSV needs.
  EXPECT_NE(run({"loans", "--format", "csv"}).out.find("\"'=HYPERLINK(\"\"x\"\")\""),
            std::string::npos);
}

// Text another program left in the ledger that is not UTF-8 shows as U+FFFD, as in the export,
// rather than stop the listing.
TEST_F(CommandsTest, JsonListingsShowLedgerTextThatIsNotUtf8AsReplacements) {
  ASSERT_EQ(run({"lend", "1", "--to", "Ann"}).status, 0);
  // The bytes are "An", then E2 82, a three-byte sequence cut short, then FF, which UTF-8 does not
  // use. The cut sequence counts as one error and the stray byte as another, hence two U+FFFD
  // below. The cast stores the bytes as text without checking them.
  sql("UPDATE loans SET borrower = CAST(x'416ee282ff' AS TEXT)");
  for (const std::vector<std::string>& words :
       {std::vector<std::string>{"loans", "--format", "json"}, {"find", "--format", "json"}}) {
    auto listed = run(words);
    EXPECT_EQ(listed.status, 0) << words.front() << ": " << listed.err;
    // With exceptions turned off, output that is not JSON parses to a discarded value, so the next
    // line fails with the text shown instead of the test ending in a throw.
    auto json = nlohmann::json::parse(listed.out, nullptr, false);
    ASSERT_TRUE(json.is_array()) << listed.out;
    // The two listings name the borrower differently, borrower in loans and on_loan_to in find.
    // Title 1 comes first in both.
    EXPECT_EQ(json[0][words.front() == "loans" ? "borrower" : "on_loan_to"],
              "An\xEF\xBF\xBD\xEF\xBF\xBD");
  }
}

TEST_F(CommandsTest, WatchedAddsAViewingAndSetsTheLastViewedDateAsF8Would) {
  auto first = run({"watched", "1", "--on", "2026-12-25", "--note", "with the family"});
  EXPECT_EQ(first.status, 0) << first.err;
  EXPECT_EQ(first.out, "title 1 (ALIEN) watched on 2026-12-25\n");
  // Just the middle six characters change, from 030491 to 122526. The purchase date and the cost
  // must survive a viewing.
  EXPECT_EQ(purchase(1), "010291122526 12.5   ");
  // A title without purchase data gets the empty dates and cost of the purchase window.
  ASSERT_EQ(run({"watched", "2", "--on", "1999-07-04"}).status, 0);
  EXPECT_EQ(purchase(2), "000000070499 0      ");
  EXPECT_EQ(purchase(3), NoPurchase);
  // A pending of 0 means the viewing was settled together with the purchase file. A missing note
  // is stored as empty text: sql() would print NULL for a null column.
  EXPECT_EQ(sql("SELECT number, title, date, note, pending FROM viewings ORDER BY rowid"),
            "1|ALIEN|2026-12-25|with the family|0\n2|BLADE RUNNER|1999-07-04||0\n");

  ASSERT_EQ(run({"watched", "1", "--on", "2026-12-26"}).status, 0);
  // Newest first; the catalogue's older date is a viewing too, as export reads it.
  EXPECT_EQ(run({"history", "1"}).out,
            "Title #    1   ALIEN\n"
            "Bought: 1991-01-02\n"
            "Viewings, newest first:\n"
            "  2026-12-26\n"
            "  2026-12-25  with the family\n");
  // The commands changed the file but not this in-memory catalogue, so writing it again puts
  // 030491 back. No viewing in the ledger has that date, so history adds it with a remark on where
  // it comes from. Before this the file held the date of the newest viewing and needed no line of
  // its own.
  catalogue.purchases[1] = "010291030491 12.5   ";
  write_catalogue();
  EXPECT_EQ(run({"history", "1"}).out,
            "Title #    1   ALIEN\n"
            "Bought: 1991-01-02\n"
            "Viewings, newest first:\n"
            "  2026-12-26\n"
            "  2026-12-25  with the family\n"
            "  1991-03-04  (the last-viewed date of the catalogue)\n");
  EXPECT_EQ(run({"history", "3"}).out,
            "Title #    3   THE GOONIES\nBought: not recorded\nNever viewed.\n");
}

TEST_F(CommandsTest, ShelveSetsAndClearsThePlace) {
  EXPECT_EQ(run({"shelve", "3", "Box 3, slot 12"}).out,
            "title 3 (THE GOONIES) stands at Box 3, slot 12\n");
  // A second shelve replaces the first place, so the table holds one row for the title, not a list
  // of where it has stood.
  EXPECT_EQ(run({"shelve", "3", "Shelf A"}).status, 0);
  EXPECT_EQ(sql("SELECT number, title, place FROM places"), "3|THE GOONIES|Shelf A\n");
  EXPECT_EQ(run({"shelve", "3", "--clear"}).out, "title 3 (THE GOONIES) has no place now\n");
  EXPECT_EQ(sql("SELECT count(*) FROM places"), "0\n");
  // Giving neither a place nor --clear, or both at once, gets past the parser; the command itself
  // refuses it, hence 1 and not 2.
  EXPECT_EQ(run({"shelve", "3"}).status, 1);
  EXPECT_EQ(run({"shelve", "3", "Shelf A", "--clear"}).status, 1);
}

TEST_F(CommandsTest, StatsCountsCostsLoansAndViewings) {
  catalogue.titles[2].medium = "L";
  catalogue.titles[2].year = "85";
  // The dates are all zeros, meaning none, while the cost is set. Title 3 therefore counts towards
  // the cost and still shows up as never watched.
  catalogue.purchases[3] = "000000000000 7.5    ";
  write_catalogue();
  ASSERT_EQ(run({"lend", "3", "--to", "Ann", "--on", "2020-01-01", "--due", "2020-01-02"}).status,
            0);
  // Two viewings on the same day count as two. The first also gives title 2 a purchase record with
  // cost 0, which must not count as a title with a cost: 12.50 + 7.50 = 20.00, and over 2 titles
  // that is 10.00, not 6.67 over 3.
  ASSERT_EQ(run({"watched", "2"}).status, 0);
  ASSERT_EQ(run({"watched", "2"}).status, 0);
  auto stats = run({"stats"});
  ASSERT_EQ(stats.status, 0) << stats.err;
  // A bar is scaled to the largest count of its section: 2 titles fill 40 marks, so 1 title gets
  // 20. Title 1 was last seen in 1991 and is listed as not watched for a year; title 3, without
  // any viewing, goes under never watched instead. The lines are searched one by one, so the order
  // of the sections is not checked.
  for (const std::string& line : std::vector<std::string>{
           "Titles: 3\n", "By medium\n  VHS Tape             2  " + std::string(40, '#') + "\n",
           "  Laser Disc           1  " + std::string(20, '#') + "\n",
           "By decade\n  1970s                2  " + std::string(40, '#') + "\n",
           "  1980s                1  " + std::string(20, '#') + "\n",
           "By rating\n  PG                   3  ", "By program type\n  Sci-Fi/Horror        3  ",
           "Cost: $20.00 in all, $10.00 on average over 2 titles with a cost\n",
           "On loan: 1, overdue: 1\n", "Most watched\n  Title #    2   BLADE RUNNER  (2 times)\n",
           "Never watched: 1\n  Title #    3   THE GOONIES\n",
           "Not watched for a year: 1\n  Title #    1   ALIEN\n"})
    EXPECT_NE(stats.out.find(line), std::string::npos) << line << "\nin\n" << stats.out;
}

TEST_F(CommandsTest, PickChoosesAmongTheMatchingTitlesOnly) {
  ASSERT_EQ(run({"watched", "2"}).status, 0);
  // The choice can differ from run to run, so it is repeated to give a wrong pick a chance to
  // show.
  for (int k = 0; k < 20; ++k) {
    auto any = run({"pick"});
    EXPECT_EQ(any.status, 0);
    EXPECT_EQ(numbers(any.out).size(), 1u);
    // Odd means title 1 or 3. Title 2 is ruled out twice, by the negated term ^blade and by having
    // been watched today.
    EXPECT_EQ(numbers(run({"pick", "^blade", "--not-seen-for", "30"}).out).front() % 2, 1);
  }
  EXPECT_EQ(run({"pick", "goonies"}).out, "Title #    3   THE GOONIES\n");
  // Title 2 was seen 0 days ago. That is fewer than 1, so nothing matches; with a limit of 0 it
  // qualifies, since the limit itself is included.
  EXPECT_EQ(run({"pick", "blade", "--not-seen-for", "1"}).status, 1);
  EXPECT_EQ(run({"pick", "blade", "--not-seen-for", "0"}).out, "Title #    2   BLADE RUNNER\n");
  auto none = run({"pick", "casablanca"});
  EXPECT_EQ(none.status, 1);
  EXPECT_EQ(none.err, "reelchronicle: no title matches\n");
  EXPECT_EQ(run({"pick", "--not-seen-for", "-1"}).status, 1);
}

TEST_F(CommandsTest, EverySubcommandHasHelp) {
  for (const char* command :
       {"lend", "return", "loans", "watched", "history", "shelve", "find", "stats", "pick"}) {
    // Help leaves the parser as a CLI::Success exception, which run() turns into status 0 with the
    // text in out.
    auto help = run({command, "--help"});
    EXPECT_EQ(help.status, 0) << command;
    EXPECT_NE(help.out.find(std::string("Usage: reelchronicle ") + command), std::string::npos)
        << help.out;
  }
  EXPECT_NE(run({"find", "--help"}).out.find("on-loan"), std::string::npos);
}

TEST_F(CommandsTest, BadInputIsRefusedWithStatus1AndNothingWritten) {
  // Title 1 is put on loan first so that the return case below has an open loan and fails on its
  // date, not for want of a loan. The copies of the loans and purchase file are taken after this.
  ASSERT_EQ(run({"lend", "1", "--to", "Ann", "--on", "2026-12-01"}).status, 0);
  const std::string loans_before = sql("SELECT * FROM loans");
  const std::string purchases_before = read_bytes(dir.file("REELCHR3.DAT"));
  // Each case pairs a command line with a part of its message. Several sit just past a limit: 1001
  // for numbers up to 1000, 61 characters for a place, 201 for a note. The twenty nines do not fit
  // a 64-bit integer, 2026-02-30 has the right form but is not in the calendar, and C2 85 is valid
  // UTF-8 for U+0085, a control character beyond ASCII.
  const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
      {{"lend", "0", "--to", "Ann"}, "\"0\" is not a title number (1 to 1000)"},
      {{"lend", "1001", "--to", "Ann"}, "\"1001\" is not a title number"},
      {{"watched", "abc"}, "\"abc\" is not a title number"},
      {{"history", "-1"}, "\"-1\" is not a title number"},
      {{"shelve", "99999999999999999999", "Box"}, "is not a title number"},
      {{"lend", "4", "--to", "Ann"}, "there is no title 4 (the slot is free)"},
      {{"history", "1000"}, "there is no title 1000"},
      {{"lend", "2", "--to", "Ann", "--on", "2026-02-30"}, "--on 2026-02-30 is not a date"},
      {{"lend", "2", "--to", "Ann", "--due", "soon"}, "--due soon is not a date"},
      {{"watched", "2", "--on", "25.12.2026"}, "--on 25.12.2026 is not a date"},
      {{"return", "1", "--on", "2026-12-1"}, "is not a date"},
      {{"lend", "2", "--to", std::string(10000, 'x')},
       "the borrower's name is longer than 60 characters"},
      {{"lend", "2", "--to", "Ann\x01"}, "the borrower's name holds a control character"},
      {{"lend", "2", "--to", "Ann\nBob"}, "holds a control character"},
      {{"lend", "2", "--to", "Ann\xC2\x85"}, "holds a control character"},
      {{"lend", "2", "--to", "\xFF"}, "the borrower's name is not UTF-8 text"},
      // A surrogate, an overlong form and a value past U+10FFFF are not UTF-8 either.
      {{"lend", "2", "--to", "Ann\xED\xA0\x80"}, "the borrower's name is not UTF-8 text"},
      {{"shelve", "2", "Box \xE0\x80\xAF"}, "the place is not UTF-8 text"},
      {{"watched", "2", "--note", "\xF4\x90\x80\x80"}, "the note is not UTF-8 text"},
      {{"lend", "2", "--to", "   "}, "the borrower's name is empty"},
      {{"lend", "2", "--to", "Ann", "--on", "2026-12-10", "--due", "2026-12-09"},
       "the due date 2026-12-09 is before the lending date 2026-12-10"},
      {{"shelve", "2", std::string(61, 'b')}, "the place is longer than 60 characters"},
      {{"shelve", "2", "Box\t3"}, "the place holds a control character"},
      {{"watched", "2", "--note", std::string(201, 'n')}, "the note is longer than 200"},
      {{"watched", "2", "--note", "\x1b[31m"}, "the note holds a control character"},
  };
  for (const auto& [words, message] : cases) {
    auto result = run(words);
    EXPECT_EQ(result.status, 1) << words.front() << " " << words[1];
    EXPECT_NE(result.err.find(message), std::string::npos) << result.err;
    EXPECT_EQ(result.out, "");
  }
  EXPECT_EQ(sql("SELECT * FROM loans"), loans_before);
  // UNION ALL keeps both counts even though they are equal; a plain UNION would merge them into
  // one row.
  EXPECT_EQ(sql("SELECT count(*) FROM places UNION ALL SELECT count(*) FROM viewings"), "0\n0\n");
  EXPECT_EQ(read_bytes(dir.file("REELCHR3.DAT")), purchases_before);
  // A name of 60 characters in any script is kept whole.
  std::string sixty;
  // The letter takes two bytes in UTF-8, so the name is 120 bytes long. It passes because the
  // limit counts characters.
  for (int k = 0; k < 60; ++k) sixty += "ö";
  EXPECT_EQ(run({"lend", "2", "--to", sixty}).status, 0);
  // A missing argument is the command line's own error.
  EXPECT_EQ(run({"lend", "2"}).status, 2);
}

// A ledger that is not a database, of a newer version, locked, or read-only is refused and
// left as it is; every subcommand says so on one line.
TEST_F(CommandsTest, ALedgerThatCannotBeUsedIsRefusedAndLeftAsItIs) {
  // Both writers and readers are here, since a reader could also stumble over a bad ledger or
  // replace it.
  const std::vector<std::vector<std::string>> commands = {{"lend", "1", "--to", "Ann"},
                                                          {"watched", "1"},
                                                          {"shelve", "1", "Box"},
                                                          {"find", "alien"},
                                                          {"loans"},
                                                          {"stats"}};
  // The bytes are read at the start of each call, so a caller must put the ledger into its bad
  // state first. The purchase file is compared too, because watched writes it and must refuse
  // before touching it.
  auto expect_refused = [&](const std::string& reason) {
    const std::string bytes = read_bytes(ledger_path());
    const std::string purchases = read_bytes(dir.file("REELCHR3.DAT"));
    for (const auto& words : commands) {
      auto result = run(words);
      EXPECT_EQ(result.status, 1) << words.front();
      EXPECT_EQ(result.err, "reelchronicle: the ledger REELCHRN.DB " + reason + "\n")
          << words.front();
    }
    EXPECT_EQ(read_bytes(ledger_path()), bytes);
    EXPECT_EQ(read_bytes(dir.file("REELCHR3.DAT")), purchases);
  };

  std::ofstream(ledger_path(), std::ios::binary) << std::string(4096, 'x');
  expect_refused("is not a database");

  // The junk file has to go before shelve can make a proper ledger to work on.
  std::filesystem::remove(ledger_path());
  ASSERT_EQ(run({"shelve", "2", "Box 1"}).status, 0);
  sql("PRAGMA user_version = 2");
  expect_refused("is of a newer version (2) than this program reads (1)");
  // Back to the version the program reads, so that the lock is the one thing wrong in the next
  // step.
  sql("PRAGMA user_version = 1");

  {
    sqlite3* other = nullptr;
    sqlite3_open(ledger_path().c_str(), &other);
    // A second connection holds the exclusive lock while lend runs. It must roll back and close
    // before sql() below can read the table.
    sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr);
    auto result = run({"lend", "1", "--to", "Ann"});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err, "reelchronicle: the ledger REELCHRN.DB is locked by another process\n");
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
  }
  EXPECT_EQ(sql("SELECT count(*) FROM loans"), "0\n");
}

TEST_F(CommandsTest, AReadOnlyLedgerIsReadButNeverWritten) {
  ASSERT_EQ(run({"shelve", "2", "Box 1"}).status, 0);
  std::filesystem::permissions(ledger_path(), std::filesystem::perms::owner_read);
  // Permission bits do not stop root: the file is then made immutable, where the file system
  // allows it.
  const bool root = ::geteuid() == 0;
  if (root && std::system(("chattr +i '" + ledger_path() + "' 2>/dev/null").c_str()) != 0)
    GTEST_SKIP() << "no way to make a file read-only for root here";
  const std::string bytes = read_bytes(ledger_path());
  auto lend = run({"lend", "1", "--to", "Ann"});
  auto find = run({"find", "place:box"});
  // The flag comes off before the checks and the fixture's clean-up, because not even root can
  // delete an immutable file. Both results are already held in lend and find.
  if (root) std::system(("chattr -i '" + ledger_path() + "'").c_str());
  EXPECT_EQ(lend.status, 1);
  EXPECT_EQ(lend.err, "reelchronicle: the ledger REELCHRN.DB cannot be written (read-only)\n");
  EXPECT_EQ(find.out, "Title #    2   BLADE RUNNER\n");
  EXPECT_EQ(read_bytes(ledger_path()), bytes);
}

TEST_F(CommandsTest, ALedgerDeletedWhileTheCatalogueStaysStartsAnew) {
  ASSERT_EQ(run({"lend", "1", "--to", "Ann"}).status, 0);
  std::filesystem::remove(ledger_path());
  EXPECT_EQ(run({"loans"}).out, "");
  EXPECT_EQ(run({"find", "alien"}).out, "Title #    1   ALIEN\n");
  EXPECT_FALSE(std::filesystem::exists(ledger_path())) << "a read makes no ledger";
  // The first write after the deletion builds a new ledger with version 1. Bob is its only
  // borrower: Ann's loan went with the old file and does not block him.
  EXPECT_EQ(run({"lend", "1", "--to", "Bob"}).status, 0);
  EXPECT_EQ(sql("PRAGMA user_version"), "1\n");
  EXPECT_EQ(sql("SELECT borrower FROM loans"), "Bob\n");
}

TEST_F(CommandsTest, NoCatalogueOrARunningProgramIsRefused) {
  {
    // The lock is held for this block and released by its destructor, so the refusal after it can
    // only come from the missing catalogue.
    store::InstanceLock running(platform::system_files(), directory());
    auto result = run({"lend", "1", "--to", "Ann"});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err,
              "reelchronicle: REELCHRONICLE is running on the catalogue in this directory; end it "
              "first\n");
  }
  // The running program is noticed before a ledger is created.
  EXPECT_FALSE(std::filesystem::exists(ledger_path()));
  std::filesystem::remove(dir.file("REELCHRN.DAT"));
  auto none = run({"find"});
  EXPECT_EQ(none.status, 1);
  EXPECT_EQ(none.err, "reelchronicle: there is no catalogue here (no REELCHRN.DAT)\n");
  // A refused command must not make an empty catalogue as a side effect.
  EXPECT_FALSE(std::filesystem::exists(dir.file("REELCHRN.DAT")));
}

}  // namespace
