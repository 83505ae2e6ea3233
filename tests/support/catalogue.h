#pragma once
// Catalogues for tests, written byte by byte as the file layout gives them, not through the
// program's own record code.
#include <cstdint>
#include <fstream>
#include <map>
#include <string>

namespace testing_support {

inline std::string padded(std::string text, std::size_t width) {
  text.resize(width, ' ');
  return text;
}

inline std::string little_endian(std::int16_t value) {
  const auto bits = static_cast<std::uint16_t>(value);
  return {static_cast<char>(bits & 0xFF), static_cast<char>(bits >> 8)};
}

// The fields of one title record, each cut or padded to its width when written.
struct TitleFields {
  std::uint8_t status = 0;
  std::string title, artist, running_time, medium, classification, short_description, chroma, year,
      counter_index, rating, sound, noise_reduction;
  std::int16_t extended_form = 0, extended_record = 0;

  std::string bytes() const {
    return std::string(1, static_cast<char>(status)) + padded(title, 40) + padded(artist, 28) +
           padded(running_time, 3) + padded(medium, 1) + padded(classification, 1) +
           padded(short_description, 76) + padded(chroma, 1) + padded(year, 2) +
           padded(counter_index, 4) + padded(rating, 2) + padded(sound, 1) +
           padded(noise_reduction, 1) + little_endian(extended_form) +
           little_endian(extended_record) + "  ";
  }
};

inline const std::string NoPurchase = ".+    .+    00000000";

// A free title record as a reset writes it: status 7, every field blank, no links.
inline std::string free_title_bytes() {
  TitleFields free;
  free.status = 7;
  return free.bytes();
}

// Records by number; every other record is free (titles), erased (descriptions, record 1 the
// placeholder) or without purchase details. The counts are the files' lengths in records.
struct Catalogue {
  std::map<int, TitleFields> titles;
  std::map<int, std::string> descriptions;  // the 200 characters of text, kind 0
  std::map<int, std::string> purchases;     // 20 bytes each
  int title_records = 1001, extended_records = 1, purchase_records = 1000;

  void write(const std::string& directory) const {
    std::ofstream title_file(directory + "/REELCHRN.DAT", std::ios::binary);
    for (int n = 1; n <= title_records; ++n) {
      auto found = titles.find(n);
      title_file << (found != titles.end() ? found->second.bytes() : free_title_bytes());
    }
    std::ofstream extended_file(directory + "/REELCHR2.Dat", std::ios::binary);
    for (int n = 1; n <= extended_records; ++n) {
      auto found = descriptions.find(n);
      if (found != descriptions.end()) {
        extended_file << '\0' << padded(found->second, 200);
      } else {
        extended_file << static_cast<char>(n == 1 ? 255 : 101) << std::string(200, ' ');
      }
    }
    std::ofstream purchase_file(directory + "/REELCHR3.DAT", std::ios::binary);
    for (int n = 1; n <= purchase_records; ++n) {
      auto found = purchases.find(n);
      purchase_file << (found != purchases.end() ? found->second : NoPurchase);
    }
  }
};

}  // namespace testing_support
