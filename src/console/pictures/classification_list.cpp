#include "console/pictures/pictures.h"

namespace console::pictures {
namespace {

constexpr std::uint8_t White = platform::attribute(15, 1);
constexpr std::uint8_t Grey = platform::attribute(7, 1);

}  // namespace

// The codes and names of the classifications in two columns, over whatever frame the caller
// drew.
ScreenImage classification_list() {
  // clang-format off
  return picture({
      // The blue ground under both columns, as far as the longest name.
      fill(14, 24, 7, 37, ' ', White),

      text(14, 24, "A", White), text(14, 26, "-", Grey), text(14, 28, "Action", White),
      text(15, 24, "C", White), text(15, 26, "-", Grey), text(15, 28, "Comedy", White),
      text(16, 24, "D", White), text(16, 26, "-", Grey), text(16, 28, "Drama", White),
      text(17, 24, "H", White), text(17, 26, "-", Grey), text(17, 28, "Home Movies", White),
      text(18, 24, "I", White), text(18, 26, "-", Grey), text(18, 28, "Instruction", White),
      text(19, 24, "M", White), text(19, 26, "-", Grey), text(19, 28, "Musical", White),
      text(20, 24, "K", White), text(20, 26, "-", Grey), text(20, 28, "Children", White),

      text(14, 44, "U", White), text(14, 46, "-", Grey), text(14, 48, "Music", White),
      text(15, 44, "N", White), text(15, 46, "-", Grey), text(15, 48, "Dance", White),
      text(16, 44, "O", White), text(16, 46, "-", Grey), text(16, 48, "Documentary", White),
      text(17, 44, "P", White), text(17, 46, "-", Grey), text(17, 48, "Sports", White),
      text(18, 44, "S", White), text(18, 46, "-", Grey), text(18, 48, "Sci-Fi/Horror", White),
      text(19, 44, "W", White), text(19, 46, "-", Grey), text(19, 48, "Western", White),
      text(20, 44, "X", White), text(20, 46, "-", Grey), text(20, 48, "Misc.", White),
  });
  // clang-format on
}

}  // namespace console::pictures
