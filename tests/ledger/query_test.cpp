// The query language of find: a table of queries and the titles each returns, over a catalogue
// where each field tells its titles apart; the queries that do not parse; the sort orders.
#include <nlohmann/json.hpp>

#include "ledger/ledger_fixture.h"

namespace {

using ledger_testing::LedgerTest;
using testing_support::plain_title;
using testing_support::read_bytes;
using testing_support::TitleFields;

// All twelve parameters are strings, so an argument is matched to its field by position alone;
// keep the order when adding a row to SetUp. Medium, classification, chroma, rating, sound and
// noise reduction take the stored code, such as P3 for the rating shown as PG-13.
TitleFields title(const std::string& name, const std::string& artist, const std::string& year,
                  const std::string& medium, const std::string& classification,
                  const std::string& chroma, const std::string& rating, const std::string& sound,
                  const std::string& noise_reduction, const std::string& counter,
                  const std::string& minutes, const std::string& short_description) {
  TitleFields t;
  t.title = name;
  t.artist = artist;
  t.year = year;
  t.medium = medium;
  t.classification = classification;
  t.chroma = chroma;
  t.rating = rating;
  t.sound = sound;
  t.noise_reduction = noise_reduction;
  t.counter_index = counter;
  t.running_time = minutes;
  t.short_description = short_description;
  return t;
}

// SetUp runs before each test, so each one starts from its own files with the same loan, place and
// viewing already entered.
struct QueryTest : LedgerTest {
  void SetUp() override {
    catalogue.titles = {
        {1, title("ALIEN", "Ridley Scott", "79", "V", "S", "C", "R", "S", "N", "0100", "117",
                  "In space no one can hear you scream")},
        {2, title("BLADE RUNNER", "Ridley Scott", "82", "L", "S", "C", "R", "R", "Y", "0200", "117",
                  "")},
        {3, title("THE GOONIES", "Richard Donner", "85", "C", "K", "C", "PG", "H", "N", "0300",
                  "114", "")},
        {4, title("STAR WARS", "George Lucas", "77", "V", "S", "C", "PG", "S", "N", "0400", "121",
                  "")},
        {5, title("CASABLANCA", "Michael Curtiz", "42", "B", "D", "B", "NR", "M", "N", "0500",
                  "102", "")},
        {6, title("TOP GUN", "Tony Scott", "86", "V", "A", "C", "P3", "S", "Y", "0600", "110", "")},
    };
    // Title 2 alone has an extended description: form 2 points it at extended record 2, whose text
    // is set below. The word replicants occurs nowhere else, so a query for it succeeds only by
    // following that link.
    catalogue.titles[2].extended_form = 2;
    catalogue.titles[2].extended_record = 2;
    catalogue.descriptions = {{2, "Replicants on the run"}};
    catalogue.extended_records = 2;
    // Each record is twenty characters: bought and viewed as month, day and two-digit year, then
    // eight for the cost. Title 1 was bought on 1991-01-02 and viewed on 1991-03-04. Six zeros
    // mean no date, which leaves title 5 without a purchase date and titles 3 and 6 without a
    // viewing. Titles 2 and 4 get no purchase at all.
    catalogue.purchases = {{1, "010291030491 12.5   "},
                           {3, "050690000000 20     "},
                           {5, "000000122589 0      "},
                           {6, "120186000000 9.99   "}};
    write_catalogue();
    // The commands work on the files just written, so they must follow write_catalogue. Title 6
    // has zeros for its viewing in the purchase record, so viewed:2026 can match it only through
    // the date entered here. The comma in the place of title 4 is what makes the CSV test need
    // quotes.
    ASSERT_EQ(run({"lend", "4", "--to", "Ann", "--on", "2026-12-01"}).status, 0);
    ASSERT_EQ(run({"shelve", "4", "Box 3, slot 12"}).status, 0);
    ASSERT_EQ(run({"watched", "6", "--on", "2026-12-20"}).status, 0);
  }

