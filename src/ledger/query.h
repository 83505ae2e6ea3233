#pragma once
// The query language of `find` and `pick`, and the sort orders of `--sort`.
//
// Bare words match the title, the artist and both descriptions, case-insensitively;
// `field:value` limits a term to one field; `a..b`, `a..` and `..b` are ranges of numbers and
// dates; `^` before a term negates it; terms side by side must all hold, and a comma separates
// alternatives (`a b, c` is a and b, or c). A value that is a code matches that code exactly;
// any other value matches the start of the code's screen name, case-insensitively. A title
// without the value never matches a range. Values with blanks are written in double quotes
// (title:"star wars").
#include <memory>
#include <string>
#include <vector>

#include "ledger/ledger.h"

namespace ledger {

// A query that does not parse: the term at fault, as typed, and why.
struct QueryError {
  std::string term;
  std::string reason;
  std::string message() const { return "in the query, " + term + ": " + reason; }
};

class Query {
 public:
  // The words of the command line, joined by blanks. An empty query matches every title.
  // Throws QueryError.
  static Query parse(const std::vector<std::string>& words);
  bool matches(const TitleFacts& title) const;
  // Whether any term asks what only the ledger knows (place, borrower, on-loan, viewed).
  bool uses_ledger() const;

  struct Term;

 private:
  // Alternatives, each a list of terms that must all hold.
  std::vector<std::vector<std::shared_ptr<const Term>>> alternatives_;
};

// The field names of the language, in the order of the help text.
const std::vector<std::string>& field_names();

// `FIELD`, `FIELD+` (ascending, the default) or `FIELD-` (descending), over any field of the
// language; titles without a value come last either way, and equal ones stay in number order.
class SortOrder {
 public:
  static SortOrder parse(const std::string& text);  // throws QueryError
  void sort(std::vector<TitleFacts>& titles) const;
  bool uses_ledger() const;

 private:
  int field_ = 0;
  bool descending_ = false;
};

}  // namespace ledger
