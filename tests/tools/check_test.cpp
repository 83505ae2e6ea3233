// check: one line for each thing the files hold that no form can have written (notes for odd
// values the forms do store), and --repair: copies first, then only the mends that lose nothing.
#include <fcntl.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <random>

#include "store/store.h"
#include "tools/catalogue_fixture.h"

namespace {

using testing_support::read_bytes;
using tools_testing::Catalogue;
using tools_testing::Files;
using tools_testing::title_record;

// Two titles, the first with a description in record 2, the second with purchase data.
Files sound_files() {
  // The reset files already hold the placeholder as record 1 of the extended file, so the
  // description appended below becomes record 2, the number this link must name. Form and record
  // are set together, because a form without a record, or a record without a form, is itself a
  // finding.
  store::TitleRecord first = title_record("FIRST");
  first.set_extended_form(1);
  first.set_extended_record(2);
  Files files = tools_testing::reset_files_with({first, title_record("SECOND")});
  store::ExtendedRecord description;
  description.set_kind(99);
  description.set_text("a table");
  // Appending leaves the file at 2 * 201 = 402 bytes, so byte 201 is the kind of the linked
  // record. The damage cases below overwrite that byte.
  files.extended += description.bytes();
  // A large cost as older records hold it.
  files.purchases.replace(20, 20, "010291000000 1.2E+08");
  return files;
}

// Unpacks title n (counted from 1), lets the callback alter it and puts it back in the same place:
// n = 2 covers bytes 167 to 333. The file must already hold that record. The length of the file
// stays the same, so the records after it do not move.
void change_title(Files& files, int n, const std::function<void(store::TitleRecord&)>& change) {
  store::TitleRecord record;
  record.assign(files.titles.substr(static_cast<std::size_t>(n - 1) * 167, 167));
  change(record);
  files.titles.replace(static_cast<std::size_t>(n - 1) * 167, 167, record.bytes());
}

// Both starting points have to pass, the bare reset and the fixture. The damage tests rely on
// this: a finding they see must come from the damage they add and not from sound_files.
TEST(Check, ASoundCatalogueIsReportedSoundWithStatusZero) {
  for (bool titles : {false, true}) {
    Catalogue c;
    if (titles)
      c.write(sound_files());
    else
      c.reset();
    auto run = c.check();
    EXPECT_EQ(run.status, 0) << run.out;
    EXPECT_EQ(run.out, "the catalogue is sound\n");
  }
}

// Just the status is compared here, so the test settles that blanks are no finding but leaves the
// wording of the output open.
TEST(Check, FieldsLeftBlankByAnEmptyChangeAreNoDamage) {
  // Option 7 stores blanks over the year, running time and counter for an empty entry.
  Catalogue c;
  Files files = sound_files();
  change_title(files, 1, [](auto& t) {
    t.set_year("");
    t.set_running_time("");
    t.set_counter_index("");
  });
  c.write(files);
  auto run = c.check();
  EXPECT_EQ(run.status, 0) << run.out;
}

// The expected text also fixes the order of the notes: records ascend, and within a record the
// code fields come before year, running time and counter, whatever order they were set in. Values
// appear at their stored width, so "1a" prints as "1a " and the empty sound as one blank. The
// CP437 byte 84 hex prints as the two UTF-8 bytes of a-umlaut.
TEST(Check, ValuesTheFormsStoreAreNotesWithStatusZero) {
  // Any key is a code, and a change of the year, running time or counter keeps what was typed.
  Catalogue c;
  Files files = sound_files();
  change_title(files, 1, [](auto& t) {
    t.set_year("8h");
    t.set_running_time("1a");
    t.set_counter_index("T39r");
  });
  change_title(files, 2, [](auto& t) {
    t.set_year(" 5");
    t.set_medium("H");
    t.set_classification("Q");
    t.set_chroma("X");
    t.set_sound("");
    t.set_noise_reduction("\x84");
  });
  c.write(files);
  // The second round asks for a repair and must give the same text: notes count neither as
  // findings nor as something to mend, so the status stays 0 and no copies are made.
  for (bool repair : {false, true}) {
    auto run = c.check(repair);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out,
              "note: REELCHRN.DAT record 1: year \"8h\" is not a number, kept as typed\n"
              "note: REELCHRN.DAT record 1: running time \"1a \" is not a number, kept as typed\n"
              "note: REELCHRN.DAT record 1: counter \"T39r\" is not a counter reading, kept as "
              "typed\n"
              "note: REELCHRN.DAT record 2: medium \"H\" is not in its code table\n"
              "note: REELCHRN.DAT record 2: classification \"Q\" is not in its code table\n"
              "note: REELCHRN.DAT record 2: chroma \"X\" is not in its code table\n"
              "note: REELCHRN.DAT record 2: sound \" \" is not in its code table\n"
              "note: REELCHRN.DAT record 2: noise reduction \"\xC3\xA4\" is not in its code table\n"
              "note: REELCHRN.DAT record 2: year \" 5\" is not a number, kept as typed\n"
              "the catalogue is sound\n");
    EXPECT_TRUE(c.files() == files) << "notes are never mended";
    EXPECT_FALSE(std::filesystem::exists(c.path("REELCHRN.DAT.bak")));
  }
}

