#pragma once
// The three data files of the catalogue and their record buffers.
#include <string>

#include "platform/record_file.h"

namespace store {

inline constexpr const char* TitleFileName = "REELCHRN.DAT";
inline constexpr const char* ExtendedFileName = "REELCHR2.Dat";
inline constexpr const char* PurchaseFileName = "REELCHR3.DAT";
inline constexpr int TitleLength = 167;
inline constexpr int ExtendedLength = 201;
inline constexpr int PurchaseLength = 20;

struct Store {
  Store(platform::FileSystem& files, const std::string& directory)
      : title_file(files, directory, TitleFileName, TitleLength),
        extended_file(files, directory, ExtendedFileName, ExtendedLength),
        purchase_file(files, directory, PurchaseFileName, PurchaseLength) {}

  // Opens (creating when missing) the title, extended-description and purchase files, in
  // that order.
  void open_all();
  void close_all();
  // Makes every record written so far durable.
  void sync_all();

  platform::RecordFile title_file;
  platform::RecordFile extended_file;
  platform::RecordFile purchase_file;
};

}  // namespace store
