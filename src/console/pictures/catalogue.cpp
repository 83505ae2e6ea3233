/*
 * Hands out the finished picture for a screen id. A table made at compile time pairs ids with
 * builder functions; the first request for an id runs its builder, flattens the result and stores
 * it, and later requests get that same object. An id outside the table gets an empty picture.
 */
#include <array>
#include <memory>

#include "console/pictures/pictures.h"

namespace console {

const ScreenImage& screen_image(ScreenId id) {
  using Builder = ScreenImage (*)();
  // Slots are filled by id, so the order of these lines is free, but a slot left out stays null
  // and would be called at its first use; a new id below ScreenCount needs a line here.
  static constexpr auto builders = [] {
    std::array<Builder, catalogue::ScreenCount> builders{};
    builders[catalogue::MenuScreen] = pictures::main_menu;
    builders[catalogue::TitlePage] = pictures::title_page;
    builders[catalogue::NewTitleForm] = pictures::new_title_form;
    builders[catalogue::LayoutChoice] = pictures::layout_choice;
    builders[catalogue::VerticalLayout] = pictures::vertical_layout;
    builders[catalogue::HorizontalLayout] = pictures::horizontal_layout;
    builders[catalogue::ColumnsPage] = pictures::description_columns_page;
    builders[catalogue::LinesPage] = pictures::description_lines_page;
    builders[catalogue::ListingMenuScreen] = pictures::listing_menu;
    builders[catalogue::LetterMenu] = pictures::letter_menu;
    builders[catalogue::ReelFrame] = pictures::reel_frame;
    builders[catalogue::GeneralFrame] = pictures::general_frame;
    builders[catalogue::SortingFrame] = pictures::sorting_frame;
    builders[catalogue::TitleListFrame] = pictures::title_list_frame;
    builders[catalogue::ErrorWarning] = pictures::error_warning;
    builders[catalogue::InstructionsFrame] = pictures::instructions_frame;
    builders[catalogue::DetailsWindow] = pictures::details_window;
    builders[catalogue::PurchaseOverForm] = pictures::purchase_window_over_form;
    builders[catalogue::AdultFilterWindow] = pictures::adult_filter;
    builders[catalogue::PrinterWindow] = pictures::printer_window;
    builders[catalogue::KeyStripScreen] = pictures::key_strip;
    builders[catalogue::ClassificationList] = pictures::classification_list;
    builders[catalogue::PurchaseOverTitle] = pictures::purchase_window_over_title;
    builders[catalogue::Introduction1] = pictures::introduction_1;
    builders[catalogue::Introduction2] = pictures::introduction_2;
    builders[catalogue::Introduction3] = pictures::introduction_3;
    return builders;
  }();
  // Each is built at its first use, so a start pays only for the pictures it shows.
  static std::array<std::unique_ptr<const ScreenImage>, catalogue::ScreenCount> built;
  static const ScreenImage none{};
  // This test must come before the casts, which would turn an id of -1 into a huge index.
  if (id < 0 || id >= catalogue::ScreenCount) return none;
  auto& image = built[static_cast<std::size_t>(id)];
  if (!image) {
    // The slot is filled only after building and flattening succeed, so an exception from either
    // leaves it empty and the next call starts again.
    auto fresh = std::make_unique<ScreenImage>(builders[static_cast<std::size_t>(id)]());
    flatten(*fresh);
    image = std::move(fresh);
  }
  return *image;
}

}  // namespace console
