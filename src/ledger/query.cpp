// The query language: its words, its fields and how a title answers each term.
#include "ledger/query.h"

#include <algorithm>
#include <array>
#include <variant>

#include "catalogue/catalogue.h"
#include "platform/cp437.h"

namespace ledger {
namespace {

using platform::all_digits;
using platform::lower_case;
using platform::upper_case;

// What a term can ask about. Words stands for a bare word without a field name; it has no row in
// the Fields table, so it can be neither typed nor sorted by.
enum class Field {
  Title,
  Artist,
  Year,
  Medium,
  Class,
  Chroma,
  Rating,
  Sound,
  Nr,
  Counter,
  Time,
  Cost,
  Bought,
  Viewed,
  Place,
  Borrower,
  OnLoan,
  Words
};
// The kind of a field decides how its value is parsed, how a title is tested against it and what
// key it sorts by. A new kind needs a case in parse_term, in Term::test and in SortOrder::sort.
enum class Kind { Text, Code, Number, Date, YesNo };

struct FieldInfo {
  std::string_view name;
  Field field;
  Kind kind;
};

// The one place where typed names meet fields. Lookups, the list in error messages and field_names
// all read it in this order, and a SortOrder keeps the position of its field in it.
constexpr std::array<FieldInfo, 17> Fields{{
    {"title", Field::Title, Kind::Text},
    {"artist", Field::Artist, Kind::Text},
    {"year", Field::Year, Kind::Number},
    {"medium", Field::Medium, Kind::Code},
    {"class", Field::Class, Kind::Code},
    {"chroma", Field::Chroma, Kind::Code},
    {"rating", Field::Rating, Kind::Code},
    {"sound", Field::Sound, Kind::Code},
    {"nr", Field::Nr, Kind::Code},
    {"counter", Field::Counter, Kind::Number},
    {"time", Field::Time, Kind::Number},
    {"cost", Field::Cost, Kind::Number},
    {"bought", Field::Bought, Kind::Date},
    {"viewed", Field::Viewed, Kind::Date},
    {"place", Field::Place, Kind::Text},
    {"borrower", Field::Borrower, Kind::Text},
    {"on-loan", Field::OnLoan, Kind::YesNo},
}};

// The code table of a coded field; anything else typed is the start of a screen name.
const catalogue::CodeTable& code_table(Field field) {
  switch (field) {
    case Field::Medium:
      return catalogue::Medium;
    case Field::Class:
      return catalogue::Classification;
    case Field::Chroma:
      return catalogue::Chroma;
    case Field::Rating:
      return catalogue::Rating;
    case Field::Sound:
      return catalogue::Sound;
    default:
      return catalogue::NoiseReduction;
  }
}

// A field of the title record as a term reads it: UTF-8, lower case, padding blanks cut. One
// table of the 256 encodings, for every field of a thousand titles.
std::string readable(std::string_view cp437) {
  // Built on the first call and kept. Lower case is applied per character here, and query words go
  // through lower_case as well, so the two sides can be compared directly.
  static const std::array<std::string, 256> encodings = [] {
    std::array<std::string, 256> table;
    for (int code = 0; code < 256; ++code)
      table[static_cast<std::size_t>(code)] =
          lower_case(platform::utf8(platform::cp437_to_unicode(static_cast<std::uint8_t>(code))));
    return table;
  }();
  std::string text;
  text.reserve(cp437.size());
  // The cast matters: where char is signed, a byte above 127 would otherwise become a negative
  // index.
  for (char ch : platform::trim(cp437)) text += encodings[static_cast<unsigned char>(ch)];
  return text;
}

// The texts a bare word is looked for in, made once per title however many words there are.
struct Words {
  // Only a reference, so the title has to outlive this object; Query::matches makes one for each
  // title it tests.
  const TitleFacts& facts;
  std::optional<std::string> text;

