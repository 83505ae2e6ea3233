#pragma once
// What the files of the listings share among themselves.
#include <string>

#include "store/store.h"

namespace listing {

// Only A to Z and a to z change case: the accented letters of the PC set stay as they are.
std::string upper_case(std::string text);
std::string lower_case(std::string text);

// A title has an extended description only through a valid link: form 1 or 2 and a record
// from 1 to 1001. Nothing is read through any other.
bool has_extended_description(const store::TitleRecord& title);

}  // namespace listing
