// `/`: every title in use as one table, sorted by any column, with the search box.
#include <algorithm>
#include <array>
#include <cstdlib>
#include <optional>

#include "ledger/query.h"
#include "platform/cp437.h"
#include "web/internal.h"

namespace web {
namespace {

// Turns the titles of a snapshot into one HTML table, filtered by a query and sorted by one
// column. The positions in Columns are shared by the cells of a Row, the headings and the sort, so
// an index means the same column in all of them. list_page finds the column asked for, keeps the
// titles that the query matches, lets row_of turn them into plain text, sorts these rows and has
// table write them out. Cells stay unescaped until table puts them into the HTML.
struct Column {
  std::string_view key, label;
  bool numeric;
};

// The order is relied on by index: row_of fills cells 6 and 7, and table takes the link's number
// from cell 0 and its text from cell 1. A key is the value of `sort` in the address; labels go
// into the page unescaped.
constexpr std::array<Column, 8> Columns{{
    {"number", "Title #", true},
    {"title", "Title", false},
    {"artist", "Artist", false},
    {"year", "Year", true},
    {"medium", "Medium", false},
    {"rating", "Rating", false},
    {"place", "Place", false},
    {"loan", "On loan to", false},
}};

// One row of the table: the cells as plain text, in the order of Columns.
struct Row {
  // Kept as a number beside its text in cells[0], for the tie-break of sort_rows.
  int number = 0;
  std::array<std::string, Columns.size()> cells;
};

Row row_of(const ledger::TitleFacts& facts) {
  const store::TitleRecord& title = facts.title;
  Row row;
  row.number = facts.number;
  row.cells = {std::to_string(facts.number),
               plain(title.title()),
               plain(title.artist()),
               year_shown(title),
               medium_shown(title),
               rating_shown(title),
               "",
               ""};
  // A title without a place or a loan keeps the empty cell, which sort_rows puts last.
  if (facts.ledger.place) row.cells[6] = facts.ledger.place->place;
  if (facts.ledger.loan) row.cells[7] = facts.ledger.loan->borrower;
  return row;
}

// Sorted by the column's text without regard to case, numbers by value; empty cells last
// either way, and the title number settles ties.
void sort_rows(std::vector<Row>& rows, std::size_t column, bool descending) {
  // Made once for each row, so that the lower-casing is not repeated at every comparison.
  struct Key {
    bool empty;
    long number;       // of a numeric column: the digits at the start of the text
    std::string text;  // of any other, in lower case
    std::size_t row;
  };
  const bool numeric = Columns[column].numeric;
  std::vector<Key> keys;
  keys.reserve(rows.size());
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const std::string& cell = rows[i].cells[column];
    // A numeric cell that does not start with digits counts as 0; "1960" and "1960 x" would both
    // count as 1960.
    keys.push_back({cell.empty(), numeric ? std::strtol(cell.c_str(), nullptr, 10) : 0,
                    numeric ? "" : platform::lower_case(cell), i});
  }
  auto before = [&](const Key& a, const Key& b) {
    // Tested before the direction is looked at, which is why empty cells stay last when
    // descending.
    if (a.empty != b.empty) return b.empty;
    // Gives -1, 0 or 1 for numbers; a subtraction of the two could overflow.
    int order = numeric ? (a.number > b.number) - (a.number < b.number) : a.text.compare(b.text);
    if (order != 0) return descending ? order > 0 : order < 0;
    // Ties go up by title number even in a descending sort.
    return rows[a.row].number < rows[b.row].number;
  };
  // The comparison still reads the numbers in rows, so no row may be moved before the sort is
  // done.
  std::sort(keys.begin(), keys.end(), before);
  std::vector<Row> sorted;
  sorted.reserve(rows.size());
  for (const Key& key : keys) sorted.push_back(std::move(rows[key.row]));
  rows = std::move(sorted);
}

// The heading of the sorted column links to the opposite order, any other to its ascending one.
// Sorted by year ascending, Year links to `?sort=year&order=desc`; once descending, the link has
// no order and leads back to ascending.
std::string heading_link(const ListRequest& request, std::size_t column, std::size_t sorted) {
  const Column& shown_column = Columns[column];
  const bool again = column == sorted;
  std::string link = "?sort=" + std::string(shown_column.key);
  if (again && !request.descending) link += "&amp;order=desc";
  if (!request.query.empty()) link += "&amp;q=" + url_encoded(request.query);
  // The arrow tells the order shown now, not the one the link leads to.
  std::string mark = again ? (request.descending ? " &#9660;" : " &#9650;") : "";
  return "<a href=\"" + link + "\">" + std::string(shown_column.label) + mark + "</a>";
}

std::string table(const std::vector<Row>& rows, const ListRequest& request, std::size_t sorted) {
  std::string html;
  // Only an estimate to save reallocations: 100 rows reserve 27,000 bytes, and longer text still
  // fits.
  html.reserve(rows.size() * 260 + 1000);
  html += "<table class=\"cards\"><thead><tr>";
  for (std::size_t column = 0; column < Columns.size(); ++column) {
    html += Columns[column].numeric ? "<th class=\"n\">" : "<th>";
    html += heading_link(request, column, sorted);
    html += "</th>";
  }
  html += "</tr></thead>\n<tbody>\n";
  for (const Row& row : rows) {
    html += "<tr>";
    for (std::size_t column = 0; column < Columns.size(); ++column) {
      html += Columns[column].numeric ? "<td class=\"n\" data-label=\"" : "<td data-label=\"";
      html += Columns[column].label;
      html += "\">";
      // The title cell is the link to the title's own page; without a title it needs some words to
      // click on.
      if (column == 1) {
        html += "<a href=\"/title/" + row.cells[0] + "\">";
        html += row.cells[1].empty() ? "(no title)" : escaped(row.cells[1]);
        html += "</a>";
      } else {
        html += escaped(row.cells[column]);
      }
      html += "</td>";
    }
    html += "</tr>\n";
  }
  html += "</tbody></table>\n";
  return html;
}

}  // namespace

