#pragma once
// A small catalogue written byte by byte, and the three files read back whole, so that a test
// can say exactly which bytes an operation changed.
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "support/headless.h"

namespace testing_support {

inline std::string padded(std::string text, std::size_t width) {
  text.resize(width, ' ');
  return text;
}

inline std::string int16_bytes(int value) {
  const auto bits = static_cast<std::uint16_t>(value);
  return {static_cast<char>(bits & 0xFF), static_cast<char>(bits >> 8)};
}

// One title record: the fixed fields of a known title under its own status, title and links.
inline std::string title_bytes(std::uint8_t status, const std::string& title, int form = 0,
                               int record = 0) {
  std::string bytes(1, static_cast<char>(status));
  bytes += padded(title, 40);
  bytes += padded("Ridley Scott", 28);
  bytes += "117";
  bytes += "V";  // medium
  bytes += "S";  // classification
  bytes += padded("In space no one can hear you scream", 76);
  bytes += "C";  // chroma
  bytes += "79";
  bytes += "0123";
  bytes += "R ";
  bytes += "S";  // sound
  bytes += "N";  // noise reduction
  bytes += int16_bytes(form) + int16_bytes(record);
  bytes += "  ";
  return bytes;
}

inline std::string extended_bytes(std::uint8_t kind, const std::string& text) {
  return static_cast<char>(kind) + padded(text, 200);
}

inline constexpr int TitleBytes = 167, ExtendedBytes = 201, PurchaseBytes = 20;
inline const std::string Bought = "010291123191 12.5   ";
inline const std::string NoPurchase = ".+    .+    00000000";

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
  std::string title(int n) const { return titles.substr((n - 1) * TitleBytes, TitleBytes); }
  std::string extended_record(int n) const {
    return extended.substr((n - 1) * ExtendedBytes, ExtendedBytes);
  }
};

}  // namespace testing_support
