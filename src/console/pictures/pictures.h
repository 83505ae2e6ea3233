/*
 * Declares the builders behind the stored screens. Each returns a fresh ScreenImage of rectangles
 * and text runs placed by screen row and column, and drawing is left to the window code. The
 * number after each declaration is the screen number, and the order here does not follow it. For a
 * picture opened as a window, the first rectangle is also the area saved and restored, so its
 * outer frame must come first.
 */
#pragma once
// The stored pictures, one function per picture, gathered by screen_image().
#include "console/console.h"

namespace console::pictures {

ScreenImage main_menu();            // 0
ScreenImage listing_menu();         // 8
ScreenImage new_title_form();       // 2
ScreenImage layout_choice();        // 3
ScreenImage vertical_layout();      // 4
ScreenImage horizontal_layout();    // 5
ScreenImage letter_menu();          // 9
ScreenImage reel_frame();           // 10
ScreenImage title_list_frame();     // 13
ScreenImage error_warning();        // 14
ScreenImage instructions_frame();   // 15
ScreenImage adult_filter();         // 18
ScreenImage printer_window();       // 19
ScreenImage key_strip();            // 20
ScreenImage classification_list();  // 21
ScreenImage introduction_1();       // 23
ScreenImage introduction_2();       // 24
ScreenImage introduction_3();       // 25

// The title display and the purchase details.
ScreenImage title_page();                  // 1
ScreenImage description_columns_page();    // 6
ScreenImage description_lines_page();      // 7
ScreenImage general_frame();               // 11
ScreenImage sorting_frame();               // 12
ScreenImage details_window();              // 16
ScreenImage purchase_window_over_form();   // 17
ScreenImage purchase_window_over_title();  // 22

}  // namespace console::pictures