  const std::string& get() {
    // The newlines keep the fields apart: a title ending in "sea" before an artist starting with
    // "son" does not answer the word season.
    if (!text)
      text = readable(facts.title.title()) + '\n' + readable(facts.title.artist()) + '\n' +
             readable(facts.title.short_description()) + '\n' + readable(facts.description);
    return *text;
  }
};

// The code as the record holds it, for an exact comparison; the rating alone is trimmed. Only
// fields of kind Code belong here, since the default answers every other field with the noise
// reduction.
std::string stored_code(Field field, const store::TitleRecord& title) {
  switch (field) {
    case Field::Medium:
      return title.medium();
    case Field::Class:
      return title.classification();
    case Field::Chroma:
      return title.chroma();
    case Field::Rating:
      return std::string(platform::trim(title.rating()));
    case Field::Sound:
      return title.sound();
    default:
      return title.noise_reduction();
  }
}

// The name shown for the stored code, used for matching by its start and for sorting. Ratings are
// converted from code page 437 because the query text they are compared with is UTF-8.
std::string screen_name(Field field, const store::TitleRecord& title) {
  const std::string code = stored_code(field, title);
  switch (field) {
    case Field::Medium:
      return std::string(platform::trim(catalogue::medium_name(code)));
    case Field::Class:
      return std::string(platform::trim(catalogue::classification_name(code)));
    case Field::Chroma:
      return catalogue::chroma_name(code);
    case Field::Rating:
      return platform::cp437_to_utf8(catalogue::rating_name(code));
    case Field::Sound:
      return std::string(platform::trim(catalogue::sound_name(code)));
    default:
      return catalogue::noise_reduction_name(code);
  }
}

// The number a title has in a field, or nothing when it has none; a title with nothing fails every
// range, however wide. Costs come back in cents, the unit read_number uses too.
std::optional<long long> number_of(Field field, const TitleFacts& facts) {
  std::string text;
  switch (field) {
    case Field::Year:
      text = platform::trim(facts.title.year());
      // A year of 00 counts as no year. Others are two digits after 1900, so 84 becomes 1984.
      if (!all_digits(text) || text == "00") return std::nullopt;
      return 1900 + std::stoll(text);
    case Field::Counter:
      text = platform::trim(facts.title.counter_index());
      break;
    case Field::Time:
      text = platform::trim(facts.title.running_time());
      break;
    default: {
      // The program shows no cost for one of 0, as for none.
      if (facts.purchase.cost_value() <= 0) return std::nullopt;
      return cents_of(facts.purchase);
    }
  }
  if (!all_digits(text)) return std::nullopt;
  return std::stoll(text);
}

std::string date_of(Field field, const TitleFacts& facts) {
  // Either accessor can hand back text from the purchase file that is not a date; the check below
  // turns that into an empty string, which callers take as no date.
  std::string date = field == Field::Bought ? facts.bought() : facts.viewed();
  // Text that does not read as a date is no date.
  return parse_date(date) ? date : "";
}

// Empty when there is no place or no open loan. Since a term never searches for empty text, such a
// title does not match a place or borrower term.
std::string text_of(Field field, const TitleFacts& facts) {
  switch (field) {
    case Field::Title:
      return readable(facts.title.title());
    case Field::Artist:
      return readable(facts.title.artist());
    case Field::Place:
      return facts.ledger.place ? lower_case(facts.ledger.place->place) : "";
    default:
      return facts.ledger.loan ? lower_case(facts.ledger.loan->borrower) : "";
  }
}

// A number of the language: whole, or a cost with at most two decimals (in cents).
std::optional<long long> read_number(Field field, const std::string& text) {
  // At most nine digits, far within a long long. A year of one or two digits gets 1900 added, so
  // 84 and 1984 ask for the same year, while 984 stays 984.
  if (field != Field::Cost) {
    if (!all_digits(text) || text.size() > 9) return std::nullopt;
    long long value = std::stoll(text);
    return field == Field::Year && text.size() <= 2 ? 1900 + value : value;
  }
  auto point = text.find('.');
  std::string whole = text.substr(0, point);
  std::string cents = point == std::string::npos ? "" : text.substr(point + 1);
  // One side of the point may be missing but not both: "12." and ".5" read, "." does not. Twelve
  // digits before the point still fit in a long long once multiplied by 100.
  if ((whole.empty() && cents.empty()) || (!whole.empty() && !all_digits(whole)) ||
      (!cents.empty() && !all_digits(cents)) || cents.size() > 2 || whole.size() > 12)
    return std::nullopt;
  // Pads on the right, so one decimal means tenths: 12.5 gives "50" and then 12 * 100 + 50 = 1250
  // cents.
  cents.resize(2, '0');
  return (whole.empty() ? 0 : std::stoll(whole)) * 100 + std::stoll(cents);
}

// A date of the language as the first and last day it covers: a year, a month or a day.
std::optional<std::pair<std::string, std::string>> read_date_span(const std::string& text) {
  if (auto day = parse_date(text)) return std::pair{*day, *day};
  if (text.size() == 7 && text[4] == '-') {
    // The first of the month is parsed only to check the month. The end is day 31 even for
    // February: it is used as a bound in string comparisons, never as a day, and no real day of
    // that month sorts after it.
    if (parse_date(text + "-01")) return std::pair{text + "-01", text + "-31"};
  } else if (text.size() == 4 && all_digits(text)) {
    if (parse_date(text + "-01-01")) return std::pair{text + "-01-01", text + "-12-31"};
  }
  return std::nullopt;
}

// Exact match, so callers lower the name first. The result points into the Fields table, which is
// what lets SortOrder::parse work out its position; null means no such field.
const FieldInfo* field_named(const std::string& name) {
  for (const FieldInfo& info : Fields)
    if (info.name == name) return &info;
  return nullptr;
}

std::string field_list() {
  std::string names;
  for (const FieldInfo& info : Fields)
    names += (names.empty() ? "" : ", ") + std::string(info.name);
  return names;
}

}  // namespace

// One condition of a query. The kind says which members count: text for Text, code or else text
// for Code, low and high for Number, first_day and last_day for Date, yes for YesNo. The defaults
// describe a bare word.
struct Query::Term {
  bool negated = false;
  Field field = Field::Words;
  Kind kind = Kind::Text;
  std::string text;  // lower case: text to find, or the start of a screen name
  std::string code;  // a code to match exactly
  long long low = 0, high = 0;
  std::string first_day, last_day;
  bool yes = false;

