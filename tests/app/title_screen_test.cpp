/*
 * Checks the 40-column title picture and its animation on a bare TextScreen, without running the
 * program. The picture is compared at chosen cells, character and attribute together. For the
 * animation, a fixed list of colours takes the place of the random numbers, and a callback looks
 * at the screen at each step while it records the step. The two animation tests then judge the
 * recorded steps, one for the band colours and one for the random colours.
 */
#include <gtest/gtest.h>

#include <vector>

#include "app/internal.h"

namespace app {
namespace {

using platform::attribute;
using platform::Cell;
using platform::TextScreen;

TEST(TitlePicture, CellsAsDrawn) {
  TextScreen screen;
  screen.set_mode(40);
  // The colour is set before the clear, which fills the screen with it; the untouched cell at 2,2
  // is expected to be a blank in 15 on 1.
  screen.set_colour(15, 1);
  screen.clear();
  draw_title_picture(screen);
  struct Case {
    int row, col;
    std::uint8_t ch, attr;
  } cases[] = {
      {1, 1, 176, attribute(15, 1)},   {25, 40, 176, attribute(15, 1)},
      {12, 1, 176, attribute(15, 1)},  {12, 40, 176, attribute(15, 1)},
      {2, 2, ' ', attribute(15, 1)},   {3, 10, 201, attribute(14, 1)},
      {3, 30, 205, attribute(14, 1)},  {3, 31, 187, attribute(14, 1)},
      {8, 31, 186, attribute(14, 1)},  {9, 10, 200, attribute(14, 1)},
      {5, 11, 201, attribute(0, 1)},   {6, 30, 186, attribute(0, 1)},
      {7, 30, 188, attribute(0, 1)},   {6, 14, 'R', attribute(15, 1)},
      {6, 26, 'E', attribute(15, 1)},  {4, 3, '\\', attribute(9, 1)},
      {4, 7, '/', attribute(9, 1)},    {5, 4, '\\', attribute(9, 1)},
      {5, 6, '/', attribute(9, 1)},    {9, 38, 178, attribute(9, 1)},
      {10, 13, 213, attribute(15, 0)}, {10, 28, 184, attribute(15, 0)},
      {11, 15, 'F', attribute(15, 0)}, {11, 28, 179, attribute(15, 0)},
      {12, 13, 212, attribute(15, 0)}, {12, 28, 190, attribute(15, 0)},
      {13, 17, 'v', attribute(14, 1)}, {13, 24, '5', attribute(14, 1)},
  };
  for (const auto& c : cases)
    EXPECT_EQ(screen.cell(c.row, c.col), (Cell{c.ch, c.attr})) << c.row << "," << c.col;
}

struct Recorded {
  std::vector<AnimationStep> steps;
  std::vector<std::uint8_t> inner_box_attr;  // per pass, at its first step
};

Recorded animate(std::vector<int> colours) {
  TextScreen screen;
  screen.set_mode(40);
  draw_title_picture(screen);
  Recorded recorded;
  // The list starts over when it is used up. It must hold at least two different colours other
  // than 1, or a draw that refuses blue and the colour before it would find nothing to take.
  std::size_t next = 0;
  animate_title(
      screen, [&] { return colours[next++ % colours.size()]; },
      [&](const AnimationStep& step) {
        recorded.steps.push_back(step);
        // A pass begins at step 1, so this adds one entry per pass, in the same order as the bands
        // the test collects.
        if (step.step == 1) recorded.inner_box_attr.push_back(screen.cell(5, 11).attr);
        // The top edge is followed to the right and the bottom edge to the left: step 1 looks at
        // columns 12 and 29, step 18 at columns 29 and 12.
        EXPECT_EQ(screen.cell(4, 11 + step.step).attr, attribute(step.top_colour, 1));
        EXPECT_EQ(screen.cell(8, 30 - step.step).attr, attribute(step.bottom_colour, 1));
      });
  return recorded;
}

TEST(TitleAnimation, BandColoursSkipBlueAndWhiteAndBlinkBlackAtFourteen) {
  Recorded recorded = animate({3, 5});
  // 49 passes of 18 steps each.
  ASSERT_EQ(recorded.steps.size(), 49u * 18u);
  std::vector<int> bands;
  for (const auto& step : recorded.steps)
    if (step.step == 1) bands.push_back(step.band);
  EXPECT_EQ(std::vector<int>(bands.begin(), bands.begin() + 9),
            (std::vector<int>{9, 10, 11, 12, 13, 14, 0, 2, 3}));
  for (std::size_t pass = 0; pass < bands.size(); ++pass) {
    EXPECT_NE(bands[pass], 1);
    EXPECT_NE(bands[pass], 15);
    // The inner box runs two colours ahead of the band: band 9 gives 11. Band 14 gives 16, which
    // is colour 0 with the blinking added.
    EXPECT_EQ(recorded.inner_box_attr[pass], attribute(bands[pass] + 2, 1));
  }
  EXPECT_EQ(recorded.inner_box_attr[5], attribute(16, 1));  // band 14: black, blinking
}

TEST(TitleAnimation, RandomColoursAreNeverBlueNorTheOneJustDrawn) {
  // The generator repeats itself and offers blue; the draw must refuse both.
  Recorded recorded = animate({0, 1, 7, 7, 1, 7, 4, 4, 12});
  const auto& steps = recorded.steps;
  EXPECT_EQ(steps[0].top_colour, 7);  // 0 is the colour "drawn before" the first draw
  EXPECT_EQ(steps[0].bottom_colour, 0);
  // Starts at 1 because each step is compared with the one before it. The bottom edge takes the
  // colour the top edge had a step earlier, so no step needs a second draw for it.
  for (std::size_t i = 1; i < steps.size(); ++i) {
    EXPECT_NE(steps[i].top_colour, 1);
    EXPECT_NE(steps[i].top_colour, steps[i - 1].top_colour) << i;
    EXPECT_EQ(steps[i].bottom_colour, steps[i - 1].top_colour) << i;
  }
}

}  // namespace
}  // namespace app
