#pragma once
// Fixture catalogues: title and extended records written into a test's directory before the
// program starts.
#include <string>
#include <utility>
#include <vector>

#include "platform/record_file.h"
#include "store/store.h"

namespace testing_support {

// A title in use with plain, known codes; tests change what they look at.
inline store::TitleRecord catalogue_title(const std::string& name) {
  store::TitleRecord title;
  title.set_status(store::InUseMarker);
  title.set_title(name);
  title.set_running_time("117");
  title.set_medium("V");
  title.set_classification("S");
  title.set_chroma("C");
  title.set_year("79");
  title.set_counter_index("0000");
  title.set_rating("PG");
  title.set_sound("S");
  title.set_noise_reduction("N");
  title.set_extended_form(0);
  title.set_extended_record(0);
  return title;
}

inline void write_catalogue(const std::string& directory,
                            const std::vector<std::pair<int, store::TitleRecord>>& titles,
                            const std::vector<std::pair<int, std::string>>& extended = {}) {
  store::Store store(platform::system_files(), directory);
  store.open_all();
  for (const auto& [n, title] : titles) {
    store.title = title;
    store.write_title(n);
  }
  for (const auto& [n, text] : extended) {
    store.extended.set_text(text);
    store.write_extended(n);
  }
  store.close_all();
}

}  // namespace testing_support
