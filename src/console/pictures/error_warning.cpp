#include "console/pictures/pictures.h"

namespace console::pictures {

ScreenImage error_warning() { return picture({}); }

}  // namespace console::pictures
