// The date field, driven headless with scripted keys.
#include <gtest/gtest.h>

#include <memory>

#include "console/console.h"
#include "platform/errors.h"
#include "support/headless.h"

namespace console {
namespace {

using platform::attribute;
using testing_support::Headless;
using testing_support::HeadlessTest;

// Runs date_field against a Headless whose keys come from a script. The colour is set to 15 on 0
// before each run because the attribute checks below compare against it.
struct DateFieldTest : HeadlessTest {
  Headless& start(const std::string& script) {
    Headless& h = headless(script);
    h.screen.set_colour(15, 0);
    return h;
  }
};

TEST_F(DateFieldTest, TakesMonthDayAndYearPartByPart) {
  // Each script must lead to one MMDDYY string. A short part is filled with a leading zero and an
  // empty one becomes 00, so 3, 7 and a bare Enter give 030700.
  struct Case {
    const char* keys;
    const char* date;
    int beeps;
  } cases[] = {
      {"122591{Enter}", "122591", 0},
      {"3{Enter}7{Enter}{Enter}", "030700", 0},
      {"{Enter}{Enter}{Enter}", "000000", 0},
      {"0{Enter}00{Enter}{Enter}", "000000", 0},
      {"a1{Enter}{Enter}{Enter}", "010000", 1},
      // The key after two digits starts the next part: a letter there beeps.
      {"12a{Enter}{Enter}", "120000", 1},
      {"12{BS}{BS}09{Enter}{Enter}{Enter}", "090000", 0},
      {"{BS}5{BS}{BS}6{Enter}{Enter}{Enter}", "060000", 0},
      // Space or Tab after two digits moves on and is used up; before that they beep.
      {"12 25{Tab}91{Enter}", "122591", 0},
      {" 4{Tab}{Enter}{Enter}{Enter}", "040000", 2},
      {"{Up}{F3}1{Enter}{Enter}{Enter}", "010000", 2},
      // A key past the year's two digits ends the date and is dropped.
      {"1225917", "122591", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.keys);
    Headless& h = start(c.keys);
    std::string date;
    // A script that runs out of keys throws EndProgram, so a case that needs one key more than it
    // has is reported here under its own trace.
    EXPECT_NO_THROW(date = date_field(h.program, DateLayout::Window));
    EXPECT_EQ(date, c.date);
    EXPECT_EQ(h.input.beeps(), c.beeps);
    EXPECT_TRUE(h.input.finished());
  }
}

TEST_F(DateFieldTest, SixDigitsStillWaitForTheKeyThatEndsTheYear) {
  Headless& h = start("122591");
  // The year joins DateResult only when a key ends it. With the script used up after 91, the
  // result still holds just month and day, 1225.
  EXPECT_THROW(date_field(h.program, DateLayout::Window), platform::EndProgram);
  EXPECT_EQ(h.program.input.DateResult, "1225");
}

TEST_F(DateFieldTest, WindowLayoutShowsThePartsAtTheirColumns) {
  Headless& h = start("1225{Enter}");
  EXPECT_THROW(date_field(h.program, DateLayout::Window), platform::EndProgram);
  // Month, day and year start at columns 26, 31 and 36, each two cells wide with three blanks
  // between.
  EXPECT_EQ(h.row_text(15, 26, 37), "12   25   __");
  // Adding 16 to a foreground gives its blinking form, so 31 is blinking 15. Only the part still
  // waiting for digits blinks, and the foreground is back at 15 afterwards.
  const auto steady = attribute(15, 0), blinking = attribute(31, 0);
  EXPECT_EQ(h.screen.cell(15, 26).attr, steady);
  EXPECT_EQ(h.screen.cell(15, 32).attr, steady);
  EXPECT_EQ(h.screen.cell(15, 36).attr, blinking);
  EXPECT_EQ(h.screen.foreground(), 15);
}

TEST_F(DateFieldTest, StandardLayoutMovesThreeRowsDownPerCall) {
  Headless& h = start("010203{Enter}040506{Enter}");
  // Each call first adds 3 to the base and then draws at row 11 plus the base: -3 becomes 0 for
  // row 11, then 3 for row 14.
  h.program.input.DateRowBase = -3;
  EXPECT_EQ(date_field(h.program, DateLayout::Standard), "010203");
  EXPECT_EQ(date_field(h.program, DateLayout::Standard), "040506");
  EXPECT_EQ(h.row_text(11, 45, 56), "01   02   03");
  EXPECT_EQ(h.row_text(14, 45, 56), "04   05   06");
  EXPECT_EQ(h.program.input.DateRowBase, 3);
}

TEST_F(DateFieldTest, BackspaceRedrawsThePartBlinkingAndReprintsTheRest) {
  // After Backspace the kept digit is printed steady over the blinking blanks, and FieldPos 2 is
  // where the next digit goes.
  Headless& h = start("12{BS}");
  EXPECT_THROW(date_field(h.program, DateLayout::Window), platform::EndProgram);
  EXPECT_EQ(h.row_text(15, 26, 27), "1_");
  EXPECT_EQ(h.screen.cell(15, 26).attr, attribute(15, 0));
  EXPECT_EQ(h.screen.cell(15, 27).attr, attribute(31, 0));
  EXPECT_EQ(h.program.input.FieldText, "1");
  EXPECT_EQ(h.program.input.FieldPos, 2);
}

}  // namespace
}  // namespace console