// Each case damages a fresh copy of sound_files and lists the lines expected before the closing
// summary. A damage should bring out its own lines and no follow-up ones, so a case has to keep
// the rest of the record consistent.
TEST(Check, EachDamageIsOneLine) {
  struct Case {
    const char* name;
    std::function<void(Files&)> damage;
    // Holds full lines without their newline, in the order of the report: titles, then extended
    // records, then purchases. The summary line is left out because the comparison cuts it off.
    std::vector<std::string> lines;
  } cases[] = {
      {"partial title record",
       [](Files& f) { f.titles = f.titles.substr(0, 10 * 167 + 5); },
       {"REELCHRN.DAT: a partial record of 5 bytes after record 10",
        "note: REELCHRN.DAT: holds 10 records; a reset makes 1001"}},
      {"bytes past the last record",
       [](Files& f) { f.purchases += "xyz"; },
       {"REELCHR3.DAT: 3 bytes after record 1000, which are never read"}},
      {"status",
       [](Files& f) { f.titles[4 * 167] = 9; },
       {"REELCHRN.DAT record 5: status 9 is neither 0 (in use) nor 7 (free)"}},
      {"sentinel in use",
       [](Files& f) { f.titles[1000 * 167] = 0; },
       {"REELCHRN.DAT record 1001: holds a title, but this last record must stay free"}},
      {"link out of range",
       [](Files& f) { change_title(f, 1, [](auto& t) { t.set_extended_record(5000); }); },
       {"REELCHRN.DAT record 1: extended record 5000 is outside 1 to 1001; the link is cleared"}},
      {"negative link",
       [](Files& f) { change_title(f, 1, [](auto& t) { t.set_extended_record(-3); }); },
       {"REELCHRN.DAT record 1: extended record -3 is outside 1 to 1001; the link is cleared"}},
      {"link beyond the file",
       [](Files& f) { change_title(f, 1, [](auto& t) { t.set_extended_record(9); }); },
       {"REELCHRN.DAT record 1: extended record 9 is beyond the end of REELCHR2.Dat; the link is "
        "cleared"}},
      {"shared link",
       [](Files& f) {
         change_title(f, 2, [](auto& t) {
           // The form is set as well, so that sharing is the one thing wrong with title 2. Title 1
           // comes first in the file and keeps the link; the later title is the one reported.
           t.set_extended_form(2);
           t.set_extended_record(2);
         });
       },
       {"REELCHRN.DAT record 2: extended record 2 is also the description of title 1; the link is "
        "cleared"}},
      {"bad form",
       [](Files& f) { change_title(f, 1, [](auto& t) { t.set_extended_form(7); }); },
       {"REELCHRN.DAT record 1: extended form 7 is not 0, 1 or 2; the link is cleared"}},
      {"record without form",
       [](Files& f) { change_title(f, 1, [](auto& t) { t.set_extended_form(0); }); },
       {"REELCHRN.DAT record 1: extended record 2 without an extended form; the link is cleared"}},
      {"form without record",
       [](Files& f) { change_title(f, 2, [](auto& t) { t.set_extended_form(2); }); },
       {"REELCHRN.DAT record 2: extended form 2 without an extended record; the link is cleared"}},
      {"linked record erased",
       [](Files& f) { f.extended[201] = 101; },
       {"REELCHR2.Dat record 2: the description of title 1 is marked erased (kind 101)"}},
      {"unknown kind",
       [](Files& f) { f.extended[201] = 7; },
       {"REELCHR2.Dat record 2: kind 7 is none of 0, 99 (c), 101 (e) and 255"}},
      {"codes no form stores",
       [](Files& f) {
         change_title(f, 2, [](auto& t) {
           // The length is given explicitly because a plain "\0" literal would arrive as an empty
           // string and lose the NUL. The report shows the byte as a blank and names it in words.
           t.set_medium(std::string(1, '\0'));
           // An unknown rating is a finding, whereas an unknown medium or chroma is a mere note in
           // the test above.
           t.set_rating("P1");
         });
       },
       {"REELCHRN.DAT record 2: medium \" \" holds a NUL byte, which no form stores",
        "REELCHRN.DAT record 2: rating \"P1\" is not in its code table"}},
      {"a NUL byte in a typed field",
       [](Files& f) {
         // The length 2 keeps the NUL behind the digit. The counter is four characters wide, so
         // the report shows the 1, the NUL as a blank and two blanks of padding.
         change_title(f, 1, [](auto& t) { t.set_counter_index(std::string("1\0", 2)); });
       },
       {"REELCHRN.DAT record 1: counter \"1   \" holds a NUL byte, which no form stores"}},
      {"purchase data that does not read",
       [](Files& f) { f.purchases.replace(20, 20, "ab0291000000abc     "); },
       {"REELCHR3.DAT record 2: date purchased \"ab0291\" does not read",
        "REELCHR3.DAT record 2: cost \"abc     \" does not read"}},
      {"half a no-purchase marker",
       [](Files& f) { f.purchases.replace(0, 20, ".+    010291 12     "); },
       {"REELCHR3.DAT record 1: the no-purchase marker \".+    010291 12     \" is incomplete"}},
      {"NUL gaps",
       [](Files& f) {
         // A NUL status byte is 0, which also means in use, so this slot would pass for a title if
         // the check looked at the status alone. One line for the entire record is expected, with
         // no complaints about its single fields.
         f.titles.replace(6 * 167, 167, std::string(167, '\0'));
         f.purchases.replace(6 * 20, 20, std::string(20, '\0'));
         // Records 1 and 2 are there already, so these 201 bytes become record 3. No title links
         // to it, which keeps the case to the gap itself.
         f.extended += std::string(201, '\0');
       },
       {"REELCHRN.DAT record 7: all NUL bytes, a gap rather than a title",
        "REELCHR2.Dat record 3: all NUL bytes, a gap",
        "REELCHR3.DAT record 7: all NUL bytes, a gap"}},
  };
  for (const auto& each : cases) {
    SCOPED_TRACE(each.name);
    Catalogue c;
    Files files = sound_files();
    each.damage(files);
    c.write(files);
    auto run = c.check();
    // One finding is enough for status 1, even when a note stands beside it as in the first case.
    EXPECT_EQ(run.status, 1);
    std::string expected;
    for (const auto& line : each.lines) expected += line + "\n";
    // Cuts the summary off: the output ends in a newline, so the search starts one character
    // before it and finds the end of the line above. For "A\nB\n" (4 characters) it starts at 2,
    // finds 1 and keeps the first 2 characters, "A\n". With a single line nothing is found, npos +
    // 1 wraps to 0 and the result is empty.
    EXPECT_EQ(run.out.substr(0, run.out.rfind('\n', run.out.size() - 2) + 1), expected) << run.out;
    EXPECT_TRUE(c.files() == files) << "check alone changes nothing";
  }
}

