/*
 * Builds the instructions frame and the introduction pages in layers. instructions_page lays down
 * a window with a shadow, introduction_page adds the heading and the key hint, and the public
 * builders supply the texts. add_texts puts each further layer at the end of the run list, so that
 * it is drawn over the frames and not blanked by them.
 */
#include "console/pictures/pictures.h"

namespace console::pictures {
namespace {

using platform::attribute;

constexpr std::uint8_t FullBlock = 219;

// The magenta is the shadow's, so this also serves the hint on row 24, which lies below the
// window's last row, 23.
constexpr std::uint8_t BlackOnMagenta = attribute(0, 5);
constexpr std::uint8_t BlackOnBlue = attribute(0, 1);
constexpr std::uint8_t BlackOnBlack = attribute(0, 0);
constexpr std::uint8_t Yellow = attribute(14, 1);
constexpr std::uint8_t White = attribute(15, 1);

// picture() turns the entries into runs, which are then moved behind those already present. The
// temporary picture lives as long as the loop because runs is a data member; an accessor returning
// a reference would leave the loop dangling before C++23.
void add_texts(ScreenImage& image, std::initializer_list<PictureEntry> texts) {
  for (auto& run : picture(texts).runs) image.runs.push_back(std::move(run));
}

// The frame every page of the instructions shares, with the page's own texts over it.
ScreenImage instructions_page(std::initializer_list<PictureEntry> texts) {
  // The window is drawn second and covers the overlap, leaving the shadow visible on columns 1 to
  // 4 and rows 24 and 25. The black blocks fill the two corners outside both frames, at the top
  // left and the bottom right, so that the four entries together cover all 25 rows of 80 cells.
  ScreenImage image = picture({
      frame(3, 1, 23, 77, Border::Double, BlackOnMagenta),  // the shadow
      frame(1, 5, 23, 76, Border::Double, BlackOnBlue),     // the window
      fill(1, 1, 2, 4, FullBlock, BlackOnBlack),
      fill(24, 78, 2, 3, FullBlock, BlackOnBlack),
  });
  add_texts(image, texts);
  return image;
}

// An introduction page: the heading, the page's paragraphs, and the hint on row 24 from
// `hint_col`.
ScreenImage introduction_page(int hint_col, std::initializer_list<PictureEntry> paragraphs) {
  ScreenImage image = instructions_page({
      text(2, 37, "INTRODUCTION", BlackOnBlue),
      text(24, hint_col, "hit any key to continue", BlackOnMagenta),
  });
  add_texts(image, paragraphs);
  return image;
}

}  // namespace

// Heading only, without a hint; it is white here, while the introduction pages have theirs in
// black.
ScreenImage instructions_frame() {
  return instructions_page({text(2, 37, "INSTRUCTIONS", White)});
}

// clang-format off
ScreenImage introduction_1() {
  // A coloured word is a run of its own, so the rest of its line must start where the word ends:
  // 13 letters from column 11 put the next run at 24. The doubled spaces pad the lines to a common
  // right edge; row 5 is 64 characters long and ends on column 74, as row 4 does.
  return introduction_page(30, {
      text(4, 11, "Reelchronicle", Yellow),
      text(4, 24, " is a customized data base for your  video tape and", White),
      text(5, 11, "disc collection. It will store 1,000 different titles along with", White),
      text(6, 11, "such information as  star,  year made,  year purchased,  type of", White),
      text(7, 11, "recording medium, rating, title number, desciption, and more. It", White),
      text(8, 11, "will then list them alphabetically or at your option,  sort them", White),
      text(9, 11, "by the information found in  any  of  the  different  catogories", White),
      text(10, 11, "listed.  In this way,  you may create a master list or different", White),
      text(11, 11, "selective lists based on any information you chose.", White),
  });
}

ScreenImage introduction_2() {
  // The hint and the paragraphs both start two columns further right than on the first page.
  return introduction_page(32, {
      text(9, 13, "If", Yellow),
      text(9, 15, " scanning seems slow, try running the data files on a", White),
      text(10, 13, "Ram disk.  An 286 class or faster is, of course, recom-", White),
      text(11, 13, "mended.  This program is CGA compatible. It must be run", White),
      text(12, 13, "with a  graphics  card.  If there are problems with the", White),
      text(13, 13, "display, make certain you are running in CGA mode.", White),
      text(15, 13, "It", Yellow),
      text(15, 15, "  is  recommended that  the  first time you run", White),
      text(16, 13, "REELCHRONICLE on your  computer,  you  use  Option 9 - DELETE", White),
      text(17, 13, "ALL FILES to initialize the program's THREE Data Files.", White),
      text(18, 13, "This will  insure that  the files  are  properly set-up", White),
      text(19, 13, "for first time use. This will,  of course,  destroy any", White),
      text(20, 13, "spurious   information   that   may  have  accidentally", White),
      text(21, 13, "gotten into the files.", White),
  });
}

ScreenImage introduction_3() {
  // The file names and sizes are plain text, so a change to the data files has to be repeated here
  // by hand.
  return introduction_page(32, {
      text(4, 13, "It", Yellow),
      text(4, 15, " is also wise to make back-up copies of the three data", White),
      text(5, 13, "files  once  you have started putting your Reelchronicle", White),
      text(6, 13, "information into them.", White),
      text(8, 13, "REELCHRN.DAT", Yellow),
      text(8, 25, " is always 167167 bytes in size no matter", White),
      text(9, 13, "how much ( or little ) information is in it.  This is", White),
      text(10, 13, "also true of REELCHR3.DAT, which always is made up of", White),
      text(11, 13, "20000 bytes. REELCHR2.DAT starts at 201 bytes in size", White),
      text(12, 13, "and increases by 201 bytes  every  time the  extended", White),
      text(13, 13, "description option is used with a title.", White),
      text(15, 13, "For", Yellow),
      text(15, 16, " a hard copy of the instructions, turn on your printer", White),
      text(16, 13, "and press the  F5  function  key.  Otherwise,  you may go", White),
      text(17, 13, "through the instructions  on  the  screen by pressing the", White),
      text(18, 13, "Page  Up and Page Down keys.  The  on-screen instructions", White),
      text(19, 13, "are available only at the  beginning  of the program.  To", White),
      text(20, 13, "call them again, you will have to re-start the program.", White),
  });
}

// clang-format on

}  // namespace console::pictures
