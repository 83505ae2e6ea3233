// Option 8: one title taken out of the catalogue after a confirming Y.
#include "catalogue/catalogue.h"
#include "console/console.h"
#include "ledger/commands.h"
#include "maintenance/maintenance.h"
#include "platform/cp437.h"

namespace maintenance {
namespace {

int ask_title_number(Program& p) {
  p.screen.set_colour(15, 1);
  p.screen.clear();
  console::show_screen(p, catalogue::ReelFrame);
  p.screen.print_at(5, 25, "You wish to DELETE one Title.");
  p.screen.print_at(7, 23, "If the Title Number is unknown");
  p.screen.print_at(9, 21, "hit the Enter Key and see Option #4,");
  p.screen.print_at(11, 21, "otherwise enter the Title Number to be");
  p.screen.print_at(13, 29, "deleted ?");
  return console::input_number(p, " ", console::PromptMark::None);
}

bool confirmed(Program& p) {
  const std::string shown(platform::trim_right(p.store.title.title()));
  p.screen.print_at(16, 30, "The Title is...");
  p.screen.print_at(18, centred_column(40, static_cast<int>(shown.size())), shown);
  p.screen.print_at(20, 30, "Sure?...(Y/N) ");
  console::wait_key(p);
  return p.input.LastKey == "Y" || p.input.LastKey == "y";
}

// Whether any title in use other than n has a description in record `record`. Reads the
// title buffer over.
bool shared_with_another_title(Program& p, int n, int record) {
  for (int other = 1; other < store::LastTitleRecord; ++other) {
    if (other == n) continue;
    p.store.read_title(other);
    const store::TitleRecord& t = p.store.title;
    if (t.status() == store::InUseMarker && t.has_extended_description() &&
        t.extended_record() == record)
      return true;
  }
  return false;
}

// The extended record that deleting title n may free: its own, valid, inside the file and
// owned by no other title; 0 for none. Reads the title and extended buffers over.
int record_to_free(Program& p, int n) {
  // Nothing is written through a damaged link.
  if (!p.store.title.has_extended_description()) return 0;
  const int record = p.store.title.extended_record();
  // A record past the end of the file is free already; writing it would grow the file.
  p.store.read_extended(record);
  if (p.store.extended_end_of_file()) return 0;
  return shared_with_another_title(p, n, record) ? 0 : record;
}

}  // namespace

void delete_one_title(Program& p) {
  const int n = ask_title_number(p);
  if (n < 1 || n > store::LastTitleRecord - 1) {
    console::beep(p);
    return;
  }
  // Only a title in use is deleted: a free slot's old link may name a record that another
  // title has taken since. The answer stands where the title would, clear of the number typed.
  if (!read_title_in_use(p, n, 16)) return;
  if (!confirmed(p)) return;

  const int record = record_to_free(p, n);
  store::Store& s = p.store;
  s.read_title(n);
  s.title.set_status(store::FreeMarker);
  s.write_title(n);
  if (record != 0) {
    s.extended = store::ExtendedRecord{};
    s.extended.set_kind(store::ErasedKind);
    s.write_extended(record);
  }
  s.purchase.set_no_purchase();
  s.write_purchase(n);
  // The deletion stands before the ledger's rows go: a kill between leaves rows of a free
  // slot, which no reader takes for a title's and `check` reports; the other order could lose
  // the loans of a title that the journal then brings back.
  s.commit();
  ledger::title_deleted(s.directory(), n);
}

}  // namespace maintenance
