#pragma once
// The stored pictures, one function per picture, gathered by screen_image().
#include "console/console.h"

namespace console::pictures {

ScreenImage main_menu();            // 0
ScreenImage reel_frame();           // 10
ScreenImage title_list_frame();     // 13
ScreenImage error_warning();        // 14
ScreenImage instructions_frame();   // 15
ScreenImage adult_filter();         // 18
ScreenImage key_strip();            // 20
ScreenImage classification_list();  // 21
ScreenImage introduction_1();       // 23
ScreenImage introduction_2();       // 24
ScreenImage introduction_3();       // 25

}  // namespace console::pictures
