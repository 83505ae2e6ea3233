#pragma once
// What the files of the shell share among themselves.
#include <functional>

#include "platform/text_screen.h"
#include "program.h"

namespace app {

void draw_title_picture(platform::TextScreen& screen);

// The colours of one animation step, for whoever draws them.
struct AnimationStep {
  int pass;           // 1 to 49
  int step;           // 1 to 18
  int band;           // the band colour c of the pass
  int top_colour;     // drawn at row 4
  int bottom_colour;  // drawn at row 8
};

// 49 passes of 18 steps; `random_colour` gives a whole number 0 to 15.
void animate_title(platform::TextScreen& screen, const std::function<int()>& random_colour,
                   const std::function<void(const AnimationStep&)>& after_step);

void run_title_animation(Program& p);

}  // namespace app
