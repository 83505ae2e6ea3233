// The text forms the listings share: title numbers, trimmed fields.
#include <cstdio>

#include "listing/internal.h"

namespace listing {

std::string four_columns(int n) {
  char text[16];
  std::snprintf(text, sizeof text, "%4d", n);
  return text;
}

}  // namespace listing
