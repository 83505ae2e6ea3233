#pragma once
// What the files of the web pages share among themselves.
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "ledger/ledger.h"
#include "platform/record_file.h"
#include "store/store.h"

namespace web {

struct Page {
  int status = 200;
  std::string html;
};

// ---- The frame of every page ----

// Text for an HTML element or a quoted attribute.
std::string escaped(std::string_view text);
// A text field of a record as a page shows it: blanks at either end cut, code page 437 as
// UTF-8; `shown` is that escaped.
std::string plain(std::string_view cp437);
std::string shown(std::string_view cp437);
// A value for a query string in a link.
std::string url_encoded(std::string_view text);
// The whole page around `body` (already HTML); `heading` is HTML too.
std::string document(std::string_view heading, std::string_view body);
Page error_page(int status, std::string_view heading, std::string_view message);

// ---- The values of a title as the screen names them, as plain UTF-8 text ----

std::string year_shown(const store::TitleRecord& title);  // four digits, or empty
std::string medium_shown(const store::TitleRecord& title);
std::string classification_shown(const store::TitleRecord& title);
std::string rating_shown(const store::TitleRecord& title);
// A stored cost as money; empty for a title without purchase details.
std::string cost_shown(const store::PurchaseRecord& purchase);

// ---- The catalogue as one moment saw it ----

struct Snapshot {
  std::vector<ledger::TitleFacts> titles;  // the titles in use, by number
  std::string today;                       // ISO, for what is overdue

  // The title in use of that number, else nothing.
  const ledger::TitleFacts* title(int number) const;
};

// Reads the catalogue when a page needs it, keeping the last reading for as long as none of
// the files has changed since.
class CatalogueReader {
 public:
  CatalogueReader(platform::FileSystem& files, std::string directory);
  ~CatalogueReader();

  // Nothing when the files would not hold still for a whole reading (a change under way the
  // whole time); DeviceError when a file cannot be read, LedgerError when the ledger cannot.
  std::shared_ptr<const Snapshot> read();

 private:
  struct Stamp;
  Stamp stamp() const;
  bool settled(const Stamp& stamp) const;

  platform::FileSystem& files_;
  std::string directory_;
  std::mutex mutex_;
  std::shared_ptr<const Snapshot> cached_;
  std::unique_ptr<Stamp> cached_stamp_;
};

// ---- The pages ----

// The query string of the list page.
struct ListRequest {
  std::string query;  // the search box, in the find query language
  std::string sort;   // a column key; empty: by title number
  bool descending = false;
};
Page list_page(const Snapshot& snapshot, const ListRequest& request);

// The changes a title page offers, when they are allowed.
struct Forms {
  std::string token;
};
// `number` as the path gave it; 404 unless it names a title in use. `note` is shown above
// the title (the outcome of a change).
Page title_page(const Snapshot& snapshot, std::string_view number, const Forms* forms,
                std::string_view note = {});
Page loans_page(const Snapshot& snapshot);
Page stats_page(const Snapshot& snapshot);

// A form of a title page: the action (lend, return, watched) and its fields as sent.
struct Change {
  std::string action, to, due, on, note;
};
struct Outcome {
  int status = 200;     // 200 done; else the page's status
  std::string message;  // what was done, or why not
};
// One change as one ledger operation, under the catalogue's instance lock, with the rules and
// messages of the subcommand of the same name.
Outcome apply_change(platform::FileSystem& files, const std::string& directory, int number,
                     const Change& change);

// The title number that a path segment names, 0 when it names none (not digits, 0, past 1000).
int title_number(std::string_view text);

}  // namespace web
