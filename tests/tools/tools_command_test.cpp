// The tools as a user runs them: the subcommands of the program, their help, and the
// instance lock that keeps them off a catalogue the program is using.
#include <gtest/gtest.h>

#include "store/store.h"
#include "support/headless.h"
#include "tools/catalogue_fixture.h"

namespace {

using testing_support::ProgramRun;
using testing_support::read_bytes;
using testing_support::run_program;
using tools_testing::Catalogue;

// The test itself holds the instance lock while each tool runs against the same directory. The
// files are read before and compared after, so a tool that printed the refusal but had already
// written something would still fail.
TEST(ToolCommands, WhileTheProgramRunsEveryToolRefusesWithOneLine) {
  Catalogue c;
  c.write(tools_testing::reset_files_with({tools_testing::title_record("HELD")}));
  c.write_import("title\nNEW\n");
  const auto before = c.files();
  store::InstanceLock running(platform::system_files(), c.directory());
  // Without the lock in hand the refusals below would prove nothing, so the test ends here.
  ASSERT_FALSE(running.held_by_another());
  // The braced list is built in full before the first pass, so all four tools have run, in this
  // order, by the time the first result is examined.
  for (auto run : {c.export_as(), c.import_file(c.path("import.csv")), c.check(), c.check(true)}) {
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err,
              "reelchronicle: REELCHRONICLE is running on the catalogue in this directory; end "
              "it first\n");
  }
  EXPECT_TRUE(c.files() == before);
}

TEST(ToolCommands, ExportImportAndCheckFromTheCommandLine) {
  testing_support::TempDir dir;
  // Later commands work on the catalogue this run leaves in `dir`, so the order of the steps
  // matters: import fills it, then export and check read it.
  ProgramRun reset = run_program(dir, "--replay -", "9Y0");
  ASSERT_EQ(reset.status, 0);
  tools_testing::write_bytes(dir.file("in.json"), R"([{"title": "Alien", "year": "1979"}])");
  ProgramRun imported = run_program(dir, "import in.json", "");
  EXPECT_EQ(imported.status, 0) << imported.err;
  EXPECT_EQ(imported.out, "imported 1 title\n");
  ProgramRun exported = run_program(dir, "export --output out.csv", "");
  EXPECT_EQ(exported.status, 0) << exported.err;
  EXPECT_EQ(exported.out, "");
  std::string csv = read_bytes(dir.file("out.csv"));
  // The leading line break ties the match to the start of a row after the header. The title went
  // in as "Alien" and comes back in capitals, and columns the JSON left out carry values of their
  // own. The match ends at a comma, so later columns are not compared.
  EXPECT_NE(csv.find("\r\n1,ALIEN,,1979,O,Other,U,Music,B,B & W,000,0000,M,Mono,N,OFF,NR,NR,"),
            std::string::npos)
      << csv;
  // With no --output the export goes to standard output, where the CSV run above left nothing.
  ProgramRun json = run_program(dir, "export --format json", "");
  EXPECT_NE(json.out.find("\"title\": \"ALIEN\""), std::string::npos) << json.out;
  ProgramRun checked = run_program(dir, "check", "");
  EXPECT_EQ(checked.status, 0);
  EXPECT_EQ(checked.out, "the catalogue is sound\n");
}

TEST(ToolCommands, ImportReadsStandardInputForADash) {
  testing_support::TempDir dir;
  ASSERT_EQ(run_program(dir, "--replay -", "9Y0").status, 0);
  // A dash has no file name to show the format, so JSON is asked for by option; the next run
  // leaves the option out and its input is read as CSV.
  ProgramRun imported = run_program(dir, "import - --format json", R"([{"title": "Alien"}])");
  EXPECT_EQ(imported.status, 0) << imported.err;
  EXPECT_EQ(imported.out, "imported 1 title\n");
  ProgramRun refused = run_program(dir, "import -", "title,year\nX,1e999\n");
  EXPECT_EQ(refused.status, 1);
  EXPECT_EQ(refused.err,
            "-:2: year: \"1e999\" is not a year from 1900 to 1999 (or two characters at most)\n"
            "reelchronicle: nothing was imported\n");
  // Standard input has no size beforehand: reading stops past the limit.
  ProgramRun huge = run_program(dir, "import -", "title\n" + std::string((16u << 20) + 1, 'A'));
  // The header's 6 bytes and 16,777,217 letters make 16,777,223 bytes, 7 more than 16 MB
  // (16,777,216).
  EXPECT_EQ(huge.status, 1);
  EXPECT_EQ(huge.err,
            "reelchronicle: -: is larger than 16 MB, far more than a catalogue of 1000 "
            "titles\n");
}

TEST(ToolCommands, HelpForEachAndBadUse) {
  testing_support::TempDir dir;
  for (const char* command : {"export", "import", "check"}) {
    ProgramRun help = run_program(dir, std::string(command) + " --help", "");
    EXPECT_EQ(help.status, 0) << command;
    EXPECT_NE(help.out.find(std::string("reelchronicle ") + command), std::string::npos)
        << help.out;
  }
  ProgramRun help = run_program(dir, "--help", "");
  for (const char* command : {"export", "import", "check", "--replay FILE", "--printer SINK"})
    EXPECT_NE(help.out.find(command), std::string::npos) << command;
  for (const char* arguments :
       {"export --format xml", "import", "check --mend", "export x", "check --sound off"}) {
    ProgramRun bad = run_program(dir, arguments, "");
    // Status 2 marks a command line that was not understood, apart from the 1 of a tool that
    // understood it and refused.
    EXPECT_EQ(bad.status, 2) << arguments;
    EXPECT_EQ(bad.err.rfind("reelchronicle: ", 0), 0u) << bad.err;
  }
  // Neither asking for help nor a rejected command line may create a catalogue file.
  EXPECT_FALSE(std::filesystem::exists(dir.file("REELCHRN.DAT")));
}

}  // namespace
