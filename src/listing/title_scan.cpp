// The alphabetical order of the titles and the visiting loop of the whole-collection listings.
#include <algorithm>
#include <numeric>

#include "listing/internal.h"
#include "listing/listing.h"
#include "platform/cp437.h"
#include "store/store.h"

namespace listing {
namespace {

constexpr int Titles = 1000;
constexpr std::string_view FreeKey = "zz";

}  // namespace

bool key_before(std::string_view a, std::string_view b) {
  // char_traits<char> compares as unsigned char, and a prefix sorts before the longer text.
  return a.compare(b) < 0;
}

bool key_in_range(std::string_view key) {
  return key_before("!", key) && key_before(key, FreeKey);
}

int build_title_keys(Program& p) {
  auto& keys = p.TitleKeyTable;
  int count = 0;
  // One read of the whole file: a read per record would cost a system call each.
  const std::vector<store::TitleRecord> records = p.store.read_titles(1, Titles);
  for (int n = 1; n <= Titles; ++n) {
    const store::TitleRecord& record = records[static_cast<std::size_t>(n - 1)];
    if (record.status() == store::InUseMarker) {
      ++count;
      keys[n] = platform::trim_right(record.title());
    } else {
      keys[n] = FreeKey;
    }
  }
  return std::min(count, Titles);
}

std::vector<int> titles_in_order(const std::vector<std::string>& keys) {
  std::vector<int> order;
  order.reserve(Titles);
  for (int n = 1; n <= Titles; ++n)
    if (key_in_range(keys[n])) order.push_back(n);
  // Stable: titles of equal keys keep their ascending numbers, as the minimum search gives them.
  std::stable_sort(order.begin(), order.end(),
                   [&keys](int a, int b) { return key_before(keys[a], keys[b]); });
  return order;
}

std::optional<int> next_title_in_order(const std::vector<std::string>& keys,
                                       PreviousVisit& previous) {
  std::optional<int> best;
  for (int n = 1; n <= Titles; ++n) {
    const std::string& key = keys[n];
    if (!key_in_range(key)) continue;
    if (previous.key) {
      const bool after =
          key_before(*previous.key, key) || (key == *previous.key && n > previous.number);
      if (!after) continue;
    }
    if (!best || key_before(key, keys[*best])) best = n;
  }
  if (best) previous = {keys[*best], *best};
  return best;
}

void scan_titles_in_order(Program& p, const ScanListing& listing) {
  if (listing.scanning_display) listing.scanning_display();
  p.keyboard.check_point();
  const int count = build_title_keys(p);
  const std::vector<int> order = titles_in_order(p.TitleKeyTable);
  if (listing.prepare) listing.prepare();
  const bool testing = p.shell.AdultFilter || p.selection.ListingCriterion != 0;
  for (int step = 1; step <= count; ++step) {
    // F1 and the other live keys are taken between the steps of a long listing.
    p.keyboard.check_point();
    if (listing.before_search) listing.before_search(step);
    // Titles outside the alphabetical range leave the last steps without a title.
    const std::size_t at = static_cast<std::size_t>(step - 1);
    const std::optional<int> number =
        at < order.size() ? std::optional<int>(order[at]) : std::nullopt;
    if (listing.after_search) listing.after_search(step);
    if (number && (!testing || title_selected(p, *number)) && listing.action)
      listing.action(*number);
    if (listing.after_step) listing.after_step(step);
  }
  if (listing.ending) listing.ending();
}

}  // namespace listing
