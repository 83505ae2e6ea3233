// The catalogue as one moment saw it: read without the instance lock, so the program may be
// writing meanwhile; a read that a change overlapped is thrown away and made again.
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "web/internal.h"

namespace web {
namespace {

// A stamp that changes whenever the file does. Modification times come from a clock that
// ticks every few milliseconds, so two writes within one tick leave the same time: a file
// changed that recently is not trusted until the tick has surely passed. A time well ahead of
// the clock was left by no write since (a write sets it to now): a file copied from a machine
// set ahead is trusted.
struct FileStamp {
  bool exists = false;
  dev_t device = 0;
  ino_t inode = 0;
  off_t size = 0;
  std::int64_t modified = 0, changed = 0;  // nanoseconds
  friend bool operator==(const FileStamp&, const FileStamp&) = default;
};

constexpr std::int64_t TrustedAge = 20'000'000;  // nanoseconds
constexpr int ReadAttempts = 200;
constexpr auto RetryPause = std::chrono::milliseconds(10);

std::int64_t nanoseconds(const timespec& time) {
  return std::int64_t{time.tv_sec} * 1'000'000'000 + time.tv_nsec;
}

FileStamp stamp_of(const std::string& path) {
  struct stat status {};
  if (::stat(path.c_str(), &status) != 0) return {};
  return {true,
          status.st_dev,
          status.st_ino,
          status.st_size,
          nanoseconds(status.st_mtim),
          nanoseconds(status.st_ctim)};
}

std::int64_t now() {
  timespec time{};
  clock_gettime(CLOCK_REALTIME, &time);
  return nanoseconds(time);
}

bool recent(std::int64_t time, std::int64_t clock) {
  return time > clock - TrustedAge && time < clock + TrustedAge;
}

}  // namespace

const ledger::TitleFacts* Snapshot::title(int number) const {
  auto found = std::lower_bound(
      titles.begin(), titles.end(), number,
      [](const ledger::TitleFacts& facts, int wanted) { return facts.number < wanted; });
  return found != titles.end() && found->number == number ? &*found : nullptr;
}

struct CatalogueReader::Stamp {
  bool journal = false;
  std::vector<FileStamp> files;
  friend bool operator==(const Stamp&, const Stamp&) = default;
};

CatalogueReader::CatalogueReader(platform::FileSystem& files, std::string directory)
    : files_(files), directory_(std::move(directory)) {}

CatalogueReader::~CatalogueReader() = default;

CatalogueReader::Stamp CatalogueReader::stamp() const {
  Stamp stamp;
  // The store's journal is on the disk from before a step's first write until the step is
  // whole: while it is there, the files may hold half a step.
  stamp.journal = files_.is_regular_file(
      platform::RecordFile::resolve(files_, directory_, store::JournalFileName));
  for (const char* name : {store::TitleFileName, store::ExtendedFileName, store::PurchaseFileName})
    stamp.files.push_back(stamp_of(platform::RecordFile::resolve(files_, directory_, name)));
  // The ledger with the files SQLite keeps beside it while it writes.
  const std::string ledger_path = ledger::Ledger::path_in(directory_);
  for (const char* ending : {"", "-journal", "-wal"})
    stamp.files.push_back(stamp_of(ledger_path + ending));
  return stamp;
}

bool CatalogueReader::settled(const Stamp& stamp) const {
  if (stamp.journal) return false;
  const std::int64_t time = now();
  for (const FileStamp& file : stamp.files)
    if (file.exists && (recent(file.modified, time) || recent(file.changed, time))) return false;
  return true;
}

std::shared_ptr<const Snapshot> CatalogueReader::read() {
  std::lock_guard<std::mutex> hold(mutex_);
  for (int attempt = 0; attempt < ReadAttempts; ++attempt) {
    if (attempt > 0) std::this_thread::sleep_for(RetryPause);
    Stamp before = stamp();
    if (!settled(before)) continue;
    if (cached_ && before == *cached_stamp_ && cached_->today == ledger::today()) return cached_;
    auto snapshot = std::make_shared<Snapshot>();
    try {
      ledger::Ledger book(directory_, ledger::Ledger::Access::Read);
      snapshot->titles = ledger::read_collection(files_, directory_, book);
    } catch (const ledger::LedgerError&) {
      // A writer may hold the ledger for a moment; one that stays unusable is reported.
      if (attempt + 1 == ReadAttempts) throw;
      continue;
    }
    snapshot->today = ledger::today();
    if (!(stamp() == before)) continue;
    cached_ = snapshot;
    cached_stamp_ = std::make_unique<Stamp>(std::move(before));
    return cached_;
  }
  return nullptr;
}

}  // namespace web
