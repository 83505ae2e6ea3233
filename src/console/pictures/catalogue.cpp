#include <array>

#include "console/pictures/pictures.h"

namespace console {

const ScreenImage& screen_image(ScreenId id) {
  static const std::array<ScreenImage, 26> all = [] {
    std::array<ScreenImage, 26> images{};
    images[0] = pictures::main_menu();
    images[1] = pictures::title_page();
    images[2] = pictures::new_title_form();
    images[3] = pictures::layout_choice();
    images[4] = pictures::vertical_layout();
    images[5] = pictures::horizontal_layout();
    images[6] = pictures::description_columns_page();
    images[7] = pictures::description_lines_page();
    images[8] = pictures::listing_menu();
    images[9] = pictures::letter_menu();
    images[10] = pictures::reel_frame();
    images[11] = pictures::general_frame();
    images[12] = pictures::sorting_frame();
    images[13] = pictures::title_list_frame();
    images[14] = pictures::error_warning();
    images[15] = pictures::instructions_frame();
    images[16] = pictures::details_window();
    images[17] = pictures::purchase_window_over_form();
    images[18] = pictures::adult_filter();
    images[19] = pictures::printer_window();
    images[20] = pictures::key_strip();
    images[21] = pictures::classification_list();
    images[22] = pictures::purchase_window_over_title();
    images[23] = pictures::introduction_1();
    images[24] = pictures::introduction_2();
    images[25] = pictures::introduction_3();
    for (ScreenImage& image : images) flatten(image);
    return images;
  }();
  static const ScreenImage none{};
  return id >= 0 && id < 26 ? all[static_cast<std::size_t>(id)] : none;
}

}  // namespace console