// The program writes files shorter than a reset makes them where option 9 never ran, and reads
// the records they lack as empty: listed, never mended.
TEST(Check, FilesShorterThanAResetMakesThemAreNotes) {
  Catalogue c;
  // The members are titles, extended records and purchases, in that order, so the first two files
  // exist but are empty. An empty file is a note; a missing one is a finding, as a later test
  // shows.
  const Files files = {std::string(), std::string(), store::PurchaseRecord{}.bytes()};
  c.write(files);
  auto run = c.check(true);
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out,
            "note: REELCHRN.DAT: holds 0 records; a reset makes 1001\n"
            "note: REELCHR2.Dat: holds 0 records; a reset makes 1\n"
            "note: REELCHR3.DAT: holds 1 record; a reset makes 1000\n"
            "the catalogue is sound\n");
  EXPECT_TRUE(c.files() == files);
  EXPECT_FALSE(std::filesystem::exists(c.path("REELCHRN.DAT.bak")));
}

// Feeds the check contents that were never records. The "zeros" files have whole-record sizes
// (167167 is 1001 * 167, 20000 is 1000 * 20), so their contents must give them away. The others
// break the sizes too: 250 bytes are one extended record and 49 bytes over, 77 are three purchase
// records and 17 over.
TEST(Check, FilesThatAreNoCatalogueGetAReport) {
  struct Case {
    const char* name;
    Files files;
  } cases[] = {
      {"text", {std::string(5000, 'x') + "\n", "hello\n", std::string(300000, 'z')}},
      {"zeros", {std::string(167167, '\0'), std::string(201 * 3, '\0'), std::string(20000, '\0')}},
      {"bytes", {std::string(167 * 30, '\xFF'), std::string(250, '\x01'), std::string(77, '\x80')}},
  };
  for (const auto& each : cases) {
    SCOPED_TRACE(each.name);
    Catalogue c;
    c.write(each.files);
    auto run = c.check();
    EXPECT_EQ(run.status, 1);
    // The exact lines are left open; the plural in the summary asks for at least two findings and
    // shows that the report ran to its end.
    EXPECT_NE(run.out.find(" findings"), std::string::npos) << run.out;
  }
  // A new Catalogue is an empty temporary directory until reset or write is called, so the three
  // files are absent here.
  Catalogue missing;
  auto run = missing.check();
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out,
            "REELCHRN.DAT: missing\nREELCHR2.Dat: missing\nREELCHR3.DAT: missing\n"
            "3 findings, 3 of them can be mended with check --repair\n");
  EXPECT_FALSE(std::filesystem::exists(missing.path("REELCHRN.DAT"))) << "check creates nothing";
}

