#pragma once
// A small catalogue written byte by byte, and the three files read back whole, so that a test
// can say exactly which bytes an operation changed.
#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "app/app.h"
#include "support/catalogue.h"
#include "support/headless.h"
#include "support/plain_title.h"

namespace maintenance_fixture {

using testing_support::Headless;
using testing_support::HeadlessTest;
using testing_support::read_bytes;
using testing_support::TempDir;

using testing_support::little_endian;
using testing_support::NoPurchase;
using testing_support::padded;

// One title record: the fixed fields of a known title under its own status, title and links.
inline std::string title_bytes(std::uint8_t status, const std::string& title, int form = 0,
                               int record = 0) {
  testing_support::TitleFields fields = testing_support::plain_title(title);
  fields.status = status;
  fields.artist = "Ridley Scott";
  fields.short_description = "In space no one can hear you scream";
  fields.counter_index = "0123";
  fields.rating = "R";
  fields.extended_form = static_cast<std::int16_t>(form);
  fields.extended_record = static_cast<std::int16_t>(record);
  return fields.bytes();
}

inline std::string extended_bytes(std::uint8_t kind, const std::string& text) {
  return static_cast<char>(kind) + padded(text, 200);
}

inline constexpr int TitleBytes = 167, ExtendedBytes = 201, PurchaseBytes = 20;
inline const std::string Bought = "010291123191 12.5   ";

// The three files of a catalogue, byte for byte.
struct Catalogue {
  std::string titles, extended, purchases;
  friend bool operator==(const Catalogue&, const Catalogue&) = default;

  static Catalogue read(const TempDir& dir) {
    return {read_bytes(dir.file("REELCHRN.DAT")), read_bytes(dir.file("REELCHR2.Dat")),
            read_bytes(dir.file("REELCHR3.DAT"))};
  }
  void write(const TempDir& dir) const {
    std::ofstream(dir.file("REELCHRN.DAT"), std::ios::binary) << titles;
    std::ofstream(dir.file("REELCHR2.Dat"), std::ios::binary) << extended;
    std::ofstream(dir.file("REELCHR3.DAT"), std::ios::binary) << purchases;
  }

  // The bytes at `offset` of title n (or extended or purchase record n) replaced.
  void set_title(int n, int offset, const std::string& bytes) {
    titles.replace((n - 1) * TitleBytes + offset, bytes.size(), bytes);
  }
  void set_extended(int n, const std::string& bytes) {
    extended.replace((n - 1) * ExtendedBytes, bytes.size(), bytes);
  }
  void set_purchase(int n, const std::string& bytes) {
    purchases.replace((n - 1) * PurchaseBytes, bytes.size(), bytes);
  }
  std::string extended_record(int n) const {
    return extended.substr((n - 1) * ExtendedBytes, ExtendedBytes);
  }
};

inline std::string lines_of(const std::string& name, int count, int width) {
  std::string text;
  for (int line = 1; line <= count; ++line)
    text += padded(name + " line " + std::to_string(line), width);
  return text;
}

// Titles 1 to 11 and descriptions 1 to 5:
//  1 ALIEN, table in record 2        2 THE FLY, paragraph in record 3
//  3 free, its old link names 2      4 BRAZIL, no description
//  5 and 6 both name record 4        7 link -3, 8 link 5000, 9 link past the end (record 9)
// 10 a damaged status (9)            11 form 7 naming record 3 (no description)
// Record 5 is erased, so it is the one a new description takes.
inline Catalogue fixture() {
  Catalogue c;
  c.titles = title_bytes(0, "ALIEN", 1, 2) + title_bytes(0, "THE FLY", 2, 3) +
             title_bytes(7, "OLD TITLE", 1, 2) + title_bytes(0, "BRAZIL") +
             title_bytes(0, "TWIN ONE", 1, 4) + title_bytes(0, "TWIN TWO", 1, 4) +
             title_bytes(0, "MINUS THREE", 1, -3) + title_bytes(0, "FIVE THOUSAND", 2, 5000) +
             title_bytes(0, "PAST THE END", 1, 9) + title_bytes(9, "DAMAGED STATUS") +
             title_bytes(0, "FORM SEVEN", 7, 3);
  c.extended = extended_bytes(255, "") + extended_bytes(99, lines_of("ALIEN", 10, 20)) +
               extended_bytes(99, lines_of("FLY", 4, 50)) +
               extended_bytes(0, lines_of("TWIN", 10, 20)) + extended_bytes(101, "");
  for (int n = 1; n <= 11; ++n) c.purchases += Bought;
  return c;
}

// Each file compared whole; a difference is reported by its record and byte.
inline void expect_same_files(const Catalogue& actual, const Catalogue& expected) {
  auto compare = [](const char* name, const std::string& got, const std::string& want, int length) {
    if (got == want) return;
    const auto at = static_cast<std::size_t>(
        std::mismatch(got.begin(), got.end(), want.begin(), want.end()).first - got.begin());
    auto byte = [at](const std::string& bytes) {
      return at < bytes.size() ? std::to_string(static_cast<unsigned char>(bytes[at])) : "none";
    };
    ADD_FAILURE() << name << " (" << got.size() << " bytes, expected " << want.size()
                  << "): record " << at / length + 1 << " byte " << at % length << " is "
                  << byte(got) << ", expected " << byte(want);
  };
  compare("title file", actual.titles, expected.titles, TitleBytes);
  compare("extended file", actual.extended, expected.extended, ExtendedBytes);
  compare("purchase file", actual.purchases, expected.purchases, PurchaseBytes);
}

// Fails the writes to one of the files after the first `allowed` of them.
struct FailingWrites : platform::FileSystem {
  std::string failing;  // a name, without regard to case
  int allowed = 0;
  int fd = -1;
  int open(const std::string& path, int flags, int mode) override {
    int result = FileSystem::open(path, flags, mode);
    std::string lower;
    for (char ch : path) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    if (lower.ends_with(failing)) fd = result;
    return result;
  }
  ssize_t pwrite(int file, const void* buffer, size_t count, off_t offset) override {
    if (file == fd && allowed-- <= 0) return -ENOSPC;
    return FileSystem::pwrite(file, buffer, count, offset);
  }
};

struct MaintenanceTest : HeadlessTest {
  Catalogue before = fixture();

  // `record` keeps every screen shown, for messages seen only during a pause.
  Headless& start(const std::string& script, bool record = false,
                  platform::FileSystem& files = platform::system_files()) {
    run.reset();
    before.write(dir);
    return HeadlessTest::start(script, record, files);
  }
  Catalogue after() const { return Catalogue::read(dir); }

  // Keys of option 7 for title n, up to the letter menu.
  static std::string option7(int n) { return "7" + std::to_string(n) + "{Enter}"; }
};

}  // namespace maintenance_fixture
