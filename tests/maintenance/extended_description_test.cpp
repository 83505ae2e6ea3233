// Letter M of option 7: adding a description in either form, changing one in either form, and
// what each path writes to the three files.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "maintenance/catalogue_fixture.h"
#include "store/journal.h"

namespace {

using namespace maintenance_fixture;
using testing_support::Headless;
using testing_support::TempDir;

// Keys for the typed lines, each ended by Enter unless it fills its row (a full row of the
// paragraph still waits for Enter).
std::string typed(const std::vector<std::string>& lines, std::size_t width) {
  std::string keys;
  for (const auto& line : lines)
    keys += line + (line.size() < width || width == 50 ? "{Enter}" : "");
  return keys;
}

std::string text_of(const std::vector<std::string>& lines, std::size_t width) {
  std::string text;
  for (const auto& line : lines) text += padded(line, width);
  return text;
}

const std::vector<std::string> TenLines = {
    "Sam Lowry", "a clerk",  "dreams", "of flying", "",
    "Jill",      "a driver", "Tuttle", "a plumber", "twenty characters!!"};
const std::vector<std::string> FourRows = {"A clerk dreams of flying", "",
                                           "Ministry of Information", std::string(50, 'z')};

std::string links(int form, int record) {
  return little_endian(static_cast<std::int16_t>(form)) +
         little_endian(static_cast<std::int16_t>(record));
}

TEST_F(MaintenanceTest, AddingATableTakesTheErasedRecordAndLinksTheTitle) {
  start(option7(4) + "my1" + typed(TenLines, 20));
  Catalogue expected = before;
  expected.set_title(4, 161, links(1, 5));
  expected.set_extended(5, extended_bytes(0, text_of(TenLines, 20)));
  expect_same_files(after(), expected);
}

TEST_F(MaintenanceTest, AFileNeverPreparedGetsThePlaceholderBeforeTheFirstDescription) {
  before.extended.clear();
  start(option7(4) + "my1" + typed(TenLines, 20));
  Catalogue expected = before;
  expected.set_title(4, 161, links(1, 2));
  expected.extended = extended_bytes(255, "") + extended_bytes(0, text_of(TenLines, 20));
  expect_same_files(after(), expected);
}

TEST_F(MaintenanceTest, AddingAParagraphUsesTheHorizontalEditor) {
  for (const char* choice : {"2", "3", "x"}) {  // every key but 0 and 1 gives the paragraph
    SCOPED_TRACE(choice);
    start(option7(4) + "mY" + choice + "{dump}" + typed(FourRows, 50));
    Catalogue expected = before;
    expected.set_title(4, 161, links(2, 5));
    expected.set_extended(5, extended_bytes(99, text_of(FourRows, 50)));
    expect_same_files(after(), expected);
  }
}

TEST_F(MaintenanceTest, TheOfferShowsTheTitleAndNamesTheFormChosen) {
  Headless& h = start(option7(4) + "m{dump}y1{dump}");
  const std::string dumps = h.dumps.str();
  EXPECT_NE(dumps.find("Title # 4  - \"BRAZIL\""), std::string::npos);
  EXPECT_NE(dumps.find("Does not use page 2."), std::string::npos);
  EXPECT_NE(dumps.find("enter \" Y \". If not, hit any other key..."), std::string::npos);
  EXPECT_NE(dumps.find("EXTENDED DESCRIPTION - VERTICAL"), std::string::npos);
}

TEST_F(MaintenanceTest, ADamagedLinkGetsTheOfferAndAddingRewritesBothLinks) {
  for (int n : {7, 8, 11}) {  // links -3 and 5000, form 7
    SCOPED_TRACE(n);
    Headless& h = start(option7(n) + "m{dump}");
    EXPECT_NE(h.dumps.str().find("Does not use page 2."), std::string::npos);
    expect_same_files(after(), before);
  }
  start(option7(8) + "my1" + typed(TenLines, 20));
  Catalogue expected = before;
  expected.set_title(8, 161, links(1, 5));
  expected.set_extended(5, extended_bytes(0, text_of(TenLines, 20)));
  expect_same_files(after(), expected);
}

TEST_F(MaintenanceTest, ALinkToRecordZeroIsNoDescription) {
  before.set_title(4, 161, links(1, 0));
  Headless& offered = start(option7(4) + "m{dump}");
  EXPECT_NE(offered.dumps.str().find("Does not use page 2."), std::string::npos);
  start("84{Enter}y");
  Catalogue expected = before;
  expected.set_title(4, 0, "\x07");
  expected.set_purchase(4, NoPurchase);
  expect_same_files(after(), expected);
}

TEST_F(MaintenanceTest, NothingIsWrittenBeforeTheFormIsChosen) {
  // The offer declined, "0 - None", and F1 at the offer and at the choice.
  for (const char* keys : {"mn", "m{Esc}", "my0", "m{F1}", "my{F1}"}) {
    SCOPED_TRACE(keys);
    start(option7(4) + keys);
    expect_same_files(after(), before);
  }
}

TEST_F(MaintenanceTest, AnEndInsideTheEditorLeavesTheRecordTakenBeforeTheLink) {
  for (const char* form : {"1", "2"}) {
    SCOPED_TRACE(form);
    start(option7(4) + "my" + form + "half a li{F1}");
    Catalogue expected = before;
    expected.set_title(4, 161, links(form[0] - '0', 5));
    expected.set_extended(5, extended_bytes(99, ""));
    expect_same_files(after(), expected);
  }
}

TEST_F(MaintenanceTest, AFullDescriptionFileAddsNothingAndSaysSo) {
  before.extended.clear();
  for (int n = 1; n <= 1001; ++n) before.extended += extended_bytes(99, "taken");
  // Said before the form is asked for; the next key only leaves the message.
  Headless& h = start(option7(4) + "my{dump}1{dump}");
  const std::string dumps = h.dumps.str();
  const auto first_end = dumps.find("\n--\n");
  EXPECT_NE(dumps.substr(0, first_end).find("THE DESCRIPTION FILE IS FULL"), std::string::npos);
  EXPECT_NE(dumps.find("VIDEO MENU", first_end), std::string::npos) << "the menu after it";
  expect_same_files(after(), before);
}

TEST_F(MaintenanceTest, ADeletedTitlesRecordIsTheNextOneAdded) {
  start("81{Enter}y" + option7(4) + "my1" + typed(TenLines, 20));
  Catalogue expected = before;
  expected.set_title(1, 0, "\x07");
  expected.set_purchase(1, NoPurchase);
  expected.set_title(4, 161, links(1, 2));
  expected.set_extended(2, extended_bytes(0, text_of(TenLines, 20)));
  expect_same_files(after(), expected);
}

TEST_F(MaintenanceTest, ChangingATableKeepsTheLinesConfirmedWithEnter) {
  // Line 3 typed anew, line 5 blanked with a space, line 7 typed then erased (kept).
  const std::string keys = "{Enter}{Enter}xyz{Enter}{Enter} {Enter}{Enter}ab{BS}{BS}{Enter}" +
                           std::string(20, 'w') + "{Enter}{Enter}";
  Headless& h = start(option7(1) + "m{dump}" + keys, true);
  EXPECT_NE(h.dumps.str().find("Line # 1 is ALIEN line 1"), std::string::npos);
  EXPECT_TRUE(h.input.showed("Line # 10 is ALIEN line 10"));
  std::string text = lines_of("ALIEN", 10, 20);
  text.replace(40, 20, padded("xyz", 20));
  text.replace(80, 20, std::string(20, ' '));
  text.replace(140, 20, std::string(20, 'w'));
  Catalogue expected = before;
  expected.set_extended(2, extended_bytes(0, text));
  expected.set_extended(3, "\xFF");  // the record after it, of kind 99, is marked
  expect_same_files(after(), expected);
}

TEST_F(MaintenanceTest, TheRecordAfterAChangedTableIsMarkedOnlyWhenItHoldsAnotherKind) {
  const std::string ten_enters = typed(std::vector<std::string>(10, ""), 20);
  // Record 4 is followed by an erased record 5.
  start(option7(5) + "m" + ten_enters);
  expect_same_files(after(), before);

  // Record 3 followed by record 4 of kind 0.
  before.set_title(2, 161, links(1, 3));
  start(option7(2) + "m" + ten_enters);
  Catalogue expected = before;
  expected.set_extended(3, extended_bytes(0, lines_of("FLY", 4, 50)));
  expect_same_files(after(), expected);

  // Record 1001, the last there is: the change is written and nothing after it.
  before = fixture();
  before.set_title(9, 161, links(1, 1001));
  Headless& h = start(option7(9) + "m" + ten_enters + "{dump}", true);
  EXPECT_FALSE(h.input.showed("WARNING !!!"));
  const Catalogue last = after();
  ASSERT_EQ(last.extended.size(), 1001u * ExtendedBytes);
  EXPECT_EQ(last.extended_record(1001), extended_bytes(0, ""));
}

TEST_F(MaintenanceTest, ChangingAParagraphTypesItAnew) {
  start(option7(2) + "m" + typed(FourRows, 50));
  Catalogue expected = before;
  expected.set_extended(3, extended_bytes(99, text_of(FourRows, 50)));
  expect_same_files(after(), expected);
}

// A failure undoes the step it cut off and no more: the record taken and the link are one
// step, written before the editor waits for the text, which is the next.
TEST_F(MaintenanceTest, AFailedWriteLeavesNoLinkToAMissingRecordAndNoHalfChange) {
  const std::string ten_enters = typed(std::vector<std::string>(10, ""), 20);
  struct FailureCase {
    std::string name, file;
    int allowed;
    std::string keys;
    std::function<void(Catalogue&)> written;  // what stands after the failure
  };
  const FailureCase cases[] = {
      {"taking the record", "reelchr2.dat", 0, option7(4) + "my1" + typed(TenLines, 20),
       [](Catalogue&) {}},
      {"linking the title", "reelchrn.dat", 0, option7(4) + "my1" + typed(TenLines, 20),
       [](Catalogue&) {}},
      {"writing the text", "reelchr2.dat", 1, option7(4) + "my1" + typed(TenLines, 20),
       [](Catalogue& c) {
         c.set_extended(5, extended_bytes(99, ""));
         c.set_title(4, 161, links(1, 5));
       }},
      {"changing a table", "reelchr2.dat", 0, option7(1) + "m" + ten_enters, [](Catalogue&) {}},
      {"marking the record after it", "reelchr2.dat", 1, option7(1) + "m" + ten_enters,
       [](Catalogue&) {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FailingWrites files;
    files.failing = c.file;
    files.allowed = c.allowed;
    Headless& h = start(c.keys, true, files);
    EXPECT_TRUE(h.input.showed("WARNING !!!"));
    run.reset();
    // Where the disk refuses the rollback too, the next opener of the catalogue does it.
    store::recover(platform::system_files(), dir.path.string());
    Catalogue expected = before;
    c.written(expected);
    expect_same_files(after(), expected);
  }
}

}  // namespace
