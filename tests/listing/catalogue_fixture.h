#pragma once
// Catalogues written record by record into a test directory, and whole runs of the program
// over them.
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "app/app.h"
#include "support/catalogue.h"
#include "support/headless.h"
#include "support/plain_title.h"

namespace listing_fixture {

// A title in use with every field filled, as the new-title form would store it.
inline testing_support::TitleFields title(const std::string& text) {
  testing_support::TitleFields t = testing_support::plain_title(text);
  t.artist = "RUR ZEREZE";
  t.running_time = "90 ";
  t.classification = "D";
  t.short_description = "A QUIET FILM";
  t.year = "75";
  t.counter_index = "0123";
  return t;
}

struct Catalogue : testing_support::HeadlessTest {
  testing_support::Catalogue files;

  // Every slot not given is free, as after a reset.
  void write_titles(const std::map<int, testing_support::TitleFields>& titles) {
    files.titles = titles;
    files.write(dir.path.string());
  }
  // Extended records of one description text each (200 characters, rows one after another).
  void write_descriptions(const std::map<int, std::string>& texts) {
    files.descriptions = texts;
    files.extended_records = texts.empty() ? 1 : texts.rbegin()->first;
    files.write(dir.path.string());
  }

  // Runs the program over the catalogue until the keys run out.
  testing_support::Headless& run_keys(const std::string& script) { return start(script); }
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