// A directory where a file should be is said to be one, and no repair tries to mend it.
TEST(Check, ADirectoryInPlaceOfAFileIsNamedAsOne) {
  // For both files the plain check and the repair must give the same finding and status; just the
  // summary differs. Standard error stays empty, because this is a result of the check and not a
  // failure of the tool.
  for (const char* name : {store::TitleFileName, store::PurchaseFileName}) {
    SCOPED_TRACE(name);
    Catalogue c;
    c.reset();
    std::filesystem::remove(c.path(name));
    std::filesystem::create_directory(c.path(name));
    const std::string finding = std::string(name) + " is a directory, not a catalogue file\n";
    for (bool repair : {false, true}) {
      auto run = c.check(repair);
      EXPECT_EQ(run.status, 1);
      EXPECT_EQ(run.out,
                finding + (repair ? "1 finding, none of them safe to mend\n" : "1 finding\n"));
      EXPECT_EQ(run.err, "");
    }
    EXPECT_FALSE(std::filesystem::exists(c.path(std::string(name) + ".bak")));
    // The other tools refuse it with the same words.
    EXPECT_EQ(c.export_as().err,
              "reelchronicle: " + std::string(name) + " is a directory, not a catalogue file\n");
    EXPECT_EQ(c.import_text("title\nA\n").err,
              "reelchronicle: " + std::string(name) + " is a directory, not a catalogue file\n");
  }
}