  // Negation flips the whole answer, including that of a title with no value: ^year:1984 also
  // holds for titles that have no year.
  bool holds(const TitleFacts& facts, Words& words) const { return negated != test(facts, words); }

  bool test(const TitleFacts& facts, Words& words) const {
    switch (kind) {
      case Kind::Text:
        if (field != Field::Words) return text_of(field, facts).find(text) != std::string::npos;
        return words.get().find(text) != std::string::npos;
      case Kind::Code:
        // A value that was a known code has to equal the stored one; otherwise the text has to
        // stand at the very start of the screen name, which is what rfind from position 0 tests.
        if (!code.empty()) return stored_code(field, facts.title) == code;
        return lower_case(screen_name(field, facts.title)).rfind(text, 0) == 0;
      case Kind::Number: {
        auto value = number_of(field, facts);
        return value && *value >= low && *value <= high;
      }
      case Kind::Date: {
        std::string date = date_of(field, facts);
        // Both ends are included, and the comparison is by string, which for ISO dates is the
        // order of days.
        return !date.empty() && date >= first_day && date <= last_day;
      }
      case Kind::YesNo:
        return facts.ledger.loan.has_value() == yes;
    }
    return false;
  }
};

namespace {

using Term = Query::Term;

// Turns one word of the query into a term or throws QueryError. The text as typed is kept apart
// from the word, so that messages show the quotes and the ^ the user wrote.
std::shared_ptr<const Term> parse_term(const std::string& typed, std::string word,
                                       bool field_allowed) {
  // Always throws, so the code after each call may rely on the check having passed, such as info
  // not being null below.
  auto refuse = [&](const std::string& reason) { throw QueryError{typed, reason}; };
  auto term = std::make_shared<Term>();
  // Only the first ^ negates; a second one is part of the text. A ^ on its own leaves nothing and
  // is refused next.
  if (!word.empty() && word[0] == '^') {
    term->negated = true;
    word.erase(0, 1);
  }
  if (word.empty()) refuse("there is nothing to match");
  // The first colon splits name from value, and later ones stay in the value. With no colon, or
  // with the first one in quotes, the word is looked for as it stands.
  auto colon = word.find(':');
  if (!field_allowed || colon == std::string::npos) {
    term->text = lower_case(word);
    return term;
  }
  const std::string name = lower_case(word.substr(0, colon));
  const std::string value = word.substr(colon + 1);
  const FieldInfo* info = field_named(name);
  if (info == nullptr) refuse("unknown field " + name + " (the fields are " + field_list() + ")");
  if (value.empty()) refuse("no value after " + name + ":");
  term->field = info->field;
  term->kind = info->kind;
  switch (info->kind) {
    case Kind::Text:
      term->text = lower_case(value);
      break;
    case Kind::Code: {
      const std::string code = upper_case(value);
      // A code takes precedence: a value that is one is compared exactly and never tried as the
      // start of a name.
      if (catalogue::find_code(code_table(info->field), code) != nullptr)
        term->code = code;
      else
        term->text = lower_case(value);
      break;
    }
    case Kind::YesNo:
      if (lower_case(value) != "yes" && lower_case(value) != "no") refuse("on-loan is yes or no");
      term->yes = lower_case(value) == "yes";
      break;
    case Kind::Number:
    case Kind::Date: {
      // Without dots both ends are the whole value, so a single value is a range of one: cost:5
      // runs from 500 to 500 cents. With dots an empty end is open, and cost:1.5..3 runs from 150
      // to 300.
      auto dots = value.find("..");
      std::string from = value.substr(0, dots);
      std::string to = dots == std::string::npos ? value : value.substr(dots + 2);
      if (dots != std::string::npos && from.empty() && to.empty()) refuse("a range needs an end");
      const bool dates = info->kind == Kind::Date;
      const std::string what = dates ? "a date (2026-12-25, 2026-12, 2026 or today)" : "a number";
      if (dates) {
        // The lower end takes the first day of what was typed and the upper end the last, so
        // 2025-11..2026 covers 2025-11-01 to 2026-12-31. Only one half of each pair is used, and
        // an empty string in that half means the text did not read.
        auto start = from.empty()
                         ? std::pair<std::string, std::string>{"0000-01-01", ""}
                         : read_date_span(from).value_or(std::pair{std::string(), std::string()});
        auto end = to.empty()
                       ? std::pair<std::string, std::string>{"", "9999-12-31"}
                       : read_date_span(to).value_or(std::pair{std::string(), std::string()});
        if (start.first.empty() || end.second.empty())
          refuse((start.first.empty() ? from : to) + " is not " + what);
        term->first_day = start.first;
        term->last_day = end.second;
        if (term->first_day > term->last_day) refuse("the range runs backwards");
      } else {
        auto low = from.empty() ? std::optional<long long>(0) : read_number(info->field, from);
        // The open upper end lies above anything read_number can return, and 0 is the open lower
        // end.
        auto high = to.empty() ? std::optional<long long>(1LL << 62) : read_number(info->field, to);
        if (!low || !high) refuse((!low ? from : to) + " is not " + what);
        term->low = *low;
        term->high = *high;
        if (term->low > term->high) refuse("the range runs backwards");
      }
      break;
    }
  }
  return term;
}

// The query text as words and commas: a blank ends a word, a comma ends a word and stands
// alone, and double quotes keep blanks and commas in a word (and are not part of it).
struct Token {
  std::string typed;  // as written, for messages
  std::string word;   // without the quotes
  bool comma = false;
  bool field_allowed = true;  // false when the colon stood inside quotes
};

std::vector<Token> tokens_of(const std::string& text) {
  std::vector<Token> tokens;
  Token current;
  bool quoted = false, started = false;
  auto finish = [&] {
    // Tests started rather than an empty word, so that a bare pair of quotes still yields a token,
    // which parse_term then refuses instead of dropping it silently.
    if (started) tokens.push_back(current);
    current = Token{};
    started = false;
  };
  for (char ch : text) {
    if (!quoted && (ch == ' ' || ch == '\t' || ch == '\n')) {
      finish();
      continue;
    }
    if (!quoted && ch == ',') {
      finish();
      tokens.push_back(Token{",", ",", true});
      continue;
    }
    started = true;
    current.typed += ch;
    if (ch == '"') {
      quoted = !quoted;
      continue;
    }
    // Only the first colon of a word counts. "title:x" all in quotes is plain text, while in
    // title:"a:b" the first colon stands outside and the field still applies.
    if (quoted && ch == ':' && current.word.find(':') == std::string::npos)
      current.field_allowed = false;
    current.word += ch;
  }
  if (quoted) throw QueryError{current.typed, "the quote is not closed"};
  finish();
  return tokens;
}

}  // namespace

Query Query::parse(const std::vector<std::string>& words) {
  std::string text;
  // The arguments are joined with blanks and split again by tokens_of, so quotes inside the text
  // decide what belongs together, not the borders between arguments.
  for (const std::string& word : words) text += (text.empty() ? "" : " ") + word;
  Query query;
  std::vector<std::shared_ptr<const Term>> terms;
  std::vector<Token> tokens = tokens_of(text);
  for (const Token& token : tokens) {
    // Terms side by side must all hold, and a comma starts another alternative: "a b, c" becomes
    // the lists {a, b} and {c}. A comma with no terms since the last one is refused, which also
    // catches two in a row.
    if (token.comma) {
      if (terms.empty()) throw QueryError{",", "there is no term before the comma"};
      query.alternatives_.push_back(std::move(terms));
      // A moved-from vector is left in an unspecified state; clearing it gives the next
      // alternative a known empty start.
      terms.clear();
      continue;
    }
    terms.push_back(parse_term(token.typed, token.word, token.field_allowed));
  }
  // Catches a trailing comma. A query with no words at all passes through with no alternatives,
  // which matches takes as every title.
  if (terms.empty() && !query.alternatives_.empty())
    throw QueryError{",", "there is no term after the comma"};
  if (!terms.empty()) query.alternatives_.push_back(std::move(terms));
  // The terms of an alternative all hold or it fails: the cheap ones go first, so that the
  // texts of a title are read only for titles the fields have not ruled out already.
  for (auto& alternative : query.alternatives_)
    std::stable_partition(alternative.begin(), alternative.end(),
                          [](const auto& term) { return term->kind != Kind::Text; });
  return query;
}

bool Query::matches(const TitleFacts& title) const {
  if (alternatives_.empty()) return true;
  // Shared by all alternatives, so the searched text is built at most once for this title, and not
  // at all when no bare word is reached.
  Words words{title, std::nullopt};
  return std::any_of(alternatives_.begin(), alternatives_.end(), [&](const auto& terms) {
    return std::all_of(terms.begin(), terms.end(),
                       [&](const auto& term) { return term->holds(title, words); });
  });
}

namespace {

// The fields that are answered from a title's ledger rows. Viewed belongs here because
// TitleFacts::viewed looks at the newest viewing, while bought comes from the purchase file alone.
// A new field that reads the ledger has to be added, or uses_ledger would report that the rows are
// not needed.
bool from_ledger(Field field) {
  return field == Field::Place || field == Field::Borrower || field == Field::OnLoan ||
         field == Field::Viewed;
}

}  // namespace

bool Query::uses_ledger() const {
  return std::any_of(alternatives_.begin(), alternatives_.end(), [](const auto& terms) {
    return std::any_of(terms.begin(), terms.end(),
                       [](const auto& term) { return from_ledger(term->field); });
  });
}

bool SortOrder::uses_ledger() const {
  return from_ledger(Fields[static_cast<std::size_t>(field_)].field);
}

const std::vector<std::string>& field_names() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> list;
    for (const FieldInfo& info : Fields) list.emplace_back(info.name);
    return list;
  }();
  return names;
}