  // The numbers of the titles `find` lists for the words of a query.
  std::vector<int> found(const std::vector<std::string>& words,
                         const std::string& sort = "") const {
    // With no words the line is just find, which lists the whole catalogue. A failed status is
    // reported with the error text, but the numbers are still read, so the caller's comparison
    // runs as well.
    std::vector<std::string> line{"find"};
    line.insert(line.end(), words.begin(), words.end());
    if (!sort.empty()) line.insert(line.end(), {"--sort", sort});
    auto result = run(line);
    EXPECT_EQ(result.status, 0) << result.err;
    return numbers(result.out);
  }
};

// The titles are compared as a whole vector, so their order counts: without a sort, find must list
// them by ascending number.
struct QueryCase {
  std::string query;
  std::vector<int> titles;
};

TEST_F(QueryTest, EachQueryFindsExactlyItsTitles) {
  // A value that is a code stops there: medium:v gives only the V titles, while medium:vhs goes by
  // name and adds title 3, stored as C. Likewise class:C finds nothing, although class:child finds
  // title 3. Negation turns round the whole result, so ^viewed:1900.. returns the titles with no
  // viewing date. A comma binds more loosely than a space: ridley year:1982, casablanca means both
  // of the first two, or the third.
  const std::vector<QueryCase> cases = {
      {"", {1, 2, 3, 4, 5, 6}},
      // Bare words: title, artist, short and extended description, any case.
      {"ridley", {1, 2}},
      {"RIDLEY scott", {1, 2}},
      {"scott", {1, 2, 6}},
      {"space", {1}},
      {"replicants", {2}},
      {"goon", {3}},
      {"title:star", {4}},
      {"title:\"star wars\"", {4}},
      {"\"blade runner\"", {2}},
      {"artist:lucas", {4}},
      {"title:ridley", {}},
      // Numbers, ranges at their edges.
      {"year:1979", {1}},
      {"year:79", {1}},
      {"year:1980..1989", {2, 3, 6}},
      {"year:1982..1985", {2, 3}},
      {"year:..1979", {1, 4, 5}},
      {"year:1986..", {6}},
      {"counter:200..300", {2, 3}},
      {"time:117", {1, 2}},
      {"time:..114", {3, 5, 6}},
      {"time:121..", {4}},
      // A cost of 0 is no cost, and a title without one never matches a range.
      {"cost:12.5", {1}},
      {"cost:20", {3}},
      {"cost:..10", {6}},
      {"cost:0..", {1, 3, 6}},
      {"cost:9.99..12.50", {1, 6}},
      // Codes exactly, other values as the start of the name shown.
      {"medium:V", {1, 4, 6}},
      {"medium:v", {1, 4, 6}},
      {"medium:vhs", {1, 3, 4, 6}},
      {"medium:vhs-c", {3}},
      {"medium:laser", {2}},
      {"medium:B", {5}},
      {"class:S", {1, 2, 4}},
      {"class:sci", {1, 2, 4}},
      {"class:child", {3}},
      {"class:C", {}},
      {"chroma:B", {5}},
      {"chroma:color", {1, 2, 3, 4, 6}},
      {"rating:PG", {3, 4}},
      {"rating:pg-13", {6}},
      {"rating:pg-", {6}},
      {"rating:nr", {5}},
      {"sound:surround", {2}},
      {"sound:S", {1, 4, 6}},
      {"sound:hi-fi", {1, 3, 4, 6}},
      {"nr:Y", {2, 6}},
      {"nr:on", {2, 6}},
      {"nr:off", {1, 3, 4, 5}},
      // Dates: a day, a month, a year, ranges; the ledger's full date where it has one.
      {"bought:1991", {1}},
      {"bought:1990-05", {3}},
      {"bought:1990-05-06", {3}},
      {"bought:..1990-12-31", {3, 6}},
      {"bought:1986-12-01..1986-12-01", {6}},
      {"viewed:..2025-12-31", {1, 5}},
      {"viewed:1989-12-25", {5}},
      {"viewed:2026", {6}},
      {"viewed:2000..", {6}},
      {"^viewed:1900..", {2, 3, 4}},
      // The ledger.
      {"place:box", {4}},
      {"place:\"slot 12\"", {4}},
      {"borrower:ann", {4}},
      {"borrower:bob", {}},
      {"on-loan:yes", {4}},
      {"on-loan:no", {1, 2, 3, 5, 6}},
      // Negation, AND, OR.
      {"^medium:V", {2, 3, 5}},
      {"^ridley ^scott", {3, 4, 5}},
      {"ridley, lucas", {1, 2, 4}},
      {"ridley year:1982, casablanca", {2, 5}},
      {"medium:laser,medium:beta class:drama", {2, 5}},
      {"ridley,lucas", {1, 2, 4}},
  };
  // The empty query adds no word at all, so it tests find without arguments and not find with an
  // empty one.
  for (const QueryCase& c : cases) {
    std::vector<std::string> words;
    if (!c.query.empty()) words.push_back(c.query);
    EXPECT_EQ(found(words), c.titles) << c.query;
  }
  // The words of the command line are one query.
  EXPECT_EQ(found({"ridley", "year:1982,", "casablanca"}), (std::vector<int>{2, 5}));
}

TEST_F(QueryTest, AQueryThatDoesNotParseIsStatus2NamingTheTerm) {
  // Each message is looked for as a part of the error text. The row with two range signs gives
  // only the end of its message, so it does not fix which piece gets named.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"alien foo:bar", "foo:bar: unknown field foo"},
      {"year:19x0", "year:19x0: 19x0 is not a number"},
      {"year:1990..1980", "year:1990..1980: the range runs backwards"},
      {"year:..", "year:..: a range needs an end"},
      {"year:1980..1990..2000", "is not a number"},
      {"viewed:2026-13-01", "viewed:2026-13-01: 2026-13-01 is not a date"},
      {"bought:..yesterday", "yesterday is not a date"},
      {"cost:1.234", "cost:1.234: 1.234 is not a number"},
      {"on-loan:maybe", "on-loan:maybe: on-loan is yes or no"},
      {"title:", "title:: no value after title:"},
      {"^", "^: there is nothing to match"},
      {", alien", "there is no term before the comma"},
      {"alien ,", "there is no term after the comma"},
      {"alien,,blade", "there is no term before the comma"},
      {"title:\"star", "title:\"star: the quote is not closed"},
  };
  for (const auto& [query, message] : cases) {
    auto result = run({"find", query});
    EXPECT_EQ(result.status, 2) << query;
    EXPECT_NE(result.err.find("in the query, "), std::string::npos) << result.err;
    EXPECT_NE(result.err.find(message), std::string::npos) << query << ": " << result.err;
    // Nothing may reach standard output on a bad query, so a reader of the list never takes part
    // of one for a result.
    EXPECT_EQ(result.out, "") << query;
  }
  // pick takes the same query language, so an unknown field must give it the same status.
  auto pick = run({"pick", "foo:bar"});
  EXPECT_EQ(pick.status, 2);
  auto sort = run({"find", "--sort", "colour"});
  EXPECT_EQ(sort.status, 2);
  EXPECT_NE(sort.err.find("colour: unknown field to sort by"), std::string::npos) << sort.err;
}