// What could be mended beside a directory is left too: the repair would fail on the directory
// after copying the other files.
TEST(Check, NothingIsMendedBesideADirectoryInPlaceOfAFile) {
  // Pairs a damage that a repair would mend on its own, the partial title record, with a directory
  // that it cannot mend.
  Catalogue c;
  c.reset();
  std::filesystem::remove(c.path(store::PurchaseFileName));
  std::filesystem::create_directory(c.path(store::PurchaseFileName));
  // Cuts the last record, number 1001, down to its first 5 bytes. That yields a finding for the
  // partial record and a note for the missing one, so the summary counts 2 findings over three
  // lines.
  std::filesystem::resize_file(c.path(store::TitleFileName), 1000 * store::TitleLength + 5);
  using testing_support::read_bytes;
  // Read after the cut, so the comparison at the end is with the damaged bytes: the partial record
  // must still be there.
  const std::string titles = read_bytes(c.path(store::TitleFileName));
  const std::string extended = read_bytes(c.path(store::ExtendedFileName));
  auto run = c.check(true);
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out,
            "REELCHRN.DAT: a partial record of 5 bytes after record 1000\n"
            "note: REELCHRN.DAT: holds 1000 records; a reset makes 1001\n"
            "REELCHR3.DAT is a directory, not a catalogue file\n"
            "2 findings, none mended while a directory stands in place of a catalogue file\n");
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(read_bytes(c.path(store::TitleFileName)), titles);
  EXPECT_EQ(read_bytes(c.path(store::ExtendedFileName)), extended);
  EXPECT_FALSE(std::filesystem::exists(c.path(std::string(store::TitleFileName) + ".bak")));
}

// Everything that can be mended at once, beside two things that cannot.
Files damaged_files() {
  // Yields 9 findings: two links, a bad status, three NUL gaps, a partial record, an unreadable
  // date and the tail. The status and the date have no value that could be restored without
  // guessing, which leaves 7 to mend. A change here shifts the counts in the test below and the
  // number of writes in the failure test.
  Files files = sound_files();
  change_title(files, 2, [](auto& t) {
    t.set_extended_form(2);
    t.set_extended_record(2);  // shared with title 1
  });
  store::TitleRecord third = title_record("THIRD");
  third.set_extended_form(1);
  third.set_extended_record(40);  // beyond the file
  files.titles.replace(2 * 167, 167, third.bytes());
  files.titles[4 * 167] = 9;                                    // status: left alone
  files.titles.replace(6 * 167, 167, std::string(167, '\0'));   // NUL gap
  // The file ends at byte 3349, so records 1 to 20 survive, with the damage placed above among
  // them, and 9 bytes of record 21 remain.
  files.titles.resize(20 * 167 + 9);                            // short, with a partial record
  files.extended += std::string(201, '\0');                     // NUL gap, unlinked
  files.purchases.replace(2 * 20, 20, "ab0291000000 1      ");  // date: left alone
  files.purchases.replace(9 * 20, 20, std::string(20, '\0'));   // NUL gap
  files.purchases += "tail";                                    // bytes after the last record
  return files;
}

