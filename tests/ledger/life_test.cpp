// The ledger belongs to the title in the slot: option 8, option 9, option 7 letter A, F8,
// import, export and check each keep it so.
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "ledger/ledger_fixture.h"
#include "tools/tools.h"

namespace {

using ledger_testing::LedgerTest;
using testing_support::plain_title;
using testing_support::read_bytes;

// Follows ledger rows while their titles are deleted, renamed, replaced, imported and exported,
// and checks that they go with the title and not just with the slot number. SetUp gives both
// titles one loan, one place and one viewing through the real subcommands. Tests then act through
// start(), which feeds keys to the program, or through the functions in tools, and look at the
// outcome with rows_of(), sql() and check(). A row carries the title's text beside its number, and
// it counts as current while both match the catalogue. RoundTrip reuses the same SetUp for two
// file formats.
struct LifeTest : LedgerTest {
  void SetUp() override {
    catalogue.titles = {{1, plain_title("ALIEN")}, {2, plain_title("BLADE RUNNER")}};
    catalogue.purchases = {{1, "010291030491 12.5   "}, {2, "010291030491 12.5   "}};
    write_catalogue();
    // Three tables get a row for each title, so an untouched title 1 reads as three lines of ALIEN
    // in rows_of(). Watching also changes the last-viewed date in REELCHR3.DAT from 030491 to
    // 120226.
    for (int n : {1, 2}) {
      const std::string number = std::to_string(n);
      ASSERT_EQ(run({"lend", number, "--to", "Ann", "--on", "2026-12-01"}).status, 0);
      ASSERT_EQ(run({"shelve", number, "Box " + number}).status, 0);
      ASSERT_EQ(run({"watched", number, "--on", "2026-12-02"}).status, 0);
    }
  }
  // Returns the stored titles of a slot from the three tables, one a line, or an empty string when
  // the slot has no rows. UNION ALL matters: a plain UNION would fold three equal titles into one
  // line and hide a missing row.
  std::string rows_of(int n) const {
    const std::string number = std::to_string(n);
    return sql("SELECT title FROM loans WHERE number = " + number +
               " UNION ALL SELECT title FROM places WHERE number = " + number +
               " UNION ALL SELECT title FROM viewings WHERE number = " + number);
  }
  // Joins both streams, so a test can look for a finding without knowing where it is printed. The
  // exit status is dropped. Without repair the catalogue is examined but not mended.
  std::string check(bool repair = false) const {
    std::ostringstream out, err;
    tools::check_catalogue(platform::system_files(), directory(), repair, out, err);
    return out.str() + err.str();
  }
};

TEST_F(LifeTest, Option8RemovesTheRowsOfTheDeletedTitleOnly) {
  // The keys choose option 8, enter title 1 and confirm with y.
  start("81{Enter}y");
  EXPECT_EQ(rows_of(1), "");
  EXPECT_EQ(rows_of(2), "BLADE RUNNER\nBLADE RUNNER\nBLADE RUNNER\n");
  // Answering N deletes nothing, in the files or the ledger.
  start("82{Enter}n");
  EXPECT_EQ(rows_of(2), "BLADE RUNNER\nBLADE RUNNER\nBLADE RUNNER\n");
}

TEST_F(LifeTest, Option1StartsTheFreeSlotClean) {
  // Rows a kill left in free slot 3, of a title of the very text option 1 is about to enter.
  sql("INSERT INTO loans(number, title, borrower, lent_on) VALUES(3, 'CASABLANCA', 'Old', "
      "'2000-01-01'); INSERT INTO places VALUES(3, 'CASABLANCA', 'Box 9')");
  // Option 1 takes the lowest free slot, here 3. The Enters without text go past what it asks
  // after the title, and 0 follows them.
  std::string keys = "1CASABLANCA{Enter}";
  for (int k = 0; k < 23; ++k) keys += "{Enter}";
  start(keys + "0");
  EXPECT_EQ(run({"find", "casablanca"}).out, "Title #    3   CASABLANCA\n");
  // The old rows have the same number and the same text as the new title, so comparing titles
  // could not tell them apart. They have to be removed when the slot is filled, or the new title
  // would appear on loan to Old.
  EXPECT_EQ(rows_of(3), "");
  EXPECT_EQ(rows_of(1), "ALIEN\nALIEN\nALIEN\n");
}

TEST_F(LifeTest, Option9RemovesEveryRowOnlyWhenConfirmed) {
  start("9n");
  EXPECT_EQ(rows_of(1), "ALIEN\nALIEN\nALIEN\n");
  // A capital Y confirms as well. The sum covers the three tables for both titles.
  start("9Y");
  EXPECT_EQ(sql("SELECT (SELECT count(*) FROM loans) + (SELECT count(*) FROM places) + "
                "(SELECT count(*) FROM viewings)"),
            "0\n");
}

TEST_F(LifeTest, Option7LetterAMakesTheRowsFollowTheNewTitle) {
  // Letter A is the title field of option 7. Its change has to reach the stored text in all three
  // tables, or the rows would turn stale although the title is still the same one.
  start("71{Enter}aALIENS{Enter}");
  EXPECT_EQ(rows_of(1), "ALIENS\nALIENS\nALIENS\n");
  EXPECT_EQ(run({"loans"}).out,
            "Title #    1   ALIENS  Ann, since 2026-12-01\n"
            "Title #    2   BLADE RUNNER  Ann, since 2026-12-01\n");
  // A row left with the old text would be reported here as belonging to another title.
  EXPECT_NE(check().find("the catalogue is sound"), std::string::npos) << check();
  // Another letter changes no row.
  start("71{Enter}bSomeone Else{Enter}");
  EXPECT_EQ(rows_of(1), "ALIENS\nALIENS\nALIENS\n");
}

TEST_F(LifeTest, F8AddsAViewingWithTheFullDateOfToday) {
  const std::string today = ledger::today();
  // stored_date gives the six digits of the catalogue, month first: 2026-12-25 becomes 122526. F8
  // takes this form, yet the ledger must end up with the full year. Digits that match today get
  // today's year, whereas 050522 further down is read as 1922.
  const std::string typed = ledger::stored_date(today);
  start("22{Enter}{F8}" + typed + "{Enter}");
  EXPECT_EQ(sql("SELECT date FROM viewings WHERE number = 2 ORDER BY rowid"),
            "2026-12-02\n" + today + "\n");
  // A date not today is read as export reads it; one left empty adds nothing.
  start("21{Enter}{F8}050522{Enter}");
  start("21{Enter}{F8}{Enter}{Enter}{Enter}");
  EXPECT_EQ(sql("SELECT date FROM viewings WHERE number = 1 ORDER BY rowid"),
            "2026-12-02\n1922-05-05\n");
}

TEST_F(LifeTest, RowsOfAFreeOrRetitledSlotAreStaleForReadersAndCheck) {
  // Title 1 goes behind the ledger's back, then another title takes its slot; title 2 is
  // renamed in the file alone.
  catalogue.titles[1] = plain_title("CASABLANCA");
  // The slot number still matches here but the text does not, which is enough to make the rows
  // stale.
  catalogue.titles[2].title = "BLADE RUNNER 2049";
  write_catalogue();
  // Readers skip stale rows without deleting them; the check further down still finds them.
  EXPECT_EQ(run({"loans"}).out, "");
  EXPECT_EQ(run({"find", "on-loan:yes, place:box"}).out, "");
  // The old viewing of 2026-12-02 belongs to ALIEN and is not shown. What remains is the date in
  // the purchase file, which write_catalogue() has put back to 030491.
  EXPECT_EQ(run({"history", "1"}).out,
            "Title #    1   CASABLANCA\nBought: 1991-01-02\nViewings, newest first:\n"
            "  1991-03-04  (the last-viewed date of the catalogue)\n");
  // The new title can be lent although the slot's old loan was never returned.
  EXPECT_EQ(run({"lend", "1", "--to", "Bob"}).status, 0);

  // Slot 1 is now free, so Bob's loan of CASABLANCA goes stale as well. The ledger then holds rows
  // of two former titles for slot 1, and the report names each by its stored text.
  catalogue.titles.erase(1);
  write_catalogue();
  const std::string report = check();
  // A row of a free slot and a row of a slot with another title are worded differently; the second
  // kind quotes both texts, so a rename can be told from a replacement.
  for (const char* line :
       {"REELCHRN.DB: a place of title 1 (\"ALIEN\"), but slot 1 is free\n",
        "REELCHRN.DB: a loan of title 1 (\"CASABLANCA\"), but slot 1 is free\n",
        "REELCHRN.DB: a loan of title 2 (\"BLADE RUNNER\"), but slot 2 holds \"BLADE RUNNER "
        "2049\"\n",
        "REELCHRN.DB: a viewing of title 2 (\"BLADE RUNNER\"), but slot 2 holds \"BLADE RUNNER "
        "2049\"\n",
        "6 findings, 6 of them can be mended with check --repair\n"})
    EXPECT_NE(report.find(line), std::string::npos) << line << "in\n" << report;

  // Taken before the repair, to compare with the size of the backup that the repair leaves beside
  // the ledger.
  const std::string before = read_bytes(ledger_path());
  EXPECT_NE(check(true).find("6 findings, 6 mended"), std::string::npos);
  EXPECT_EQ(read_bytes(ledger_path() + ".bak").size(), before.size());
  // Mending a stale row means deleting it, Bob's unreturned loan included. A second check then
  // finds nothing.
  EXPECT_EQ(sql("SELECT count(*) FROM loans"), "0\n");
  EXPECT_EQ(check(), "the catalogue is sound\n");
}

TEST_F(LifeTest, ACheckOfALedgerThatIsNotADatabaseReportsItAndMendsNothing) {
  // Truncation matters: SetUp has already filled this file with a real ledger, and leftover bytes
  // would spoil the comparison at the end.
  std::ofstream(ledger_path(), std::ios::binary | std::ios::trunc) << "not a database at all";
  // Even with repair asked for, a file that is not a database stays byte for byte as it was, since
  // there are no rows to judge.
  const std::string report = check(true);
  EXPECT_NE(report.find("REELCHRN.DB: the ledger REELCHRN.DB is not a database\n"),
            std::string::npos)
      << report;
  EXPECT_NE(report.find("none of them safe to mend"), std::string::npos) << report;
  EXPECT_EQ(read_bytes(ledger_path()), "not a database at all");
}

// Inherits the rows of LifeTest and adds the file format as a parameter, so the test below runs
// once for CSV and once for JSON.
struct RoundTrip : LifeTest, ::testing::WithParamInterface<tools::Format> {};

TEST_P(RoundTrip, ExportImportExportGivesTheSameFileWithTheLedger) {
  const tools::Format format = GetParam();
  // The first loan must be closed before a second can start. Title 1 then has a returned and an
  // open loan, which the two formats treat differently.
  ASSERT_EQ(run({"return", "1", "--on", "2026-12-03"}).status, 0);
  // The name brings a letter beyond ASCII, a comma and quotes, which both formats have to carry
  // there and back unharmed.
  ASSERT_EQ(
      run({"lend", "1", "--to", "Zoë, \"the cousin\"", "--on", "2026-12-04", "--due", "2027-01-04"})
          .status,
      0);
  ASSERT_EQ(
      run({"watched", "1", "--on", "2026-12-05", "--note", "second time, with popcorn"}).status, 0);
  std::ostringstream first, err;
  ASSERT_EQ(tools::export_catalogue(platform::system_files(), directory(), format, first, err), 0)
      << err.str();

  // The import goes into a fresh directory, so what the second export shows can only have come
  // from the file.
  testing_support::TempDir other;
  const std::string file = other.file(format == tools::Format::Json ? "a.json" : "a.csv");
  std::ofstream(file, std::ios::binary) << first.str();
  std::ostringstream out, second;
  ASSERT_EQ(tools::import_catalogue(platform::system_files(), other.path.string(), file, format,
                                    out, err),
            0)
      << err.str();
  ASSERT_EQ(
      tools::export_catalogue(platform::system_files(), other.path.string(), format, second, err),
      0);
  // Compared as whole text, so order, quoting and line ends must match and not just the values.
  EXPECT_EQ(second.str(), first.str());
  // Forty bytes are the 20-character purchase records of titles 1 and 2.
  EXPECT_EQ(read_bytes(other.file("REELCHR3.DAT")).substr(0, 40),
            read_bytes(dir.file("REELCHR3.DAT")).substr(0, 40));
  // The last-viewed date is the ledger's full one, and the file keeps its six digits.
  EXPECT_NE(first.str().find("2026-12-05"), std::string::npos);
  EXPECT_EQ(purchase(1), "010291120526 12.5   ");
  if (format == tools::Format::Json) {
    auto titles = nlohmann::json::parse(first.str());
    EXPECT_EQ(titles[0]["place"], "Box 1");
    EXPECT_EQ(titles[0]["last_viewed"], "2026-12-05");
    // JSON keeps both loans, newest first: entry 0 is the open one with a due date, entry 1 the
    // returned one.
    EXPECT_EQ(titles[0]["loans"].size(), 2u);
    EXPECT_EQ(titles[0]["loans"][0]["due_on"], "2027-01-04");
    EXPECT_EQ(titles[0]["loans"][1]["returned_on"], "2026-12-03");
    EXPECT_EQ(titles[0]["viewings"][0]["note"], "second time, with popcorn");
  } else {
    // CSV has columns for the open loan alone, so the returned one is not in the file. The
    // viewings share a single cell, newest first, one a line; the line feed inside makes the cell
    // need quotes, and quotes in the borrower's name are doubled.
    EXPECT_NE(first.str().find(",place,on_loan_to,lent_on,due_on,viewings\r\n"), std::string::npos);
    EXPECT_NE(first.str().find(",Box 1,\"Zoë, \"\"the cousin\"\"\",2026-12-04,2027-01-04,"
                               "\"2026-12-05 second time, with popcorn\n2026-12-02\"\r\n"),
              std::string::npos)
        << first.str();
  }
}

INSTANTIATE_TEST_SUITE_P(Formats, RoundTrip,
                         ::testing::Values(tools::Format::Csv, tools::Format::Json));

TEST_F(LifeTest, AJsonExportLaysOutTheLedgerAndShowsTextThatIsNotUtf8AsReplacements) {
  // Text another program left: a cut sequence and a stray byte, and escapes of JSON.
  sql("UPDATE places SET place = CAST(x'426f78e282ff41' AS TEXT) WHERE number = 1");
  // The note becomes a, a tab, "b" in quotes and one backslash. SQL text has no backslash escapes,
  // so the C++ escapes are the only ones to undo.
  sql("UPDATE viewings SET note = 'a' || char(9) || '\"b\"\\' WHERE number = 2");
  std::ostringstream out, err;
  ASSERT_EQ(
      tools::export_catalogue(platform::system_files(), directory(), tools::Format::Json, out, err),
      0)
      << err.str();
  auto titles = nlohmann::json::parse(out.str());
  // The stored bytes are Box, the cut sequence E2 82, the stray byte FF and the letter A: one
  // replacement for the cut sequence, one for the stray byte. The literal is split before the A
  // because A is a hex digit and would otherwise be read as part of the escape \xBD.
  EXPECT_EQ(titles[0]["place"],
            "Box\xEF\xBF\xBD\xEF\xBF\xBD"
            "A");
  EXPECT_EQ(titles[1]["viewings"][0]["note"], "a\t\"b\"\\");
  // This pins the text itself, not the parsed values: two spaces for each level, the order of the
  // members, null for a date that is not set, and the note's tab, quotes and backslash escaped
  // again. The closing bracket shows that title 2 ends the file.
  EXPECT_NE(out.str().find("    \"place\": \"Box 2\",\n"
                           "    \"loans\": [\n"
                           "      {\n"
                           "        \"borrower\": \"Ann\",\n"
                           "        \"lent_on\": \"2026-12-01\",\n"
                           "        \"due_on\": null,\n"
                           "        \"returned_on\": null\n"
                           "      }\n"
                           "    ],\n"
                           "    \"viewings\": [\n"
                           "      {\n"
                           "        \"date\": \"2026-12-02\",\n"
                           "        \"note\": \"a\\t\\\"b\\\"\\\\\"\n"
                           "      }\n"
                           "    ]\n"
                           "  }\n"
                           "]\n"),
            std::string::npos)
      << out.str();
}

TEST_F(LifeTest, ImportIntoASlotStartsItCleanAndRefusesBadLedgerValues) {
  // Slot 3 was a title of the same name once; its rows were never removed.
  sql("INSERT INTO loans(number, title, borrower, lent_on) VALUES(3, 'ALIEN', 'Old', "
      "'2000-01-01')");
  // Writes the text to in.csv, overwriting the one before, and returns the status with the error
  // text. The import runs on the fixture's own catalogue, so what one call leaves behind is there
  // for the next.
  auto import = [&](const std::string& text) {
    std::ofstream(dir.file("in.csv"), std::ios::binary) << text;
    std::ostringstream out, err;
    int status = tools::import_catalogue(platform::system_files(), directory(), dir.file("in.csv"),
                                         tools::Format::Csv, out, err);
    return std::pair{status, err.str()};
  };
  const std::string header = "number,title,place,on_loan_to,lent_on,due_on,viewings\n";
  const std::vector<std::pair<std::string, std::string>> refused = {
      {"3,ALIEN,,Bob,,,\n", "in.csv:2: on_loan_to: a loan needs both on_loan_to and lent_on"},
      {"3,ALIEN,,,2026-01-01,,\n", "a loan needs both"},
      {"3,ALIEN,,Bob,2026-01-02,2026-01-01,\n", "the due date 2026-01-01 is before"},
      {"3,ALIEN,,Bob,today,,\n", "\"today\" is not a date like 2026-12-25"},
      {"3,ALIEN," + std::string(61, 'p') + ",,,,\n", "place: the place is longer than 60"},
      {"3,ALIEN,,,,,\"2026-02-30\"\n", "viewings: \"2026-02-30\" is not a date"},
      {"3,ALIEN,,,,,\"2026-01-01 a\x01\"\n", "the note holds a control character"},
  };
  for (const auto& [row, message] : refused) {
    auto [status, err] = import(header + row);
    EXPECT_EQ(status, 1) << row;
    EXPECT_NE(err.find(message), std::string::npos) << err;
  }
  // After the refusals the old row of slot 3 is still there: an import must check its values
  // before it clears a slot, or a bad file would already have cost data.
  EXPECT_EQ(rows_of(3), "ALIEN\n");
  // The offset 2 * 167 is the first byte of the third title record, which no refused row may have
  // changed.
  EXPECT_EQ(read_bytes(dir.file("REELCHRN.DAT")).substr(2 * 167, 1), "\x07");

  // The imported title has the very text of the old row, so that row would count as its loan
  // unless the import clears the slot.
  auto [status, err] = import(header + "3,ALIEN,,,,,\n");
  EXPECT_EQ(status, 0) << err;
  EXPECT_EQ(rows_of(3), "") << "the slot starts clean";
  EXPECT_NE(run({"history", "3"}).out.find("Never viewed."), std::string::npos);
}

TEST_F(LifeTest, AJsonImportChecksItsLoansAndViewings) {
  // Wraps the given members in an object for title 3 on the second line of the file, which is why
  // an error is placed at in.json:2.
  auto import = [&](const std::string& members) {
    std::ofstream(dir.file("in.json"), std::ios::binary)
        << "[\n  {\"number\": 3, \"title\": \"CASABLANCA\", " << members << "}\n]\n";
    std::ostringstream out, err;
    int status = tools::import_catalogue(platform::system_files(), directory(), dir.file("in.json"),
                                         tools::Format::Json, out, err);
    return std::pair{status, err.str()};
  };
  // The cases cover wrong types, a member that is not known, a date that does not exist and two
  // loans that are both still open. The last is about open loans: the accepted import below also
  // has two, but Ann's is returned.
  const std::vector<std::pair<std::string, std::string>> refused = {
      {R"("loans": "Ann")", "in.json:2: loans: is not an array"},
      {R"("loans": [{"borrower": 5, "lent_on": "2026-01-01"}])", "loans: borrower is not text"},
      {R"("loans": [{"borrower": "Ann", "lent_on": "2026-01-01", "by": "x"}])",
       "loans: by is not a member of a loans entry"},
      {R"("loans": [{"borrower": "Ann", "lent_on": "2026-01-01"}, {"borrower": "Bob", )"
       R"("lent_on": "2026-02-01"}])",
       "loans: a title is on one loan at a time"},
      {R"("loans": [["Ann"]])", "loans: holds something that is not an object"},
      {R"("viewings": [{"date": "2026-02-30"}])", "viewings: \"2026-02-30\" is not a date"},
      {R"("viewings": [{"date": "2026-02-03", "note": [1, 2]}])", "viewings: note is not text"},
  };
  for (const auto& [members, message] : refused) {
    auto [status, err] = import(members);
    EXPECT_EQ(status, 1) << members;
    EXPECT_NE(err.find(message), std::string::npos) << members << ": " << err;
  }
  EXPECT_EQ(rows_of(3), "");
  auto [status, err] = import(R"("place": "Box 7", "loans": [{"borrower": "Ann", )"
                              R"("lent_on": "2026-01-01", "due_on": null, "returned_on": )"
                              R"("2026-01-05"}, {"borrower": "Bob", "lent_on": "2026-02-01"}], )"
                              R"("viewings": [{"date": "2026-03-04", "note": "late show"}])");
  ASSERT_EQ(status, 0) << err;
  // The rows come back in the reverse of the file's order, Bob before Ann. That suits a file
  // listing the newest loan first, as export writes it, because the older loan then gets the lower
  // rowid.
  EXPECT_EQ(sql("SELECT borrower, returned_on FROM loans WHERE number = 3 ORDER BY rowid"),
            "Bob|NULL\nAnn|2026-01-05\n");
  EXPECT_EQ(run({"history", "3"}).out,
            "Title #    3   CASABLANCA\nBought: not recorded\nViewings, newest first:\n"
            "  2026-03-04  late show\n");
}

TEST_F(LifeTest, AnExportOrImportWithALedgerThatCannotBeReadIsRefused) {
  // Replaces the ledger of SetUp with bytes that are not a database, while the catalogue files
  // stay good.
  std::ofstream(ledger_path(), std::ios::binary | std::ios::trunc) << std::string(1024, 'z');
  std::ostringstream out, err;
  // An export without the ledger's data would look complete and lose loans on the next import, so
  // it is refused outright.
  EXPECT_EQ(
      tools::export_catalogue(platform::system_files(), directory(), tools::Format::Csv, out, err),
      1);
  EXPECT_EQ(err.str(),
            "reelchronicle: the ledger REELCHRN.DB is not a database; nothing was exported\n");
  const std::string titles = read_bytes(dir.file("REELCHRN.DAT"));
  // This file has no ledger columns at all, and the import is still refused: filling a slot means
  // clearing its rows, which needs a ledger that can be read.
  std::ofstream(dir.file("in.csv"), std::ios::binary) << "title\nCASABLANCA\n";
  // A separate stream, so the message of the export above cannot satisfy the search below.
  std::ostringstream err2;
  EXPECT_EQ(tools::import_catalogue(platform::system_files(), directory(), dir.file("in.csv"),
                                    tools::Format::Csv, out, err2),
            1);
  EXPECT_NE(err2.str().find("is not a database; nothing was imported"), std::string::npos);
  // The titles must be unchanged byte for byte, so the ledger has to be tried before the catalogue
  // is written.
  EXPECT_EQ(read_bytes(dir.file("REELCHRN.DAT")), titles);
}

}  // namespace
