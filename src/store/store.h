#pragma once
// The three data files of the catalogue, their record layouts and record buffers, the two
// record allocations and the reset of all files.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/catalogue.h"
#include "platform/record_file.h"
#include "store/journal.h"

namespace store {

namespace field = catalogue::field;

inline constexpr const char* TitleFileName = "REELCHRN.DAT";
inline constexpr const char* ExtendedFileName = "REELCHR2.Dat";
inline constexpr const char* PurchaseFileName = "REELCHR3.DAT";
inline constexpr int TitleLength = 167;
inline constexpr int ExtendedLength = 201;
inline constexpr int PurchaseLength = 20;

// The highest record number each file is read or written at. Title record 1001 is the
// sentinel that is always free; the extended allocation never goes beyond 1001.
inline constexpr int LastTitleRecord = 1001;
inline constexpr int LastExtendedRecord = 1001;
inline constexpr int LastPurchaseRecord = 1000;
// Extended record 1 is the placeholder the reset writes; descriptions are given records from 2.
inline constexpr int FirstDescriptionRecord = 2;

inline constexpr std::uint8_t FreeMarker = 7;
inline constexpr std::uint8_t InUseMarker = 0;
inline constexpr std::uint8_t TypedKind = 99;         // "c": typed by the new-title editors
inline constexpr std::uint8_t ErasedKind = 101;       // "e": free for reuse
inline constexpr std::uint8_t PlaceholderKind = 255;  // record 1 after a reset
inline constexpr std::string_view NoPurchaseDate = ".+    ";
inline constexpr std::string_view NoPurchaseCost = "00000000";

// One record as it lies in its file. Text fields are stored left-justified, padded with spaces
// and cut at their width, and read back at full width; integers are 16-bit little-endian.
template <int Length>
class RecordBuffer {
 public:
  static constexpr int length = Length;

  const std::string& bytes() const { return bytes_; }
  // Takes a whole record as read from the file (shorter input is padded with spaces).
  void assign(std::string_view record);

 protected:
  RecordBuffer() : bytes_(Length, ' ') {}
  std::string text(int offset, int width) const { return bytes_.substr(offset, width); }
  void set_text(int offset, int width, std::string_view value);
  std::int16_t integer(int offset) const;
  void set_integer(int offset, std::int16_t value);
  std::uint8_t byte(int offset) const { return static_cast<std::uint8_t>(bytes_[offset]); }
  void set_byte(int offset, std::uint8_t value) { bytes_[offset] = static_cast<char>(value); }

 private:
  std::string bytes_;
};

extern template class RecordBuffer<TitleLength>;
extern template class RecordBuffer<ExtendedLength>;
extern template class RecordBuffer<PurchaseLength>;

// One catalogued title. A new buffer is a free record: status 7, text blank, links 0.
class TitleRecord : public RecordBuffer<TitleLength> {
 public:
  TitleRecord();