SortOrder SortOrder::parse(const std::string& text) {
  SortOrder order;
  std::string name = lower_case(text);
  // Only a final sign is a direction, so the hyphen inside on-loan is left alone. "year-" sorts
  // year downwards and "year+" upwards.
  if (!name.empty() && (name.back() == '+' || name.back() == '-')) {
    order.descending_ = name.back() == '-';
    name.pop_back();
  }
  const FieldInfo* info = field_named(name);
  if (info == nullptr)
    throw QueryError{text, "unknown field to sort by (the fields are " + field_list() + ")"};
  order.field_ = static_cast<int>(info - Fields.data());
  return order;
}

// Works out one key per title, sorts the pairs and moves the titles back. Titles with equal keys
// keep the order they came in.
void SortOrder::sort(std::vector<TitleFacts>& titles) const {
  const FieldInfo& info = Fields[static_cast<std::size_t>(field_)];
  using Key = std::variant<std::monostate, long long, std::string>;
  // An empty key means the title has no value in the field. Within one sort all other keys hold
  // the same type, so they compare by value. Codes and on-loan always give a key; on-loan counts 0
  // for in and 1 for out.
  auto key_of = [&](const TitleFacts& facts) -> Key {
    switch (info.kind) {
      case Kind::Number:
        if (auto value = number_of(info.field, facts)) return *value;
        return {};
      case Kind::Date: {
        std::string date = date_of(info.field, facts);
        return date.empty() ? Key{} : Key{date};
      }
      case Kind::Code:
        return lower_case(screen_name(info.field, facts.title));
      case Kind::YesNo:
        return facts.ledger.loan ? 1LL : 0LL;
      case Kind::Text: {
        std::string text = text_of(info.field, facts);
        return text.empty() ? Key{} : Key{text};
      }
    }
    return {};
  };
  std::vector<std::pair<Key, TitleFacts>> keyed;
  keyed.reserve(titles.size());
  for (TitleFacts& facts : titles) keyed.emplace_back(key_of(facts), std::move(facts));
  std::stable_sort(keyed.begin(), keyed.end(), [&](const auto& a, const auto& b) {
    const bool a_none = a.first.index() == 0, b_none = b.first.index() == 0;
    // Titles without a value go last in both directions, and two of them count as equal.
    if (a_none || b_none) return !a_none && b_none;
    // Descending swaps the operands instead of negating the result: negation would call equal keys
    // smaller than each other, which std::stable_sort does not allow.
    return descending_ ? b.first < a.first : a.first < b.first;
  });
  // The elements were moved from above, so they are dropped before the sorted ones are put in.
  titles.clear();
  for (auto& [key, facts] : keyed) titles.push_back(std::move(facts));
}

}  // namespace ledger
