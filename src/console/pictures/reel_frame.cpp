#include "console/pictures/pictures.h"

namespace console::pictures {

ScreenImage reel_frame() { return picture({}); }

}  // namespace console::pictures
