// The text forms the listings share: case changes, title numbers, trimmed fields.
#include <cstdio>

#include "listing/internal.h"

namespace listing {

std::string upper_case(std::string text) {
  for (char& ch : text)
    if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
  return text;
}

std::string lower_case(std::string text) {
  for (char& ch : text)
    if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch - 'A' + 'a');
  return text;
}

std::string four_columns(int n) {
  char text[16];
  std::snprintf(text, sizeof text, "%4d", n);
  return text;
}

}  // namespace listing