  std::uint8_t status() const { return byte(0); }
  void set_status(std::uint8_t value) { set_byte(0, value); }
  std::string title() const { return text_of(field::Title); }
  void set_title(std::string_view value) { set_text_of(field::Title, value); }
  std::string artist() const { return text_of(field::Artist); }
  void set_artist(std::string_view value) { set_text_of(field::Artist, value); }
  std::string running_time() const { return text_of(field::RunningTime); }
  void set_running_time(std::string_view value) { set_text_of(field::RunningTime, value); }
  std::string medium() const { return text_of(field::Medium); }
  void set_medium(std::string_view value) { set_text_of(field::Medium, value); }
  std::string classification() const { return text_of(field::Classification); }
  void set_classification(std::string_view value) { set_text_of(field::Classification, value); }
  std::string short_description() const { return text_of(field::ShortDescription); }
  void set_short_description(std::string_view value) {
    set_text_of(field::ShortDescription, value);
  }
  std::string chroma() const { return text_of(field::Chroma); }
  void set_chroma(std::string_view value) { set_text_of(field::Chroma, value); }
  std::string year() const { return text_of(field::Year); }
  void set_year(std::string_view value) { set_text_of(field::Year, value); }
  std::string counter_index() const { return text_of(field::CounterIndex); }
  void set_counter_index(std::string_view value) { set_text_of(field::CounterIndex, value); }
  std::string rating() const { return text_of(field::Rating); }
  void set_rating(std::string_view value) { set_text_of(field::Rating, value); }
  std::string sound() const { return text_of(field::Sound); }
  void set_sound(std::string_view value) { set_text_of(field::Sound, value); }
  std::string noise_reduction() const { return text_of(field::NoiseReduction); }
  void set_noise_reduction(std::string_view value) { set_text_of(field::NoiseReduction, value); }
  std::int16_t extended_form() const { return integer(161); }
  void set_extended_form(std::int16_t value) { set_integer(161, value); }
  std::int16_t extended_record() const { return integer(163); }
  void set_extended_record(std::int16_t value) { set_integer(163, value); }

  // `extended_record` when it can name an extended record (1 to 1001), else 0 (none): a
  // damaged link must not send a reader or a writer outside the file's records.
  int extended_record_number() const;
  // Whether the title has an extended description: form 1 or 2 and a record from 1 to 1001.
  // Nothing reads, shows, prints or writes through a link that fails this.
  bool has_extended_description() const;

 private:
  std::string text_of(const catalogue::TitleField& f) const { return text(f.offset, f.width); }
  void set_text_of(const catalogue::TitleField& f, std::string_view value) {
    set_text(f.offset, f.width, value);
  }
};

// The extended description of one title. A new buffer has kind 0 and 200 spaces, which is
// also what a read past the end of the file gives.
class ExtendedRecord : public RecordBuffer<ExtendedLength> {
 public:
  ExtendedRecord() { set_kind(0); }

  std::uint8_t kind() const { return byte(0); }
  void set_kind(std::uint8_t value) { set_byte(0, value); }
  std::string text() const { return RecordBuffer::text(1, 200); }
  void set_text(std::string_view value) { RecordBuffer::set_text(1, 200, value); }
};

// The 8 characters stored for a typed cost (digits and at most one point): the value exactly,
// in plain decimal, after a blank when it fits (" 12.5   ", "12345.67").
std::string cost_text(std::string_view typed);

// The cost of a stored cost field rounded to cents: the decimal number at its start with the
// exponent older records may hold (" 1.2E+08"), 0 when it has none (so damaged text such as
// "abc" or "nan" is 0), and at most 99,999,999,999,999 cents.
long long cost_cents(std::string_view cost);
// Money as the details window shows it: "$", commas between groups of three, two decimals
// ("-$1,234.50").
std::string money_shown(long long cents);

// The whole number at the start of a stored running time, as the screen shows it; 0 when there
// is none.
int running_minutes(std::string_view stored);

// One CSV cell, quoted where it must be. A text that a spreadsheet would take for a formula
// (after any leading quotes, one of = + - @ or a tab or a carriage return) gets one more leading
// quote, which the import takes off again.
void append_csv_field(std::string& out, std::string_view text);
// Whether a cell's text, after its leading quotes, starts as a formula: then one guard quote
// stands before it in the file.
bool needs_csv_guard(std::string_view text);

// The purchase details of the title of the same number. A new buffer holds the no-purchase
// marker.
class PurchaseRecord : public RecordBuffer<PurchaseLength> {
 public:
  PurchaseRecord() { set_no_purchase(); }

  std::string purchased() const { return text(0, 6); }
  void set_purchased(std::string_view value) { set_text(0, 6, value); }
  std::string last_viewed() const { return text(6, 6); }
  void set_last_viewed(std::string_view value) { set_text(6, 6, value); }
  std::string cost() const { return text(12, 8); }
  void set_cost(std::string_view value) { set_text(12, 8, value); }