// The medium sorts by the name shown, not the code: by code, title 3 (C) would come second, but as
// VHS-C it comes last. Titles without a value keep ascending number order at the end in both
// directions, as 2, 4, 5 do for cost and cost-. Equal values do too: both Ridley Scott titles run
// 117 minutes and stay 1, 2 under time-. A leading THE counts, which puts title 3 after STAR WARS.
TEST_F(QueryTest, SortTakesAnyFieldWithTitlesWithoutAValueLast) {
  EXPECT_EQ(found({}, "year"), (std::vector<int>{5, 4, 1, 2, 3, 6}));
  EXPECT_EQ(found({}, "year-"), (std::vector<int>{6, 3, 2, 1, 4, 5}));
  EXPECT_EQ(found({}, "title+"), (std::vector<int>{1, 2, 5, 4, 3, 6}));
  EXPECT_EQ(found({}, "cost"), (std::vector<int>{6, 1, 3, 2, 4, 5}));
  EXPECT_EQ(found({}, "cost-"), (std::vector<int>{3, 1, 6, 2, 4, 5}));
  EXPECT_EQ(found({}, "viewed-"), (std::vector<int>{6, 1, 5, 2, 3, 4}));
  EXPECT_EQ(found({}, "medium"), (std::vector<int>{5, 2, 1, 4, 6, 3}));
  EXPECT_EQ(found({"ridley"}, "time-"), (std::vector<int>{1, 2}));
}

TEST_F(QueryTest, FindWritesTextLikeOption4CsvAndJson) {
  auto text = run({"find", "ridley"});
  EXPECT_EQ(text.out, "Title #    1   ALIEN\nTitle #    2   BLADE RUNNER\n");
  // Title 4 has no purchase record, so its two date columns are empty but keep their commas.
  auto csv = run({"find", "on-loan:yes", "--format", "csv"});
  EXPECT_EQ(csv.out,
            "number,title,artist,medium,class,rating,bought,viewed,place,on_loan_to\r\n"
            "4,STAR WARS,George Lucas,VHS Tape,Sci-Fi/Horror,PG,,,\"Box 3, slot 12\",Ann\r\n");
  auto json = nlohmann::json::parse(run({"find", "top", "--format", "json"}).out);
  // A fatal check, because the lines below index the first element.
  ASSERT_EQ(json.size(), 1u);
  EXPECT_EQ(json[0]["number"], 6);
  EXPECT_EQ(json[0]["rating"], "PG-13");
  EXPECT_EQ(json[0]["viewed"], "2026-12-20");
  EXPECT_EQ(json[0]["bought"], "1986-12-01");
}

}  // namespace

namespace {

// The cost of a range, of stats and of the pages is the screen's: rounded in decimal.
TEST(CentsOf, RoundsAStoredCostAsTheScreenDoes) {
  // The first two costs lie just below the half cent as binary doubles, so scaling and rounding
  // them would give 100 and 28; rounding the decimal digits gives 101 and 29. A negative or blank
  // cost counts as 0.
  const std::pair<const char*, long long> cases[] = {
      {" 1.005  ", 101}, {" .285   ", 29}, {" 12.5   ", 1250}, {"-3      ", 0}, {"        ", 0}};
  for (const auto& [cost, cents] : cases) {
    store::PurchaseRecord purchase;
    purchase.set_cost(cost);
    EXPECT_EQ(ledger::cents_of(purchase), cents) << cost;
  }
}

}  // namespace