// Compares entire files and not just the report, so a repair that touched a byte beyond the seven
// mends would fail here. The status is 1 because findings were there, mended or not.
TEST(CheckRepair, MendsExactlyWhatIsSafeAndKeepsCopies) {
  Catalogue c;
  const Files before = damaged_files();
  c.write(before);
  auto run = c.check(true);
  EXPECT_EQ(run.status, 1);
  // The newline directly after the text matters: a mended finding carries "(mended)" before its
  // newline, and this one must not.
  EXPECT_NE(run.out.find("REELCHRN.DAT record 5: status 9 is neither 0 (in use) nor 7 (free)\n"),
            std::string::npos);
  EXPECT_NE(run.out.find("extended record 40 is beyond the end of REELCHR2.Dat; the link is "
                         "cleared (mended)\n"),
            std::string::npos)
      << run.out;
  EXPECT_NE(run.out.find("9 findings, 7 mended; the files as they were are in *.bak\n"),
            std::string::npos)
      << run.out;

  // The copies must hold the damaged bytes, so that a user can go back to what was there before
  // the repair.
  EXPECT_EQ(read_bytes(c.path("REELCHRN.DAT.bak")), before.titles);
  EXPECT_EQ(read_bytes(c.path("REELCHR2.Dat.bak")), before.extended);
  EXPECT_EQ(read_bytes(c.path("REELCHR3.DAT.bak")), before.purchases);

  Files expected = before;
  // Clearing a link takes form and record together; zeroing one of them would leave a new finding
  // for the next check.
  change_title(expected, 2, [](auto& t) {
    t.set_extended_form(0);
    t.set_extended_record(0);
  });
  change_title(expected, 3, [](auto& t) {
    t.set_extended_form(0);
    t.set_extended_record(0);
  });
  // The repair drops the 9 stray bytes but does not fill the file up to 1001 records, so the note
  // about its length is still there in the second check.
  expected.titles.resize(20 * 167);
  expected.titles.replace(6 * 167, 167, store::TitleRecord{}.bytes());
  // An unlinked gap in the extended file becomes an erased record, not a placeholder, which is
  // what a reset puts into record 1. Gaps among titles and purchases become the empty records a
  // reset writes.
  store::ExtendedRecord erased;
  erased.set_kind(store::ErasedKind);
  expected.extended.replace(2 * 201, 201, erased.bytes());
  expected.purchases.replace(9 * 20, 20, store::PurchaseRecord{}.bytes());
  expected.purchases.resize(1000 * 20);
  Files after = c.files();
  EXPECT_EQ(after.titles, expected.titles);
  EXPECT_EQ(after.extended, expected.extended);
  EXPECT_EQ(after.purchases, expected.purchases);

  // What remains is the note and the two findings left alone. The summary no longer offers a
  // repair, since nothing mendable is left.
  auto again = c.check();
  EXPECT_EQ(again.out,
            "note: REELCHRN.DAT: holds 20 records; a reset makes 1001\n"
            "REELCHRN.DAT record 5: status 9 is neither 0 (in use) nor 7 (free)\n"
            "REELCHR3.DAT record 3: date purchased \"ab0291\" does not read\n"
            "2 findings\n");
}

// A repair that has nothing to do must not leave copies behind. The summary says so in its own
// words, which differ from the plain "1 finding" of a check without repair.
TEST(CheckRepair, NothingSafeToMendMakesNoCopiesAndWritesNothing) {
  Catalogue c;
  Files files = sound_files();
  files.titles[4 * 167] = 9;
  c.write(files);
  auto run = c.check(true);
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out,
            "REELCHRN.DAT record 5: status 9 is neither 0 (in use) nor 7 (free)\n"
            "1 finding, none of them safe to mend\n");
  EXPECT_FALSE(std::filesystem::exists(c.path("REELCHRN.DAT.bak")));
  EXPECT_TRUE(c.files() == files);
}

// Lets one chosen write fail with an I/O error, given as a negative errno value. Writes count from
// 1 across the files opened through this object, so fail_at = 0 matches none and the object merely
// counts. Writes after the failing one go through again, which gives the repair the chance to put
// back what it had changed.
class FailingFiles : public platform::FileSystem {
 public:
  int fail_at = 0;
  int writes = 0;
  ssize_t pwrite(int fd, const void* buffer, size_t count, off_t offset) override {
    if (++writes == fail_at) return -EIO;
    return FileSystem::pwrite(fd, buffer, count, offset);
  }
};

