#pragma once
// The rollback journal that makes each step's writes to the three data files whole or not at
// all. Before a record first changes in a transaction, its old bytes (and its file's old length)
// are in the journal and the journal is on the disk; the commit flushes the data files and then
// deletes the journal. A journal found on opening the catalogue belongs to a step that was cut
// off, and is rolled back. The layout is in docs/file-format.md.
#include <sys/types.h>

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "platform/record_file.h"

namespace store {

inline constexpr const char* JournalFileName = "REELCHRN.JNL";

class Journal {
 public:
  Journal(platform::FileSystem& files, std::string directory);
  // A journal left open is left on the disk, as after a crash: the next opener rolls it back.
  ~Journal();
  Journal(const Journal&) = delete;
  Journal& operator=(const Journal&) = delete;

  // Makes records first to first + count - 1 of `file` (one of the three data files, open) safe
  // to change: the bytes they held when the transaction began are in the journal, on the disk,
  // when this returns. The first call begins the transaction; a journal still on the disk from
  // an earlier one is rolled back first.
  void keep(platform::RecordFile& file, int first, int count);
  // The same for the whole file, before it is cut short or deleted.
  void keep_all(platform::RecordFile& file);

  bool active() const { return journal_fd_ >= 0; }
  // The transaction stands: the files it changed are flushed, then the journal is deleted.
  // Nothing happens when no transaction is open.
  void commit();
  // The transaction is undone from the journal, which is then deleted; so is one that a
  // failed keep ended. When that fails the journal stays on the disk, and the next
  // transaction or opener rolls it back.
  void roll_back();

 private:
  // What the transaction has kept of one data file.
  struct Kept {
    platform::RecordFile* file = nullptr;
    off_t old_size = 0;  // -1: the transaction made the file
    // Whether record n is in the journal; element 0 stands for the bytes past the last record
    // number a file can be written at.
    std::vector<bool> records;
  };
  // Runs a step of keeping; after a failure the transaction is over.
  void guarded(const std::function<void()>& step);
  void keep_records(platform::RecordFile& file, int first, int count);
  void keep_tail(platform::RecordFile& file);
  Kept& kept_for(platform::RecordFile& file, std::string& frames);
  void append(const std::string& frames);
  void end_transaction();

  platform::FileSystem& files_;
  std::string directory_;
  int journal_fd_ = -1;
  off_t journal_size_ = 0;
  std::array<Kept, 3> kept_{};
};

// What opening the catalogue found of a journal.
enum class Recovery {
  None,        // no journal: the last step was whole
  RolledBack,  // a step was cut off; the files are as they were before it
  TornRemoved  // the journal's own writing was cut off; the files had not been touched
};
// Rolls back a journal left in `directory` by a step that was cut off, or removes one that
// is torn. Run it under the instance lock, before the files are read. DeviceError when the
// journal cannot be read or the files cannot be put back (the journal then stays).
Recovery recover(platform::FileSystem& files, const std::string& directory);

}  // namespace store
