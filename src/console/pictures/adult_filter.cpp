/*
 * Builds the notice that adult titles will be left out of listings, drawn from the outside inwards
 * so that each box covers the middle of the one before.
 */
#include "console/pictures/pictures.h"

namespace console::pictures {

ScreenImage adult_filter() {
  using platform::attribute;
  return picture({
      frame(9, 9, 10, 54, Border::Single, attribute(15, 1)),
      fill(10, 10, 8, 52, 15, attribute(1, 3)),  // the sun symbol
      frame(11, 12, 6, 48, Border::Single, attribute(31, 1)),
      fill(12, 14, 4, 44, 219, attribute(0, 0)),  // full blocks
      text(13, 26, "F6 OPTION ENTERED", attribute(15, 0)),
      text(14, 20, "Adult Titles Will Not Be Listed", attribute(11, 0)),
  });
}

}  // namespace console::pictures
