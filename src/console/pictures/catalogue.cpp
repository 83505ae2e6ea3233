#include <array>

#include "console/pictures/pictures.h"

namespace console {

const ScreenImage& screen_image(ScreenId id) {
  static const std::array<ScreenImage, catalogue::ScreenCount> all = [] {
    std::array<ScreenImage, catalogue::ScreenCount> images{};
    images[catalogue::MenuScreen] = pictures::main_menu();
    images[catalogue::TitlePage] = pictures::title_page();
    images[catalogue::NewTitleForm] = pictures::new_title_form();
    images[catalogue::LayoutChoice] = pictures::layout_choice();
    images[catalogue::VerticalLayout] = pictures::vertical_layout();
    images[catalogue::HorizontalLayout] = pictures::horizontal_layout();
    images[catalogue::ColumnsPage] = pictures::description_columns_page();
    images[catalogue::LinesPage] = pictures::description_lines_page();
    images[catalogue::ListingMenuScreen] = pictures::listing_menu();
    images[catalogue::LetterMenu] = pictures::letter_menu();
    images[catalogue::ReelFrame] = pictures::reel_frame();
    images[catalogue::GeneralFrame] = pictures::general_frame();
    images[catalogue::SortingFrame] = pictures::sorting_frame();
    images[catalogue::TitleListFrame] = pictures::title_list_frame();
    images[catalogue::ErrorWarning] = pictures::error_warning();
    images[catalogue::InstructionsFrame] = pictures::instructions_frame();
    images[catalogue::DetailsWindow] = pictures::details_window();
    images[catalogue::PurchaseOverForm] = pictures::purchase_window_over_form();
    images[catalogue::AdultFilterWindow] = pictures::adult_filter();
    images[catalogue::PrinterWindow] = pictures::printer_window();
    images[catalogue::KeyStripScreen] = pictures::key_strip();
    images[catalogue::ClassificationList] = pictures::classification_list();
    images[catalogue::PurchaseOverTitle] = pictures::purchase_window_over_title();
    images[catalogue::Introduction1] = pictures::introduction_1();
    images[catalogue::Introduction2] = pictures::introduction_2();
    images[catalogue::Introduction3] = pictures::introduction_3();
    return images;
  }();
  static const ScreenImage none{};
  return id >= 0 && id < catalogue::ScreenCount ? all[static_cast<std::size_t>(id)] : none;
}

}  // namespace console
