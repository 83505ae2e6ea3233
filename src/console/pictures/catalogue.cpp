#include <array>
#include <memory>

#include "console/pictures/pictures.h"

namespace console {

const ScreenImage& screen_image(ScreenId id) {
  using Builder = ScreenImage (*)();
  static constexpr std::array<Builder, 26> builders = {
      pictures::main_menu,
      pictures::title_page,
      pictures::new_title_form,
      pictures::layout_choice,
      pictures::vertical_layout,
      pictures::horizontal_layout,
      pictures::description_columns_page,
      pictures::description_lines_page,
      pictures::listing_menu,
      pictures::letter_menu,
      pictures::reel_frame,
      pictures::general_frame,
      pictures::sorting_frame,
      pictures::title_list_frame,
      pictures::error_warning,
      pictures::instructions_frame,
      pictures::details_window,
      pictures::purchase_window_over_form,
      pictures::adult_filter,
      pictures::printer_window,
      pictures::key_strip,
      pictures::classification_list,
      pictures::purchase_window_over_title,
      pictures::introduction_1,
      pictures::introduction_2,
      pictures::introduction_3,
  };
  // Each is built at its first use, so a start pays only for the pictures it shows.
  static std::array<std::unique_ptr<const ScreenImage>, 26> built;
  static const ScreenImage none{};
  if (id < 0 || id >= 26) return none;
  auto& image = built[static_cast<std::size_t>(id)];
  if (!image) {
    auto fresh = std::make_unique<ScreenImage>(builders[static_cast<std::size_t>(id)]());
    flatten(*fresh);
    image = std::move(fresh);
  }
  return *image;
}

}  // namespace console
