// `/loans`: the titles out, overdue first; `/stats`: the counts of the catalogue as bars.
#include <algorithm>
#include <cstdio>

#include "ledger/commands.h"
#include "web/internal.h"

namespace web {
namespace {

// Builds the page of loans and the page of statistics from one snapshot, both reckoned from its
// date. loans_page gathers the titles that are out, decides which are overdue, sorts them and
// writes a table. stats_page takes its counts from ledger::statistics, writes the single figures
// through summary and turns each group of counts into Bars, which bar_chart draws as SVG. Only the
// viewings per month are counted here, straight from the titles.
struct Out {
  // Points into the snapshot's titles, so it must not outlive the snapshot. Only titles with a
  // loan are put in, and the sort and the table rely on that when they dereference it.
  const ledger::TitleFacts* facts;
  bool overdue;
};

// An empty title would leave a link with nothing to click on, so fixed words take its place.
std::string title_link(const ledger::TitleFacts& facts) {
  std::string title = shown(facts.title.title());
  return "<a href=\"/title/" + std::to_string(facts.number) + "\">" +
         (title.empty() ? "(no title)" : title) + "</a>";
}

// For the months the label is also the key by which viewings are matched to their bar.
struct Bar {
  std::string label;  // plain text
  int count = 0;
};

// Horizontal bars scaled to the largest count, with the label before each and the count
// after; the picture scales with the page.
std::string bar_chart(std::string_view heading, const std::vector<Bar>& bars) {
  constexpr int RowHeight = 22, LabelWidth = 130, BarWidth = 210, Width = 380;
  // Starting at 1 keeps the division below from dividing by zero when there are no bars or all
  // counts are 0.
  int largest = 1;
  for (const Bar& bar : bars) largest = std::max(largest, bar.count);
  // Room for one row at least, so the picture never has a height of 0; seven bars make 154.
  const int height = RowHeight * static_cast<int>(std::max<std::size_t>(bars.size(), 1));
  std::string svg = "<h2>" + std::string(heading) + "</h2>\n";
  svg += "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 " + std::to_string(Width) + " " +
         std::to_string(height) + "\" role=\"img\" aria-label=\"" + std::string(heading) +
         "\" font-family=\"sans-serif\" font-size=\"13\">\n";
  for (std::size_t i = 0; i < bars.size(); ++i) {
    const int y = static_cast<int>(i) * RowHeight;
    // Multiplied before dividing, as whole numbers would otherwise lose the fraction: 10 of a
    // largest 40 gives 2100 / 40 = 52, while 10 / 40 would already be 0.
    const int width = bars[i].count * BarWidth / largest;
    svg += "<text x=\"" + std::to_string(LabelWidth - 6) + "\" y=\"" + std::to_string(y + 15) +
           "\" text-anchor=\"end\">" + escaped(bars[i].label) + "</text>";
    svg += "<rect x=\"" + std::to_string(LabelWidth) + "\" y=\"" + std::to_string(y + 3) +
           "\" width=\"" + std::to_string(width) + "\" height=\"16\" fill=\"#15803d\"/>";
    // The longest bar ends at 130 + 210 = 340, so its count starts at 344 and has 36 units left
    // before the edge.
    svg += "<text x=\"" + std::to_string(LabelWidth + width + 4) + "\" y=\"" +
           std::to_string(y + 15) + "\">" + std::to_string(bars[i].count) + "</text>\n";
  }
  svg += "</svg>\n";
  return svg;
}

// The counts of stats as bars, labels in the order of their text.
std::vector<Bar> bars_of(std::vector<std::pair<std::string, int>> counts) {
  // Sorts its own copy, so the statistics keep their order. As text, "10" comes before "9".
  std::sort(counts.begin(), counts.end());
  std::vector<Bar> bars;
  for (const auto& [label, count] : counts) bars.push_back({label, count});
  return bars;
}

// The viewings of each of the 24 months up to the current one.
std::vector<Bar> viewings_by_month(const Snapshot& snapshot) {
  // Relies on a date like 2024-03-15, which gives 2024 and 3.
  int year = std::stoi(snapshot.today.substr(0, 4)), month = std::stoi(snapshot.today.substr(5, 2));
  std::vector<Bar> bars(24);
  // Filled from the back, so the current month is the lowest bar. From 2024-03, bar 23 is 2024-03,
  // bar 20 is 2023-12 and bar 0 is 2022-04.
  for (int i = 23; i >= 0; --i) {
    // Seven characters such as "2024-03" and the closing zero.
    char label[8];
    std::snprintf(label, sizeof label, "%04d-%02d", year, month);
    bars[static_cast<std::size_t>(i)].label = label;
    if (--month == 0) {
      month = 12;
      --year;
    }
  }
  // The first seven characters of a date are its year and month. The labels all differ, so a
  // viewing counts once at most, and one outside the 24 months not at all.
  for (const ledger::TitleFacts& facts : snapshot.titles)
    for (const ledger::Viewing& viewing : facts.ledger.viewings)
      for (Bar& bar : bars)
        if (viewing.date.compare(0, 7, bar.label) == 0) ++bar.count;
  return bars;
}

// The figures of `stats` beside its bars: cost, loans, and what is watched and what is not.
std::string summary(const Snapshot& snapshot, const ledger::Statistics& s) {
  std::string html = "<dl>\n<dt>Titles</dt><dd>" + std::to_string(snapshot.titles.size()) +
                     "</dd>\n<dt>Cost</dt><dd>" + store::money_shown(s.cost_cents) + " in all";
  // The average is over the titles that have a cost, not over the whole catalogue; with none there
  // is nothing to divide by.
  if (s.with_cost > 0)
    html += ", " + store::money_shown(s.cost_cents / s.with_cost) + " on average over " +
            std::to_string(s.with_cost) + (s.with_cost == 1 ? " title" : " titles") +
            " with a cost";
  html += "</dd>\n<dt>On loan</dt><dd>" + std::to_string(s.on_loan) + ", overdue " +
          std::to_string(s.overdue) + "</dd>\n<dt>Never watched</dt><dd>" +
          std::to_string(s.never.size()) + "</dd>\n<dt>Not watched for a year</dt><dd>" +
          std::to_string(s.not_for_a_year.size()) + "</dd>\n<dt>Most watched</dt><dd>";
  for (std::size_t i = 0; i < s.watched.size() && i < 5; ++i)
    html += (i > 0 ? "<br>" : "") + title_link(*s.watched[i]) + " (" +
            std::to_string(s.watched[i]->ledger.viewings.size()) + ")";
  if (s.watched.empty()) html += "no viewing recorded";
  html += "</dd>\n</dl>\n";
  return html;
}

}  // namespace

Page loans_page(const Snapshot& snapshot) {
  std::vector<Out> out;
  for (const ledger::TitleFacts& facts : snapshot.titles) {
    if (!facts.ledger.loan) continue;
    // Decided once, against the snapshot's date, so that the order and the marking of a row agree.
    out.push_back({&facts, ledger::overdue(*facts.ledger.loan, snapshot.today)});
  }
  // Due dates are compared as text, which is the order of time for year-month-day. A loan with an
  // empty due date comes first in its group; equal ones keep the snapshot's order.
  std::stable_sort(out.begin(), out.end(), [](const Out& a, const Out& b) {
    if (a.overdue != b.overdue) return a.overdue;
    return a.facts->ledger.loan->due_on < b.facts->ledger.loan->due_on;
  });
  std::string html;
  if (out.empty()) {
    html += "<p>Every title is here.</p>\n";
  } else {
    html +=
        "<table class=\"cards\"><thead><tr><th>Title #</th><th>Title</th><th>To</th>"
        "<th>Since</th><th>Due</th></tr></thead><tbody>\n";
    for (const Out& title : out) {
      const ledger::Loan& loan = *title.facts->ledger.loan;
      html += std::string(title.overdue ? "<tr class=\"overdue\">" : "<tr>") +
              "<td data-label=\"Title #\">" + std::to_string(title.facts->number) +
              "</td><td data-label=\"Title\">" + title_link(*title.facts) +
              "</td><td data-label=\"To\">" + escaped(loan.borrower) +
              "</td><td data-label=\"Since\">" + escaped(loan.lent_on) +
              "</td><td data-label=\"Due\">" + escaped(loan.due_on) +
              (title.overdue ? " (overdue)" : "") + "</td></tr>\n";
    }
    html += "</tbody></table>\n";
  }
  return {200, document("On loan", html)};
}

Page stats_page(const Snapshot& snapshot) {
  const ledger::Statistics s = ledger::statistics(snapshot.titles, snapshot.today);
  std::string html = summary(snapshot, s);
  html += bar_chart("By medium", bars_of(s.media));
  html += bar_chart("By program type", bars_of(s.classes));
  html += bar_chart("By decade", bars_of(s.decades));
  html += bar_chart("By rating", bars_of(s.ratings));
  // Already in order of time, so these bars do not go through bars_of.
  html += bar_chart("Viewings per month", viewings_by_month(snapshot));
  return {200, document("Statistics", html)};
}

}  // namespace web
