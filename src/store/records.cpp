#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string_view>

#include "store/store.h"

namespace store {

template <int Length>
void RecordBuffer<Length>::assign(std::string_view record) {
  bytes_.assign(record.substr(0, Length));
  bytes_.resize(Length, ' ');
}

template <int Length>
void RecordBuffer<Length>::set_text(int offset, int width, std::string_view value) {
  std::string field(value.substr(0, static_cast<std::size_t>(width)));
  field.resize(static_cast<std::size_t>(width), ' ');
  bytes_.replace(static_cast<std::size_t>(offset), field.size(), field);
}

template <int Length>
std::int16_t RecordBuffer<Length>::integer(int offset) const {
  auto low = static_cast<std::uint16_t>(byte(offset));
  auto high = static_cast<std::uint16_t>(byte(offset + 1));
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(low | (high << 8)));
}

template <int Length>
void RecordBuffer<Length>::set_integer(int offset, std::int16_t value) {
  auto bits = static_cast<std::uint16_t>(value);
  set_byte(offset, static_cast<std::uint8_t>(bits & 0xFF));
  set_byte(offset + 1, static_cast<std::uint8_t>(bits >> 8));
}

template class RecordBuffer<TitleLength>;
template class RecordBuffer<ExtendedLength>;
template class RecordBuffer<PurchaseLength>;

TitleRecord::TitleRecord() {
  set_status(FreeMarker);
  set_extended_form(0);
  set_extended_record(0);
}

int TitleRecord::extended_record_number() const {
  int n = extended_record();
  return n >= 1 && n <= LastExtendedRecord ? n : 0;
}

bool TitleRecord::has_extended_description() const {
  return (extended_form() == 1 || extended_form() == 2) && extended_record_number() != 0;
}

void PurchaseRecord::set_no_purchase() {
  set_purchased(NoPurchaseDate);
  set_last_viewed(NoPurchaseDate);
  set_cost(NoPurchaseCost);
}

std::string cost_text(std::string_view typed) {
  std::string whole, fraction;
  bool point = false;
  for (char ch : typed) {
    if (ch >= '0' && ch <= '9') {
      (point ? fraction : whole) += ch;
    } else if (ch == '.' && !point) {
      point = true;
    } else {
      break;
    }
  }
  whole.erase(0, whole.find_first_not_of('0'));
  fraction.erase(fraction.find_last_not_of('0') + 1);
  std::string number = whole;
  if (!fraction.empty()) number += "." + fraction;
  if (number.empty()) number = "0";
  // The blank stands where a sign would be, as numbers are written, when the field has room.
  if (number.size() < 8) number = " " + number;
  number.resize(8, ' ');
  return number;
}

double PurchaseRecord::cost_value() const {
  // Parsed by hand: a library parser would also take "inf", "nan" or hexadecimal forms out
  // of a damaged field.
  std::string field = cost();
  std::size_t i = field.find_first_not_of(' ');
  if (i == std::string::npos) return 0;
  double sign = 1;
  if (field[i] == '-' || field[i] == '+') sign = field[i++] == '-' ? -1 : 1;
  // The field is eight characters, so the digits fit exactly; one division rounds once.
  double digits = 0, divisor = 1;
  bool point = false;
  for (; i < field.size(); ++i) {
    char ch = field[i];
    if (ch == '.' && !point) {
      point = true;
    } else if (ch >= '0' && ch <= '9') {
      digits = digits * 10 + (ch - '0');
      if (point) divisor *= 10;
    } else {
      break;
    }
  }
  double value = sign * digits / divisor;
  // Older records hold large costs as single-precision text (" 1.2E+08"). The exponent is
  // bounded, so a damaged field still gives a finite value.
  if (i < field.size() && std::string_view("EeDd").find(field[i]) != std::string_view::npos) {
    int exponent_sign = 1, exponent = 0;
    if (++i < field.size() && (field[i] == '-' || field[i] == '+'))
      exponent_sign = field[i++] == '-' ? -1 : 1;
    for (; i < field.size() && field[i] >= '0' && field[i] <= '9'; ++i)
      exponent = std::min(exponent * 10 + (field[i] - '0'), 99);
    value *= std::pow(10.0, exponent_sign * exponent);
  }
  return value;
}

}  // namespace store
