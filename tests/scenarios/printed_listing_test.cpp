// Options 5 and 6 on the printer, run as a user runs them, compared byte for byte with the
// printer file.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/app.h"
#include "platform/errors.h"
#include "support/filling_disk.h"
#include "support/headless.h"
#include "support/plain_title.h"

namespace {

using namespace std::string_literals;
using testing_support::Catalogue;
using testing_support::FillingDisk;
using testing_support::Headless;
using testing_support::HeadlessTest;
using testing_support::padded;
using testing_support::plain_title;
using testing_support::read_bytes;
using testing_support::TitleFields;

// Splits at CR LF and drops the line ends. A remainder without one is kept but marked, so "A\r\nB"
// gives "A" and "B<no line end>" and cannot pass for a complete line. Empty input gives no lines,
// and a final line end adds no empty one.
std::vector<std::string> lines_of(const std::string& bytes) {
  std::vector<std::string> lines;
  for (std::size_t at = 0; at < bytes.size();) {
    std::size_t end = bytes.find("\r\n", at);
    if (end == std::string::npos) {
      lines.push_back(bytes.substr(at) + "<no line end>");
      break;
    }
    lines.push_back(bytes.substr(at, end - at));
    at = end + 2;
  }
  return lines;
}

// Fixture for whole runs of options 5 and 6. Tests write a catalogue into the test directory, run
// a key script and compare the printer file; data_files joins the three data files so that one
// comparison before and after shows whether printing changed them.
struct PrintedListingTest : HeadlessTest {
  std::string printed() const { return read_bytes(dir.file("LPT1.TXT")); }
  std::string data_files() const {
    return read_bytes(dir.file("REELCHRN.DAT")) + read_bytes(dir.file("REELCHR2.Dat")) +
           read_bytes(dir.file("REELCHR3.DAT"));
  }
  // Titles T001, T002, ... as numbers 1 to count, each with the extended form given.
  void numbered_titles(int count, int form = 0) {
    Catalogue catalogue;
    for (int n = 1; n <= count; ++n) {
      char name[8];
      std::snprintf(name, sizeof name, "T%03d", n);
      TitleFields title = plain_title(name);
      // Form 0 leaves the title without a link to an extended description.
      if (form) {
        title.extended_form = static_cast<std::int16_t>(form);
        title.extended_record = static_cast<std::int16_t>(n + 1);
        // 200 characters fill either form exactly: two columns of five rows of 20, or four rows of
        // 50.
        catalogue.descriptions[n + 1] = std::string(200, 'e');
      }
      catalogue.titles[n] = title;
    }
    // Title n uses record n + 1, so seven titles take records 2 to 8 and the file must count 8.
    catalogue.extended_records = count + 1;
    catalogue.write(dir.path.string());
  }
};

TEST_F(PrintedListingTest, OptionFivePrintsEveryShapeOfEntryInAlphabeticalOrder) {
  TitleFields alien = plain_title("ALIEN");
  alien.classification = "Q";  // codes outside the tables
  alien.medium = "Z";
  alien.sound = "Q";
  alien.counter_index = "12  ";
  alien.rating = "NC";
  alien.short_description = "THE CREW OF THE NOSTROMO";

  TitleFields blade = plain_title("BLADE RUNNER");
  blade.artist = "RIDLEY SCOTT";
  blade.chroma = "B";
  blade.year = "82";
  blade.counter_index = "    ";
  blade.short_description = std::string(76, 'D');
  blade.extended_form = 1;
  blade.extended_record = 2;
  std::string table;
  // The table is stored column by column: five left rows of 20, then five right rows. Printed row
  // 1 therefore joins the characters at offsets 20 and 120.
  for (int k = 0; k < 5; ++k) table += padded("LEFT ROW " + std::to_string(k), 20);
  for (int k = 0; k < 5; ++k) table += padded("RIGHT " + std::to_string(k), 20);

  TitleFields casablanca = plain_title("CASABLANCA");
  casablanca.short_description = "  PLAY IT";  // leading blanks kept
  casablanca.extended_form = 2;
  casablanca.extended_record = 3;
  // Only 100 of the 200 characters are given, so the last two of the four printed rows are blank.
  std::string paragraph = padded("OF ALL THE GIN JOINTS", 50) + padded("IN ALL THE TOWNS", 50);

  // The longest fields, and damaged links that print no description.
  const std::string dune_title = "DUNE" + std::string(36, 'X');
  // 28 characters fill the artist field, as the title's 4 + 36 fill its 40.
  const std::string dune_artist(28, 'A');
  TitleFields dune = plain_title(dune_title);
  dune.artist = dune_artist;
  dune.extended_form = 1;
  // Record 0 here and 2000 for ERASER are links that print no description rows at all, unlike
  // FARGO's 900, which prints blank ones.
  dune.extended_record = 0;
  TitleFields eraser = plain_title("ERASER\x0C\x1B"s + "E");  // control bytes
  eraser.extended_form = 2;
  eraser.extended_record = 2000;
  eraser.rating = "P3";
  // A link to a record the file does not hold: blank rows.
  TitleFields fargo = plain_title("FARGO");
  fargo.extended_form = 2;
  fargo.extended_record = 900;

  Catalogue catalogue;
  // The numbers run against the alphabet, so a listing by number would put BLADE RUNNER before
  // ALIEN and fail.
  catalogue.titles = {{5, eraser}, {2, alien}, {4, dune}, {1, blade}, {3, casablanca}, {6, fargo}};
  catalogue.descriptions = {{2, table}, {3, paragraph}};
  catalogue.extended_records = 3;
  catalogue.write(dir.path.string());
  std::string before = data_files();
  Headless& h = start("5{Enter}x", true);

  // Builds the first line of an entry for a one-digit number. The colour starts in column 58 and
  // is filled so that the rating starts in column 69: " Color" takes 5 blanks after it, "B&W"
  // takes 8.
  auto line1 = [](int n, const std::string& chroma, const std::string& rating) {
    return " #    " + std::to_string(n) + std::string(12, ' ') + "Sci-Fi/Horror  117 min    " +
           "VHS Tape    " + chroma + std::string(69 - 58 - chroma.size(), ' ') + rating;
  };
  const std::string plain_line3 = " 1979" + std::string(44, ' ') + " Hi-Fi Stereo";
  // Descriptions are centred in 78 columns, with half the unused width, rounded down, in front.
  // The 24 characters for ALIEN get 27 blanks, the 9 for CASABLANCA get 34, and an empty
  // description leaves 39.
  const std::string no_description(39, ' ');
  std::vector<std::string> lines = {
      // ALIEN: codes outside the tables, a counter, a centred description
      " #    2             Not Entered   117 min  Not Entered    Color     NC-17",
      "ALIEN" + std::string(46, ' ') + "Counter/Index: 12  ",
      " 1979" + std::string(44, ' ') + "  Not Entered",
      std::string(27, ' ') + "THE CREW OF THE NOSTROMO",
      "",
      // BLADE RUNNER: a counter of blanks, black and white, 76 characters from column 2, the
      // vertical description in two columns
      line1(1, "B&W", "PG"),
      "BLADE RUNNER" + std::string(39, ' ') + "Counter/Index:     ",
      " 1982    RIDLEY SCOTT" + std::string(28, ' ') + " Hi-Fi Stereo",
      " " + std::string(76, 'D'),
  };
  for (int k = 0; k < 5; ++k)
    lines.push_back("    " + padded("LEFT ROW " + std::to_string(k), 20) + "    " +
                    padded("RIGHT " + std::to_string(k), 20));
  lines.insert(lines.end(), {
                                "",
                                // CASABLANCA: the paragraph in four rows of 50, blanks kept
                                line1(3, " Color", "PG"),
                                "CASABLANCA",
                                plain_line3,
                                std::string(34, ' ') + "  PLAY IT",
                                "     " + padded("OF ALL THE GIN JOINTS", 50),
                                "     " + padded("IN ALL THE TOWNS", 50),
                                "     " + std::string(50, ' '),
                                "     " + std::string(50, ' '),
                                "",
                                // DUNE: the longest fields
                                line1(4, " Color", "PG"),
                                dune_title,
                                " 1979    " + dune_artist + std::string(12, ' ') + " Hi-Fi Stereo",
                                no_description,
                                "",
                                // ERASER: control bytes as blanks
                                line1(5, " Color", "PG-13"),
                                "ERASER  E",
                                plain_line3,
                                no_description,
                                "",
                                // FARGO: a description record past the end of the file
                                line1(6, " Color", "PG"),
                                "FARGO",
                                plain_line3,
                                no_description,
                            });
  // Each of the four rows is the indent of 5 and 50 blanks, and these rows are printed even though
  // the record does not exist.
  for (int k = 0; k < 4; ++k) lines.push_back(std::string(55, ' '));
  lines.push_back("");
  std::string expected;
  for (const auto& line : lines) expected += line + "\r\n";
  EXPECT_EQ(printed(), expected);
  // Printing must leave the data files as they were, damaged links included.
  EXPECT_EQ(data_files(), before);
  EXPECT_TRUE(h.input.showed("TURN PRINTER ON"));
  EXPECT_TRUE(h.input.showed("Hit any key to RETURN to MENU"));
  EXPECT_FALSE(h.input.showed("was not found"));
}

TEST_F(PrintedListingTest, PagesOf66LinesAreMadeOfEmptyLinesAndNoEntryIsSplit) {
  // Each case has one title more than the first page takes: 11 entries of 5 lines use 55, and 6 of
  // 10 use 60. A page can close before it is full, as 6 entries of 9 lines end it at 54 although a
  // seventh would end at 63.
  struct Case {
    int option, titles, form;
    int used;   // lines of the first page before its empty lines
    int entry;  // lines of one entry
  } cases[] = {{5, 12, 0, 55, 5}, {5, 7, 1, 60, 10}, {5, 7, 2, 54, 9}, {6, 61, 0, 60, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE("option " + std::to_string(c.option) + ", form " + std::to_string(c.form));
    // Both files go before each case, so that the lines counted and the titles listed belong to
    // this case alone.
    std::filesystem::remove(dir.file("LPT1.TXT"));
    std::filesystem::remove(dir.file("REELCHRN.DAT"));
    numbered_titles(c.titles, c.form);
    start(std::to_string(c.option) + "{Enter}x");
    auto lines = lines_of(printed());
    // Index 66 is read below, so a shorter printout has to stop the test here.
    ASSERT_GE(lines.size(), 67u);
    // For 55 lines used and 5 to an entry, the last entry starts at index 50.
    EXPECT_NE(lines[static_cast<std::size_t>(c.used - c.entry)].find("# "), std::string::npos)
        << "the page's last entry starts there";
    for (int i = c.used; i < 66; ++i)
      EXPECT_EQ(lines[static_cast<std::size_t>(i)], "") << "line " << i + 1;
    EXPECT_NE(lines[66].find("# "), std::string::npos) << "the next page starts an entry";
    EXPECT_EQ(printed().find('\f'), std::string::npos);
    for (const auto& line : lines) EXPECT_LE(line.size(), 80u);
  }
}

TEST_F(PrintedListingTest, OptionSixPrintsEachLineFromItsOwnTitle) {
  numbered_titles(61);
  start("6{Enter}x");
  auto lines = lines_of(printed());
  // 60 titles, 6 empty lines to fill the page to 66, and title 61 on the next page.
  ASSERT_EQ(lines.size(), 67u);
  for (int n = 1; n <= 61; ++n) {
    char expected[80];
    std::snprintf(expected, sizeof expected, "       # %4d   T%03d", n, n);
    // Titles 1 to 60 stand at index n - 1. Title 61 comes after the six filling lines, at index
    // 66, which is n + 5.
    EXPECT_EQ(lines[static_cast<std::size_t>(n <= 60 ? n - 1 : n + 5)],
              padded(expected, 7 + 2 + 4 + 3 + 40));
  }
}

TEST_F(PrintedListingTest, ACriterionAndTheAdultFilterChooseTheTitlesPrinted) {
  TitleFields jaws = plain_title("JAWS");
  jaws.year = "75";
  TitleFields adult = plain_title("NIGHT");
  // This rating is what the F6 filter hides in the second run; the first run, without F6, still
  // prints the title.
  adult.rating = "X ";
  Catalogue catalogue;
  catalogue.titles = {{1, plain_title("ALIEN")}, {2, jaws}, {3, adult}};
  catalogue.write(dir.path.string());
  auto line = [](int n, const std::string& title) {
    return "       #    " + std::to_string(n) + "   " + padded(title, 40) + "\r\n";
  };
  start("6379{Enter}x");  // option 6, criterion 3 (the year), 1979
  EXPECT_EQ(printed(), line(1, "ALIEN") + line(3, "NIGHT"));
  std::filesystem::remove(dir.file("LPT1.TXT"));
  start("{F6}6{Enter}x");
  // Without the year criterion JAWS is back, and NIGHT is gone.
  EXPECT_EQ(printed(), line(1, "ALIEN") + line(2, "JAWS"));
}

TEST_F(PrintedListingTest, NothingFoundPrintsNothingAndReports) {
  Catalogue catalogue;
  catalogue.titles = {{1, plain_title("ALIEN")}};
  catalogue.write(dir.path.string());
  Headless& h = start("5355{Enter}x", true);  // option 5, criterion 3 (the year), 1955
  // The printer file does not even exist, so no empty line or heading was sent before the search
  // came up empty.
  EXPECT_FALSE(std::filesystem::exists(dir.file("LPT1.TXT")));
  EXPECT_TRUE(h.input.showed("was not found in any file"));
  EXPECT_TRUE(h.input.showed("Hit any key to RETURN to MENU"));
}

TEST_F(PrintedListingTest, APrinterFailureAtAnyPointGoesToTheTrapAndThenTheMenu) {
  // 30 lines of 58 bytes make 1740, more than the 1000 the small disk takes, so that case fails in
  // the middle of the listing.
  numbered_titles(30);
  std::string before = data_files();
  struct Case {
    const char* what;
    std::string path;        // the printer file
    std::size_t disk_bytes;  // what the disk takes; 0: no limit
    bool out_of_paper;
    bool printer_lines;
  } cases[] = {
      {"a directory", dir.file("printer-dir"), 0, false, true},
      {"a full disk mid-line", dir.file("LPT1.TXT"), 1000, false, true},
      {"/dev/full", "/dev/full", 0, false, true},
      {"out of paper", dir.file("LPT1.TXT"), 0, true, false},
  };
  // A directory at the printer's path cannot be opened as a file for writing.
  std::filesystem::create_directory(dir.file("printer-dir"));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove(dir.file("LPT1.TXT"));
    // The largest size_t value stands for a disk without a limit.
    FillingDisk disk(c.disk_bytes ? c.disk_bytes : std::size_t(-1));
    platform::FilePrinterSink sink(c.path, disk);
    // The dump at the end of the script records the screen after the warning, which has to be the
    // menu again.
    Headless& h = headless("6{Enter}{dump}");
    h.input.recording = true;
    h.printer.set_sink(sink);
    h.printer.set_out_of_paper(c.out_of_paper);
    app::run(h.program);
    EXPECT_TRUE(h.input.showed("WARNING !!!"));
    EXPECT_EQ(h.input.showed("The Printer is not responding. Check that it is on."),
              c.printer_lines);
    EXPECT_FALSE(h.input.showed("Hit any key to RETURN to MENU")) << "no ending prompt";
    EXPECT_NE(h.dumps.str().find("VIDEO MENU"), std::string::npos) << "the menu comes next";
    EXPECT_EQ(data_files(), before);
    if (c.disk_bytes) {
      std::string kept = printed();
      EXPECT_EQ(kept.size() % 58, 0u) << "only whole lines of 56 characters stay";
      EXPECT_EQ(kept.size(), 1000u / 58 * 58);
    }
  }
}

}  // namespace