// A first run without failures counts the writes; then fresh catalogues are repaired with the
// failure at the first six writes and at the last two, so that both the preparations and the mends
// are hit.
TEST(CheckRepair, AWriteFailureLeavesTheFilesAsTheyWere) {
  Catalogue counted;
  counted.write(damaged_files());
  FailingFiles counting;
  ASSERT_EQ(counted.check(true, counting).status, 1);
  // The journal, the copies, then the mends.
  ASSERT_GT(counting.writes, 6);
  // The assertion above guarantees at least 7 writes, so the last position differs from the first
  // six and falls at the very end of the repair.
  for (int fail_at : {1, 2, 3, 4, 5, 6, counting.writes - 1, counting.writes}) {
    SCOPED_TRACE(fail_at);
    Catalogue c;
    const Files before = damaged_files();
    c.write(before);
    FailingFiles files;
    files.fail_at = fail_at;
    auto run = c.check(true, files);
    EXPECT_EQ(run.status, 1);
    // Either message will do, because the list covers failures before a mend was written as well
    // as failures among the mends. What counts is that the user is told the files still hold their
    // old contents.
    EXPECT_TRUE(run.err.find("nothing was mended") != std::string::npos ||
                run.err.find("the files are as they were") != std::string::npos)
        << run.err;
    EXPECT_EQ(run.out.find("(mended)"), std::string::npos);
    EXPECT_TRUE(c.files() == before);
  }
}

// Root writes anyway: data files the user may read but not write are played by the file
// interface, in a directory where the copies may be made.
struct WriteProtectedFiles : platform::FileSystem {
  // The mask is needed because O_RDONLY is zero on Linux and cannot be tested as a bit. Opening
  // for reading passes, and so does opening a .bak file, so the repair can make its copies before
  // it is refused the data files.
  int open(const std::string& path, int flags, int mode) override {
    if ((flags & O_ACCMODE) != O_RDONLY && !path.ends_with(".bak")) return -EACCES;
    return FileSystem::open(path, flags, mode);
  }
};

// Nothing was written to a file that opened read-only: the failed repair says the files are as
// they were, not that they could not be put back.
TEST(CheckRepair, AWriteProtectedCatalogueIsLeftAsItWasAndSaysSo) {
  Catalogue c;
  const Files before = damaged_files();
  c.write(before);
  WriteProtectedFiles files;
  // The check itself can read the files, so the findings are there; the refusal comes when the
  // repair opens a data file for writing.
  auto run = c.check(true, files);
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err,
            "reelchronicle: the repair failed (Permission denied); the files are as they were\n");
  EXPECT_EQ(run.out.find("(mended)"), std::string::npos);
  EXPECT_TRUE(c.files() == before);
}

// The close fails after the mends were written, so undoing them or reporting a failed repair would
// be wrong: the report keeps its "(mended)" lines and the error speaks of the close alone.
TEST(CheckRepair, AFailedCloseAfterTheMendsIsToldAndTheMendsStand) {
  Catalogue c;
  c.write(damaged_files());
  tools_testing::TitleCloseFails files;
  files.fail_close = true;
  auto run = c.check(true, files);
  EXPECT_NE(run.out.find("(mended)"), std::string::npos) << run.out;
  EXPECT_EQ(run.err,
            "reelchronicle: the mends are made, but a catalogue file could not be closed "
            "(Device I/O error)\n");
  // This check runs on the ordinary file system and reads the files afresh, so it sees what really
  // reached them.
  EXPECT_EQ(c.check().out.find("can be mended"), std::string::npos) << "the mends are there";
}

// Status 1 from the repair stands for the three missing files it found, although it made them; the
// check afterwards returns 0. The comparison is with a real reset, so the files must match it byte
// for byte.
TEST(CheckRepair, MissingFilesAreMadeAsAResetMakesThem) {
  Catalogue c;
  EXPECT_EQ(c.check(true).status, 1);
  Catalogue reset;
  reset.reset();
  EXPECT_TRUE(c.files() == reset.files());
  EXPECT_EQ(c.check().status, 0);
}

}  // namespace