  // The three values that always go together when a title has no purchase data.
  void set_no_purchase();
  // The decimal number at the start of `cost`, leading spaces skipped, with the exponent older
  // records may hold (" 1.2E+08"); 0 when there is none.
  double cost_value() const;
};

struct Store {
  Store(platform::FileSystem& files, const std::string& directory);

  // Opens (creating when missing) the title, extended-description and purchase files, in
  // that order.
  void open_all();
  // Commits, then closes.
  void close_all();
  // The writes since the last commit stand, on the disk (the program commits at every wait
  // for a key).
  void commit() { journal.commit(); }
  // The writes since the last commit are undone, and the open files opened again.
  void roll_back();

  // Each read loads the file's buffer. A record the file does not hold, or a number outside
  // the file's records, reads as a free title, a blank extended record (with the end-of-file
  // flag set) or the no-purchase marker. A write stores the whole buffer; a number outside the
  // file's records fails with "Bad record number" and touches nothing.
  void read_title(int n);
  // Title records first to last (within 1 to 1001) in one read of the file, those it does not
  // hold as free titles; the title buffer is left holding the last, as a read of each would.
  std::vector<TitleRecord> read_titles(int first, int last);
  void write_title(int n);
  void read_extended(int n);
  void write_extended(int n);
  // Whether the last extended read reached past the end of the file.
  bool extended_end_of_file() const { return extended_end_of_file_; }
  void read_purchase(int n);
  void write_purchase(int n);

  // Closes the extended-description file and deletes it under every spelling of its name.
  void delete_extended_file();
  // Copies each data file there is (and that is not empty), byte for byte, to its name with
  // ".bak" added, durably.
  void back_up();

  // The directory of the catalogue, where the ledger lies too.
  const std::string& directory() const { return directory_; }

  TitleRecord title;
  ExtendedRecord extended;
  PurchaseRecord purchase;

  platform::RecordFile title_file;
  platform::RecordFile extended_file;
  platform::RecordFile purchase_file;
  // Tools that write whole runs keep them here first, and commit once.
  Journal journal;

 private:
  // Record n of `file` written from `bytes`, the gap before it filled with `empty` records.
  void put(platform::RecordFile& file, int n, const std::string& bytes, std::string_view empty);

  platform::FileSystem& files_;
  std::string directory_;
  bool extended_end_of_file_ = false;
};

// The first free title slot, left in the title buffer; 1001 when the file is full.
int find_free_title_slot(Store& store);
// The first erased extended record from record 2 on, or the first past the end of the file; at
// most 1001.
int find_free_extended_record(Store& store);
// The record a new description would take; 0 when there is none to be had (the search stopped
// at record 1001 and another title's description is there). Nothing is written.
int available_extended_record(Store& store);
// Writes record n as a blank one of kind 99, so that it is taken before any title links to it;
// the extended buffer is left holding it.
void take_extended_record(Store& store, int n);
// Both at once: the record taken, or 0 with nothing written.
int reserve_extended_record(Store& store);

// The file work of menu option 9: the files copied to *.bak, then every title slot free, every
// purchase record empty and an extended-description file holding only its placeholder record,
// in one step.
void reset_files(Store& store);

// Holds an advisory lock on the title file of a directory for as long as it lives, so that a
// second program on the same catalogue can be refused before it starts.
class InstanceLock {
 public:
  InstanceLock(platform::FileSystem& files, const std::string& directory);
  ~InstanceLock();
  InstanceLock(const InstanceLock&) = delete;
  InstanceLock& operator=(const InstanceLock&) = delete;

  // True only when another open of the file holds the lock. A title file that cannot be
  // opened at all is no reason to refuse: start-up then reports the failure itself.
  bool held_by_another() const { return held_by_another_; }

 private:
  platform::FileSystem& files_;
  int fd_ = -1;
  bool held_by_another_ = false;
};

}  // namespace store
