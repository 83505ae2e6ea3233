// The pictures and the trace of the headless front end.
#include "platform/replay.h"

#include <gtest/gtest.h>

#include <regex>
#include <sstream>

namespace platform {
namespace {

struct Rect {
  int x, y, width;
  std::string fill;
};

std::vector<Rect> rectangles(const std::string& svg) {
  // The pattern fixes the order of the attributes and the height of 16, so a background written in
  // another form is not found and the count in the test falls short.
  static const std::regex rect(
      R"re(<rect x="(\d+)" y="(\d+)" width="(\d+)" height="16" fill="(#[0-9A-F]{6})"/>)re");
  std::vector<Rect> found;
  for (std::sregex_iterator it(svg.begin(), svg.end(), rect), end; it != end; ++it)
    found.push_back({std::stoi((*it)[1]), std::stoi((*it)[2]), std::stoi((*it)[3]), (*it)[4]});
  return found;
}

TEST(SvgPicture, BackgroundsTileEachRowWithOneRectanglePerRunOfAColour) {
  TextScreen screen;
  screen.set_colour(7, 1);
  screen.clear();
  for (int col = 10; col <= 20; ++col) screen.put(3, col, {'x', attribute(15, 4)});
  screen.put(3, 80, {' ', attribute(0, 2)});
  const std::string svg = svg_picture(screen);
  EXPECT_NE(svg.find("shape-rendering=\"crispEdges\""), std::string::npos);

  const auto found = rectangles(svg);
  // Each of the 25 rows gives at least one rectangle; row 3 has four, three more than the others.
  ASSERT_EQ(found.size(), 25u + 3u);
  int x = 0, y = 0;
  for (const auto& r : found) {
    // A new y means that the row before is complete: it must have reached 720, which is 80 columns
    // of 9 pixels.
    if (r.y != y) {
      EXPECT_EQ(x, 720) << "row at " << y << " ends at the right edge";
      EXPECT_EQ(r.y, y + 16);
      y = r.y;
      x = 0;
    }
    EXPECT_EQ(r.x, x) << "no gap before the rectangle at " << r.x << "," << r.y;
    x += r.width;
  }
  // No further row follows the last one to trigger the check in the loop.
  EXPECT_EQ(x, 720);
  // Row 3: blue, red (columns 10 to 20), blue, green.
  EXPECT_EQ(found[2].width, 9 * 9);
  // Rows 1 and 2 give one rectangle each, so row 3 starts at index 2.
  EXPECT_EQ(found[3].fill, "#AA0000");
  EXPECT_EQ(found[3].width, 11 * 9);
  EXPECT_EQ(found[5].fill, "#00AA00");
}

}  // namespace
}  // namespace platform
