#pragma once
// The catalogue's vocabulary, written once: the code tables, the title record's fields, the
// stored screens and the function keys. Data only: the forms, listings, printers and tools
// derive their texts, widths and rules from here.
#include <span>
#include <string>
#include <string_view>

namespace catalogue {

// ---- Code tables ----

struct Code {
  std::string_view code;       // as typed and stored (a rating is padded to two characters)
  std::string_view name;       // the screen text, of the table's one width
  std::string_view list_line;  // the line of the list the forms show ("B - Beta Tape")
  std::string_view printed;    // the printed listing's text, where it differs from the name
  bool adult = false;          // hidden by the adult filter
};

struct CodeTable {
  std::string_view field;  // the field's name in the tools' messages
  std::span<const Code> codes;
  std::string_view not_entered;   // the name of a code the table does not hold
  std::string_view default_code;  // what the forms store when nothing is typed
};

extern const CodeTable Medium;
extern const CodeTable Classification;
extern const CodeTable Chroma;
extern const CodeTable Sound;
extern const CodeTable NoiseReduction;
extern const CodeTable Rating;

// The row of `code` (the comparison is exact, case included), or null.
const Code* find_code(const CodeTable& table, std::string_view code);
// The row of the code a field holds at its full width (the code padded with blanks), or null.
const Code* find_stored_code(const CodeTable& table, std::string_view stored);

// Display texts of the one-letter codes, each of one fixed width so that they overwrite each
// other in place: medium 12 characters, classification 13, sound 14. A code outside the table
// gives the table's not-entered text.
std::string medium_name(std::string_view code);
std::string classification_name(std::string_view code);
std::string sound_name(std::string_view code);
// Whether the sound is one of the table's, which the index card prints.
bool sound_entered(std::string_view code);

// The row whose code or name is `typed` (already upper-cased), or null.
const Code* find_rating(std::string_view typed);
// The stored code for a typed rating (already upper-cased), a code or a name, before it is
// padded to the two-character field: "NR" for anything not in the table.
std::string rating_code(std::string_view typed);
// The display text of a stored two-character rating code; an unknown code as it is stored,
// without its padding.
std::string rating_name(std::string_view code);
// Whether the rating typed as a listing criterion (its code, unpadded) is in the table.
bool known_rating(std::string_view code);
// Whether a stored rating is one the adult filter hides.
bool adult_rating(std::string_view stored);

// Chroma has no not-entered text; each place tests one letter of its own.
// Title display, change dialog and index card: "B & W" for "B", else "Color".
std::string chroma_name(std::string_view code);
// Printed listing: " Color" for "C", else "B&W".
std::string chroma_printed(std::string_view code);
// Selection criteria: "Color" for "C", else "B & W".
std::string chroma_criterion(std::string_view code);

// Noise reduction on the title display: "ON" for "Y", else "OFF"; in the change dialog
// "   (ON)" and "   (OFF)".
std::string noise_reduction_name(std::string_view code);
std::string noise_reduction_change(std::string_view code);

// ---- The title record's fields ----

struct TitleField {
  std::string_view name;  // as the tools name the column
  int offset;             // in the 167-byte record
  int width;
  char letter;  // of option 7's letter menu, or 0
};

namespace field {
inline constexpr TitleField Title{"title", 1, 40, 'A'};
inline constexpr TitleField Artist{"artist", 41, 28, 'B'};
inline constexpr TitleField RunningTime{"running_time", 69, 3, 'E'};
inline constexpr TitleField Medium{"medium", 72, 1, 'C'};
inline constexpr TitleField Classification{"classification", 73, 1, 'H'};
inline constexpr TitleField ShortDescription{"short_description", 74, 76, 'L'};
inline constexpr TitleField Chroma{"chroma", 150, 1, 'D'};
inline constexpr TitleField Year{"year", 151, 2, 'G'};
inline constexpr TitleField CounterIndex{"counter_index", 153, 4, 'F'};
inline constexpr TitleField Rating{"rating", 157, 2, 'K'};
inline constexpr TitleField Sound{"sound", 159, 1, 'I'};
inline constexpr TitleField NoiseReduction{"noise_reduction", 160, 1, 'J'};
}  // namespace field

// Option 7's last letter, M, changes the extended description, which is no field of its own.
inline constexpr char ExtendedDescriptionLetter = 'M';

// ---- The stored screens ----

enum ScreenId : int {
  MenuScreen = 0,
  TitlePage = 1,
  NewTitleForm = 2,
  LayoutChoice = 3,
  VerticalLayout = 4,
  HorizontalLayout = 5,
  ColumnsPage = 6,
  LinesPage = 7,
  ListingMenuScreen = 8,
  LetterMenu = 9,
  ReelFrame = 10,
  GeneralFrame = 11,
  SortingFrame = 12,
  TitleListFrame = 13,
  ErrorWarning = 14,
  InstructionsFrame = 15,
  DetailsWindow = 16,
  PurchaseOverForm = 17,
  AdultFilterWindow = 18,
  PrinterWindow = 19,
  KeyStripScreen = 20,
  ClassificationList = 21,
  PurchaseOverTitle = 22,
  Introduction1 = 23,
  Introduction2 = 24,
  Introduction3 = 25,
};
inline constexpr int ScreenCount = 26;

// ---- The function keys by what they do, as trap numbers (1 to 10 are F1 to F10) ----

namespace key {
inline constexpr int End = 1;                // F1
inline constexpr int KeyStrip = 2;           // F2
inline constexpr int TitleLabel = 3;         // F3
inline constexpr int IndexCard = 4;          // F4
inline constexpr int PrintInstructions = 5;  // F5, while the instructions are shown
inline constexpr int AdultFilter = 6;        // F6
inline constexpr int ShowPurchase = 7;       // F7
inline constexpr int ChangeViewed = 8;       // F8
inline constexpr int AddPurchase = 9;        // F9
inline constexpr int Instructions = 10;      // F10
}  // namespace key

}  // namespace catalogue