Page list_page(const Snapshot& snapshot, const ListRequest& request) {
  // A missing or unknown sort key leaves this at the title number.
  std::size_t sorted = 0;
  for (std::size_t column = 0; column < Columns.size(); ++column)
    if (Columns[column].key == request.sort) sorted = column;
  std::string body;
  body +=
      "<form class=\"search\" method=\"get\" action=\"/\"><input type=\"search\" name=\"q\" "
      "aria-label=\"Find\" placeholder=\"artist:kubrick year:1960..1979\" value=\"";
  body += escaped(request.query);
  // Keeps the column over a new search; the order is not sent along, so the result starts
  // ascending.
  body += "\"><input type=\"hidden\" name=\"sort\" value=\"";
  body += Columns[sorted].key;
  body += "\"><button>Find</button></form>\n";

  std::optional<ledger::Query> query;
  // The search box is already in the body, so a query that does not parse comes back with its text
  // still there to correct.
  try {
    query = ledger::Query::parse({request.query});
  } catch (const ledger::QueryError& failure) {
    body += "<p class=\"message\">" + escaped(failure.message()) + "</p>\n";
    return {400, document("The catalogue", body)};
  }
  std::vector<Row> rows;
  rows.reserve(snapshot.titles.size());
  for (const ledger::TitleFacts& facts : snapshot.titles)
    if (query->matches(facts)) rows.push_back(row_of(facts));
  sort_rows(rows, sorted, request.descending);

  const std::size_t total = snapshot.titles.size();
  body += "<p>";
  // With a query it reads "3 of 120 titles", without one "120 titles"; the plural follows the
  // total.
  if (!request.query.empty()) body += std::to_string(rows.size()) + " of ";
  body += std::to_string(total) + (total == 1 ? " title" : " titles") + "</p>\n";
  body += table(rows, request, sorted);
  return {200, document("The catalogue", body)};
}

}  // namespace web
