#pragma once
// A title in use with plain, known codes, for the catalogues tests write; each test changes the
// fields it looks at.
#include <string>

#include "support/catalogue.h"

namespace testing_support {

inline TitleFields plain_title(const std::string& name) {
  TitleFields title;
  title.title = name;
  title.running_time = "117";
  title.medium = "V";
  title.classification = "S";
  title.chroma = "C";
  title.year = "79";
  title.counter_index = "0000";
  title.rating = "PG";
  title.sound = "S";
  title.noise_reduction = "N";
  return title;
}

}  // namespace testing_support
