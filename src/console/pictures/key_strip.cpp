#include "console/pictures/pictures.h"

namespace console::pictures {

ScreenImage key_strip() { return picture({}); }

}  // namespace console::pictures
