#include "console/pictures/pictures.h"

namespace console::pictures {

ScreenImage main_menu() { return picture({}); }

}  // namespace console::pictures
