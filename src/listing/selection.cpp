// The selection test of the whole-collection listings.
#include "listing/internal.h"
#include "listing/listing.h"
#include "store/store.h"

namespace listing {
namespace {

bool contains(std::string_view field, std::string_view key) {
  return field.find(key) != std::string_view::npos;
}

// Stricter than contains: with key "R", a field "NR" fails here although contains would pass it.
// An empty key matches in both.
bool begins_with(std::string_view field, std::string_view key) {
  return field.substr(0, key.size()) == key;
}

// The test of the title's own fields, once its record is read.
bool field_matches(const store::TitleRecord& title, int criterion, std::string_view key) {
  // Criteria 0, 1 and 9 reach the default and pass, because title_selected settles them itself.
  // Only the artist is folded, to upper case, so a key for criterion 2 must already be in
  // capitals.
  switch (criterion) {
    case 2:
      return contains(upper_case(title.artist()), key);
    case 3:
      return contains(title.year(), key);
    case 4:
      return contains(title.medium(), key);
    case 5:
      return contains(title.classification(), key);
    case 6:
      return contains(title.chroma(), key);
    case 7:
      return begins_with(title.rating(), key);
    case 8:
      return contains(title.sound(), key);
    default:
      return true;
  }
}

}  // namespace

bool title_selected(Program& p, int number) {
  const int criterion = p.selection.ListingCriterion;
  const std::string& key = p.selection.SearchKey;
  if (criterion == 0 && !p.shell.AdultFilter) return true;
  // The key table answers for the title without a disk read, so a miss costs nothing more.
  if (criterion == 1 && !contains(p.TitleKeyTable[number], key)) return false;
  p.store.read_title(number);
  const store::TitleRecord& title = p.store.title;
  if (!field_matches(title, criterion, key)) return false;
  // Looks at the title buffer, so it must come after read_title.
  if (adult_title_hidden(p)) return false;
  if (criterion != 9) return true;
  // The extended record is read only when the short description misses. Both texts are folded to
  // lower case, so the key must be too.
  if (contains(lower_case(title.short_description()), key)) return true;
  // A damaged link is no description: nothing is read through it.
  if (!title.has_extended_description()) return false;
  p.store.read_extended(title.extended_record_number());
  return contains(lower_case(p.store.extended.text()), key);
}

}  // namespace listing
