// `/title/N`: one title with every field, its description, its purchase and the ledger's
// rows, and the forms of the changes when they are allowed.
#include "catalogue/catalogue.h"
#include "ledger/commands.h"
#include "platform/cp437.h"
#include "web/internal.h"

namespace web {
namespace {

// Builds the page of one title. title_page finds the title in the snapshot, writes its fields as a
// list, then the extended description if it has one, the loan and the viewings, and last the forms
// if the caller passes any. The path and input names of the forms are the ones the server's POST
// route reads, so the two must change together. field adds its value unchanged, so any escaping
// has to be done before the call.
void field(std::string& html, std::string_view label, const std::string& value) {
  html += "<dt>";
  html += label;
  html += "</dt><dd>";
  html += value;
  html += "</dd>\n";
}

// Ten rows of 20 in two columns of five, or four lines of 50, as the second page shows them.
std::string description_html(const store::TitleRecord& title, const std::string& text) {
  std::string html;
  // Both forms cut the text at fixed places up to 200, and substr throws when it starts past the
  // end; title_page therefore pads the text first.
  if (title.extended_form() == 1) {
    html += "<table class=\"description\"><tbody>\n";
    // The text runs down the left column and then down the right: row 0 shows characters 0 to 19
    // and 100 to 119, row 4 shows 80 to 99 and 180 to 199.
    for (int k = 0; k < 5; ++k)
      html += "<tr><td><pre>" + shown(text.substr(20 * k, 20)) + "</pre></td><td><pre>" +
              shown(text.substr(100 + 20 * k, 20)) + "</pre></td></tr>\n";
    html += "</tbody></table>\n";
  } else {
    html += "<p>";
    // The lines start at characters 0, 50, 100 and 150.
    for (int k = 0; k < 4; ++k) {
      if (k > 0) html += "<br>";
      html += shown(text.substr(50 * k, 50));
    }
    html += "</p>\n";
  }
  return html;
}

// Goes into every form, because the server refuses a post whose token differs from its own.
std::string token_field(const Forms& forms) {
  return "<input type=\"hidden\" name=\"token\" value=\"" + escaped(forms.token) + "\">";
}

// A title that is out can only be returned and one that is here only lent, so one of these two
// forms is shown; the form for a viewing is there in both cases.
std::string forms_html(int number, bool on_loan, const Forms& forms) {
  const std::string action = "/title/" + std::to_string(number) + "/";
  std::string html;
  if (on_loan) {
    html += "<form method=\"post\" action=\"" + action + "return\"><fieldset><legend>Return" +
            "</legend>" + token_field(forms) +
            "<label>On <input type=\"date\" name=\"on\"></label> <button>Returned</button>"
            "</fieldset></form>\n";
  } else {
    // The browser insists on the borrower only; a date left blank is sent as an empty value.
    html += "<form method=\"post\" action=\"" + action + "lend\"><fieldset><legend>Lend" +
            "</legend>" + token_field(forms) +
            "<label>To <input name=\"to\" required maxlength=\"200\"></label> "
            "<label>Due <input type=\"date\" name=\"due\"></label> "
            "<label>On <input type=\"date\" name=\"on\"></label> <button>Lend</button>"
            "</fieldset></form>\n";
  }
  html += "<form method=\"post\" action=\"" + action + "watched\"><fieldset><legend>Watched" +
          "</legend>" + token_field(forms) +
          "<label>On <input type=\"date\" name=\"on\"></label> "
          "<label>Note <input name=\"note\" maxlength=\"200\"></label> <button>Watched</button>"
          "</fieldset></form>\n";
  return html;
}

std::string ledger_html(const ledger::TitleFacts& facts, const std::string& today) {
  std::string html = "<h2>On loan</h2>\n";
  if (const auto& loan = facts.ledger.loan) {
    // Judged by the date passed in, which is the snapshot's, so this page and the list of loans
    // agree.
    const bool overdue = ledger::overdue(*loan, today);
    html += "<p" + std::string(overdue ? " class=\"overdue\"" : "") + ">To " +
            escaped(loan->borrower) + " since " + escaped(loan->lent_on);
    // A loan may have no due date, and then the words are left out.
    if (!loan->due_on.empty()) html += ", due " + escaped(loan->due_on);
    html += overdue ? " (overdue)</p>\n" : "</p>\n";
  } else {
    html += "<p>No, it is here.</p>\n";
  }
  html += "<h2>Viewings</h2>\n";
  if (facts.ledger.viewings.empty()) {
    html += "<p>None recorded.</p>\n";
  } else {
    html += "<table><thead><tr><th>Date</th><th>Note</th></tr></thead><tbody>\n";
    for (const ledger::Viewing& viewing : facts.ledger.viewings)
      html +=
          "<tr><td>" + escaped(viewing.date) + "</td><td>" + escaped(viewing.note) + "</td></tr>\n";
    html += "</tbody></table>\n";
  }
  return html;
}

}  // namespace

// Gives 0 for text that is no usable title number, so callers need no separate error. "0042" gives
// 42; "12345" is too long and gives 0.
int title_number(std::string_view text) {
  // At most four digits reach stoi, so the number cannot overflow.
  if (text.size() > 4 || !platform::all_digits(text)) return 0;
  const int n = std::stoi(std::string(text));
  // The upper bound is exclusive: LastTitleRecord itself is not accepted as a title.
  return n >= 1 && n < store::LastTitleRecord ? n : 0;
}

// A null forms makes the page read-only. The note is shown on top when it is not empty; the server
// passes the outcome of a change this way.
Page title_page(const Snapshot& snapshot, std::string_view number_text, const Forms* forms,
                std::string_view note) {
  // An unreadable number arrives as 0 and is looked up like any other, so it ends in the same 404
  // as a number not in use.
  const ledger::TitleFacts* facts = snapshot.title(title_number(number_text));
  if (!facts)
    return error_page(404, "No such title", "There is no title with that number in the catalogue.");
  const store::TitleRecord& title = facts->title;
  const std::string counter = title.counter_index();

  std::string html;
  if (!note.empty()) html += "<p class=\"note\">" + escaped(note) + "</p>\n";
  html += "<dl>\n";
  field(html, "Title #", std::to_string(facts->number));
  field(html, "Artist", shown(title.artist()));
  field(html, "Year", escaped(year_shown(title)));
  field(html, "Medium", escaped(medium_shown(title)));
  field(html, "Program type", escaped(classification_shown(title)));
  field(html, "Rating", escaped(rating_shown(title)));
  field(html, "Chroma", shown(catalogue::chroma_name(title.chroma())));
  field(html, "Running time",
        std::to_string(store::running_minutes(title.running_time())) + " min.");
  // A counter of four blanks is shown as 0000.
  field(html, "Counter Index", shown(counter == "    " ? "0000" : counter));
  field(html, "Sound", shown(catalogue::sound_name(title.sound())));
  field(html, "Noise Reduction / Expansion",
        shown(catalogue::noise_reduction_name(title.noise_reduction())));
  field(html, "Description", shown(title.short_description()));
  field(html, "Purchased", escaped(facts->bought()));
  field(html, "Last viewed", escaped(facts->viewed()));
  field(html, "Cost", escaped(cost_shown(facts->purchase)));
  // Without a place the label stays, with an empty value.
  field(html, "Place", facts->ledger.place ? escaped(facts->ledger.place->place) : "");
  html += "</dl>\n";
  if (title.has_extended_description()) {
    std::string text = facts->description;
    // Works on a copy, as the snapshot is const. A text of 130 characters gets 70 blanks and a
    // longer one is cut at 200, so each piece description_html takes is there.
    text.resize(200, ' ');
    html += "<h2>Extended description</h2>\n" + description_html(title, text);
  }
  html += ledger_html(*facts, snapshot.today);
  // The loan comes from the same snapshot as the rest of the page. After a change the server reads
  // again, so a title just lent comes back with the Return form.
  if (forms) html += forms_html(facts->number, facts->ledger.loan.has_value(), *forms);
  // An empty title would leave the page without a heading, so it gets the same words as in the
  // lists.
  const std::string heading = shown(title.title());
  return {200, document(heading.empty() ? "(no title)" : heading, html)};
}

}  // namespace web
