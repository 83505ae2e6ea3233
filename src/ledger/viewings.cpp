// watched and history, and what the menu's operations tell the ledger.
#include <filesystem>

#include "ledger/commands.h"
#include "platform/errors.h"

namespace ledger {
namespace {

// The last-viewed date of a purchase record set as F8 sets it; a title without purchase data
// gets the empty dates and cost the purchase window stores for fields left empty.
void write_last_viewed(platform::FileSystem& files, const std::string& directory, int number,
                       const std::string& stored) {
  store::Store store(files, directory);
  store.purchase_file.open();
  store.read_purchase(number);
  store::PurchaseRecord& purchase = store.purchase;
  if (purchase.purchased() == store::NoPurchaseDate) {
    purchase.set_purchased("000000");
    purchase.set_cost(store::cost_text(""));
  }
  purchase.set_last_viewed(stored);
  store.write_purchase(number);
  store.close_all();
}

// The ledger of a directory for one of the menu's changes; nothing when there is none yet
// and none is wanted, or it cannot be used.
std::unique_ptr<Ledger> ledger_for_change(const std::string& directory, bool create) {
  std::error_code ignored;
  if (!create && !std::filesystem::exists(Ledger::path_in(directory), ignored)) return nullptr;
  try {
    return std::make_unique<Ledger>(directory, Ledger::Access::Write);
  } catch (const LedgerError&) {
    return nullptr;
  }
}

template <typename Change>
void change_ledger(const std::string& directory, bool create, Change change) {
  auto ledger = ledger_for_change(directory, create);
  if (!ledger) return;
  try {
    change(*ledger);
  } catch (const LedgerError&) {
    // The catalogue's change stands; what the ledger missed, `check` finds stale.
  }
}

}  // namespace

int watched(const Context& context, const WatchedOptions& options) {
  auto session = Session::open(context, Ledger::Access::Write);
  if (!session) return Refused;
  auto title = title_named(context, *session, options.number);
  if (!title) return Refused;
  auto on = date_option(context, options.on, "--on");
  if (!on) return Refused;
  const std::string& date = *on;
  if (!options.note.empty())
    if (auto fault = text_fault(options.note, "the note", LongestNote); !fault.empty())
      return context.refuse(fault);
  // The viewing is written pending, then the purchase file, then the viewing is settled: a
  // kill between the steps leaves a pending row that the next writer keeps or drops by what
  // the purchase file holds, so the two always end up agreeing.
  Ledger& ledger = *session->ledger;
  try {
    const auto row =
        ledger.add_pending_viewing(title->number, title->title_text(), date, options.note);
    try {
      write_last_viewed(context.files, context.directory, title->number, stored_date(date));
    } catch (const platform::DeviceError&) {
      // The viewing stays pending: the next writer undoes what the journal kept, then settles.
      return context.refuse(std::string("cannot write ") + store::PurchaseFileName);
    }
    ledger.settle_viewing(row);
  } catch (const LedgerError& failure) {
    return context.refuse(failure.what());
  }
  context.out << named(*title) << " watched on " << date << "\n";
  return 0;
}

int history(const Context& context, const std::string& number) {
  auto session = Session::open(context, Ledger::Access::Read);
  if (!session) return Refused;
  auto title = title_named(context, *session, number);
  if (!title) return Refused;
  std::string text = title_line(*title) + "\n";
  const std::string bought = title->bought();
  text += "Bought: " + (bought.empty() ? std::string("not recorded") : bought) + "\n";
  const std::string stored = title->purchase.last_viewed();
  bool file_date_listed = file_date(stored).empty();
  std::string lines;
  for (const Viewing& viewing : title->ledger.viewings) {
    lines += "  " + viewing.date + (viewing.note.empty() ? "" : "  " + viewing.note) + "\n";
    if (stored_date(viewing.date) == stored) file_date_listed = true;
  }
  // A date set in the program without the ledger (F9, or before the ledger) is a viewing too.
  if (!file_date_listed)
    lines += "  " + file_date(stored) + "  (the last-viewed date of the catalogue)\n";
  text += lines.empty() ? "Never viewed.\n" : "Viewings, newest first:\n" + lines;
  context.out << text;
  return 0;
}

void title_deleted(const std::string& directory, int number) {
  change_ledger(directory, false, [&](Ledger& ledger) { ledger.forget_title(number); });
}

void all_titles_deleted(const std::string& directory) {
  change_ledger(directory, false, [](Ledger& ledger) { ledger.forget_all(); });
}

void title_renamed(const std::string& directory, int number, const store::TitleRecord& before,
                   const store::TitleRecord& after) {
  const std::string old_title = recorded_title(before), new_title = recorded_title(after);
  if (old_title == new_title) return;
  change_ledger(directory, false,
                [&](Ledger& ledger) { ledger.retitle(number, old_title, new_title); });
}

void title_viewed(const std::string& directory, int number, const store::TitleRecord& title,
                  const std::string& stored) {
  const std::string date = file_date(stored);
  // A date left empty (its year "00"), or one that does not read, is no viewing.
  if (stored.substr(4, 2) == "00" || !parse_date(date)) return;
  // The purchase file keeps two digits of the year; a date of today is today in full.
  const std::string now = today();
  const std::string full = stored_date(now) == stored ? now : date;
  change_ledger(directory, true, [&](Ledger& ledger) {
    ledger.add_viewing(number, recorded_title(title), full, "");
  });
}

}  // namespace ledger
