#pragma once
// What the files of the listings share among themselves.
#include <string>

#include "platform/cp437.h"

namespace listing {

using platform::lower_case;
using platform::upper_case;

// A number right-aligned in four columns, as the title lines show title numbers.
std::string four_columns(int n);

}  // namespace listing
