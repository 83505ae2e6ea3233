#pragma once
// Catalogues written record by record into a test directory, and whole runs of the program
// over them.
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "app/app.h"
#include "store/store.h"
#include "support/headless.h"

namespace listing_fixture {

// A title in use with every field filled, as the new-title form would store it.
inline store::TitleRecord title(const std::string& text) {
  store::TitleRecord t;
  t.set_status(store::InUseMarker);
  t.set_title(text);
  t.set_artist("RUR ZEREZE");
  t.set_running_time("90 ");
  t.set_medium("V");
  t.set_classification("D");
  t.set_short_description("A QUIET FILM");
  t.set_chroma("C");
  t.set_year("75");
  t.set_counter_index("0123");
  t.set_rating("PG");
  t.set_sound("S");
  t.set_noise_reduction("N");
  t.set_extended_form(0);
  t.set_extended_record(0);
  return t;
}

template <typename Record>
void write_records(const std::string& path, const std::map<int, Record>& records) {
  std::fstream file(path, std::ios::binary | std::ios::in | std::ios::out);
  if (!file) file.open(path, std::ios::binary | std::ios::out);
  for (const auto& [number, record] : records) {
    file.seekp(static_cast<std::streamoff>(number - 1) * Record::length);
    file.write(record.bytes().data(), Record::length);
  }
}

struct Catalogue : testing_support::HeadlessTest {
  // Every slot not given is free, as after a reset.
  void write_titles(const std::map<int, store::TitleRecord>& titles) {
    std::map<int, store::TitleRecord> all = titles;
    for (int n = 1; n <= store::LastTitleRecord; ++n) all.try_emplace(n);
    write_records(dir.file(store::TitleFileName), all);
  }
  // Extended records of one description text each (200 characters, rows one after another).
  void write_descriptions(const std::map<int, std::string>& texts) {
    std::map<int, store::ExtendedRecord> records;
    for (const auto& [number, text] : texts) {
      records[number].set_kind(1);
      records[number].set_text(text);
    }
    write_records(dir.file(store::ExtendedFileName), records);
  }

  // Runs the program over the catalogue until the keys run out.
  testing_support::Headless& run_keys(const std::string& script) {
    testing_support::Headless& h = headless(script);
    app::run(h.program);
    return h;
  }

  // The dumps the script asked for, in order, then the one made when the keys ran out.
  std::vector<std::string> dumps() const {
    std::vector<std::string> out;
    const std::string all = run->dumps.str();
    for (std::size_t at = 0; at < all.size();) {
      const auto end = all.find("--\n", at);
      out.push_back(all.substr(at, end - at));
      at = end + 3;
    }
    return out;
  }
};

// The rows of one text dump.
inline std::vector<std::string> rows_of(const std::string& dump) {
  std::vector<std::string> rows;
  for (std::size_t at = 0; at < dump.size();) {
    const auto end = dump.find('\n', at);
    rows.push_back(dump.substr(at, end - at));
    at = end + 1;
  }
  return rows;
}

}  // namespace listing_fixture
