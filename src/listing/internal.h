#pragma once
// What the files of the listings share among themselves.
#include <string>

namespace listing {

// Only A to Z and a to z change case: the accented letters of the PC set stay as they are.
std::string upper_case(std::string text);
std::string lower_case(std::string text);

// A number right-aligned in four columns, as the title lines show title numbers.
std::string four_columns(int n);

}  // namespace listing