namespace {

// Random damage to a catalogue of a few titles: stray bytes, files cut or grown.
Files randomly_damaged(unsigned seed) {
  // The seed fixes the sequence of numbers, so a failing seed named by SCOPED_TRACE can be run
  // again with the same damage.
  std::mt19937 random(seed);
  auto number = [&](int from, int to) {
    return std::uniform_int_distribution<int>(from, to)(random);
  };
  Files files = sound_files();
  // Titles 3 to 12 get form n % 3 and, where that is not 0, a link to extended record n. Title 4
  // has form 1 and record 4; title 6 has neither. A description is appended for each n, linked or
  // not, which keeps record number and title number equal: sound_files ends at record 2, so the
  // first one appended is 3.
  for (int n = 3; n <= 12; ++n) {
    store::TitleRecord title = title_record("TITLE " + std::to_string(n));
    title.set_extended_form(static_cast<std::int16_t>(n % 3));
    title.set_extended_record(static_cast<std::int16_t>(n % 3 ? n : 0));
    files.titles.replace(static_cast<std::size_t>(n - 1) * 167, 167, title.bytes());
    store::ExtendedRecord description;
    description.set_kind(99);
    files.extended += description.bytes();
  }
  for (int k = number(1, 25); k > 0; --k) {
    // A first draw of one in three picks the titles; otherwise an even draw picks between the
    // other two, so the three files are equally likely.
    std::string& file = number(0, 2) == 0 ? files.titles
                        : number(0, 1)    ? files.extended
                                          : files.purchases;
    // 0 cuts the file, possibly to nothing, 1 appends up to 300 equal bytes, and 2 to 9 overwrite
    // a single byte, so small damage is the most frequent. An emptied file can only grow again;
    // other draws pass over it.
    int what = number(0, 9);
    if (what == 0 && !file.empty()) {
      file.resize(static_cast<std::size_t>(number(0, static_cast<int>(file.size()))));
    } else if (what == 1) {
      file +=
          std::string(static_cast<std::size_t>(number(1, 300)), static_cast<char>(number(0, 255)));
    } else if (!file.empty()) {
      // Mostly in the first records, where the titles are.
      int span = std::min<int>(static_cast<int>(file.size()), 13 * 201);
      // The span of at most 13 * 201 = 2613 bytes reaches into title record 16 and, for purchases,
      // record 131. Shorter files limit it to their own size.
      file[static_cast<std::size_t>(number(0, span - 1))] = static_cast<char>(number(0, 255));
    }
  }
  return files;
}

// Checks properties that must hold for whatever damage comes up, where the tests above fix exact
// results: one repair is enough, a second has nothing to do, and the text of titles survives.
TEST(CheckRepair, AfterARepairNothingMendableIsLeftAndNoTitleTextChanged) {
  for (unsigned seed = 1; seed <= 60; ++seed) {
    SCOPED_TRACE(seed);
    Catalogue c;
    const Files before = randomly_damaged(seed);
    c.write(before);
    auto first = c.check(true);
    // Without this a repair that failed and put the files back could be mistaken for one that left
    // something unmended.
    ASSERT_EQ(first.err, "");
    auto second = c.check();
    EXPECT_EQ(second.out.find("can be mended"), std::string::npos) << first.out << second.out;
    auto third = c.check(true);
    // Drops the summary in the same way as the damage test, because a run with repair words it
    // differently from a plain check. The lines above it must agree.
    auto lines = [](const std::string& out) {
      return out.substr(0, out.rfind('\n', out.size() - 2) + 1);
    };
    EXPECT_EQ(lines(third.out), lines(second.out)) << "a second repair mends nothing more";
    EXPECT_EQ(third.out.find("(mended)"), std::string::npos);
    // Text fields of every record that was a title stay byte for byte.
    Files after = c.files();
    // Walks the whole records of the damaged file; a partial one at the end is passed over, as the
    // repair may cut it off.
    for (std::size_t offset = 0; offset + 167 <= before.titles.size(); offset += 167) {
      std::string_view was = std::string_view(before.titles).substr(offset, 167);
      if (was[0] != store::InUseMarker) continue;
      // Compares bytes 1 to 160. The status at byte 0 is left out, and so are the last six bytes,
      // where a cleared link may rightly differ. If the repair had dropped the record, substr
      // would throw and the test would fail.
      EXPECT_EQ(std::string_view(after.titles).substr(offset + 1, 160), was.substr(1, 160))
          << "record " << offset / 167 + 1;
    }
  }
}

}  // namespace
