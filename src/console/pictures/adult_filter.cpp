#include "console/pictures/pictures.h"

namespace console::pictures {

ScreenImage adult_filter() { return picture({}); }

}  // namespace console::pictures
