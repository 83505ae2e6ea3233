// Every writer cut off after each of its changes to the disk, as a kill would cut it: opened
// again, the catalogue is as the last whole step left it, and the check finds it sound.
#include <fcntl.h>
#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "app/app.h"
#include "store/store.h"
#include "support/headless.h"
#include "tools/tools.h"

namespace {

using testing_support::Files;
using testing_support::files_of;
using testing_support::Headless;
using testing_support::TempDir;
using testing_support::write_files;

// The disk as a kill leaves it: after the first `cut` changes (writes, cuts of length and
// deletions) none reaches it but the first half of the next write; the program sees each of
// them fail.
struct CrashFiles : platform::FileSystem {
  const TempDir& dir;
  long cut = -1;  // -1: never
  long changes = 0;
  bool torn = false;
  struct Commit {
    long change;
    Files files;
  };
  std::vector<Commit> commits;

  explicit CrashFiles(const TempDir& d) : dir(d) {}
  bool cut_off() const { return cut >= 0 && changes >= cut; }
  bool change() {
    if (cut_off()) return false;
    ++changes;
    return true;
  }
  ssize_t pwrite(int fd, const void* buffer, size_t count, off_t offset) override {
    if (change()) return FileSystem::pwrite(fd, buffer, count, offset);
    if (!torn) FileSystem::pwrite(fd, buffer, count / 2, offset);
    torn = true;
    return -EIO;
  }
  int ftruncate(int fd, off_t length) override {
    torn = torn || cut_off();
    return change() ? FileSystem::ftruncate(fd, length) : -EIO;
  }
  int unlink(const std::string& path) override {
    torn = torn || cut_off();
    if (!change()) return -EIO;
    const int status = FileSystem::unlink(path);
    if (status == 0 && path.ends_with(store::JournalFileName))
      commits.push_back({changes, files_of(dir)});
    return status;
  }
  int open(const std::string& path, int flags, int mode) override {
    if (cut_off() && (flags & O_CREAT)) return -EIO;
    return FileSystem::open(path, flags, mode);
  }
};

// What check finds, without its notes (a short file the program wrote itself is one).
std::string check_output(const TempDir& dir) {
  std::ostringstream out, err;
  tools::check_catalogue(platform::system_files(), dir.path.string(), false, out, err);
  std::istringstream lines(out.str());
  std::string findings;
  for (std::string line; std::getline(lines, line);)
    if (!line.starts_with("note: ")) findings += line + "\n";
  return findings;
}

// A sound catalogue: a reset, then three titles, one with a table, one with a paragraph and
// purchase details, one bare.
Files sound_catalogue() {
  TempDir dir;
  testing_support::reset_catalogue(dir);
  std::ofstream(dir.file("titles.csv"))
      << "number,title,extended_form,extended_1,purchased,last_viewed,cost\n"
         "1,ALIEN,table,row one,1991-01-02,1992-03-04,12.50\n"
         "2,BRAZIL,,,,,\n"
         "3,THE FLY,paragraph,a paragraph,1990-05-06,,9.99\n";
  std::ostringstream out, err;
  EXPECT_EQ(tools::import_catalogue(platform::system_files(), dir.path.string(),
                                    dir.file("titles.csv"), tools::Format::Csv, out, err),
            0)
      << err.str();
  std::remove(dir.file("REELCHRN.DAT.bak").c_str());
  return files_of(dir);
}

struct Scenario {
  const char* name;
  std::function<void(const TempDir&, platform::FileSystem&)> run;
  std::function<Files()> before = sound_catalogue;
};

void run_program(const std::string& script, const TempDir& dir, platform::FileSystem& files) {
  Headless h(script, dir.path.string(), files);
  app::run(h.program);
}

std::function<void(const TempDir&, platform::FileSystem&)> program(std::string script) {
  return [script](const TempDir& dir, platform::FileSystem& files) {
    run_program(script, dir, files);
  };
}

std::string ten_rows() {
  std::string keys;
  for (int r = 1; r <= 10; ++r) keys += "row " + std::to_string(r) + "{Enter}";
  return keys;
}

// Option 1 with a title, purchase details and a table, every other field by its default.
std::string new_title() {
  return "1NEW{Enter}"                                 // title
         "{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}"  // artist, year, medium, classification
         "010291{Enter}{Enter}{Enter}{Enter}{Enter}"   // purchase details
         "{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}"  // chroma, running time, counter, sound
         "{Enter}{Enter}{Enter}{Enter}"                // noise reduction, rating, short text
         "1" +
         ten_rows();
}

Files damaged_catalogue() {
  Files files = sound_catalogue();
  files.titles.resize(167 * 1000 + 50);
  files.purchases.resize(20 * 990);
  return files;
}

void import_titles(const TempDir& dir, platform::FileSystem& files) {
  std::ofstream(dir.file("more.csv")) << "title,extended_form,extended_1,purchased\n"
                                         "FOUR,table,four,1991-01-02\n"
                                         "FIVE,,,\n"
                                         "SIX,paragraph,six,\n";
  std::ostringstream out, err;
  tools::import_catalogue(files, dir.path.string(), dir.file("more.csv"), tools::Format::Csv, out,
                          err);
}

void repair(const TempDir& dir, platform::FileSystem& files) {
  std::ostringstream out, err;
  tools::check_catalogue(files, dir.path.string(), true, out, err);
}

const Scenario Scenarios[] = {
    {"option 1: a title, its table and its purchase", program(new_title())},
    {"F9 on the title display", program("22{Enter}{F9}010291{Enter}{Enter}{Enter}"
                                        "{Enter}12.50{Enter}")},
    {"F8 on the title display", program("21{Enter}{F8}050522{Enter}")},
    {"option 7: the short description", program("72{Enter}lA NEW LINE{Enter}")},
    {"option 7 letter M: a table added", program("72{Enter}my1" + ten_rows())},
    {"option 7 letter M: a paragraph changed", program("73{Enter}mnew text{Enter}{Enter}"
                                                       "{Enter}{Enter}")},
    {"option 8: a title with its description", program("81{Enter}y")},
    {"option 9", program("9y")},
    {"import", import_titles},
    {"check --repair", repair, damaged_catalogue},
};

TEST(Crash, EveryWriterCutAfterEachChangeLeavesAWholeStep) {
  for (const Scenario& scenario : Scenarios) {
    SCOPED_TRACE(scenario.name);
    const Files before = scenario.before();
    TempDir recorded;
    write_files(recorded, before);
    const std::string check_before = check_output(recorded);
    CrashFiles counting(recorded);
    scenario.run(recorded, counting);
    ASSERT_FALSE(counting.commits.empty()) << "the scenario wrote nothing";
    ASSERT_NE(counting.commits.back().files, before);
    EXPECT_EQ(check_output(recorded), "the catalogue is sound\n");
    for (long cut = 0; cut <= counting.changes; ++cut) {
      SCOPED_TRACE("cut after change " + std::to_string(cut) + " of " +
                   std::to_string(counting.changes));
      TempDir dir;
      write_files(dir, before);
      CrashFiles files(dir);
      files.cut = cut;
      scenario.run(dir, files);
      // The step whose commit was cut off is undone; the ones before it stand.
      Files expected = before;
      bool stepped = false;
      for (const auto& commit : counting.commits)
        if (commit.change <= cut) {
          expected = commit.files;
          stepped = true;
        }
      const std::string check = check_output(dir);
      EXPECT_EQ(check, stepped ? "the catalogue is sound\n" : check_before);
      EXPECT_FALSE(std::filesystem::exists(dir.file(store::JournalFileName)));
      const Files after = files_of(dir);
      if (after != expected) {
        ADD_FAILURE() << "the catalogue is not as a whole step left it: the title, extended and "
                         "purchase files are "
                      << (after.titles == expected.titles ? "same" : "different") << ", "
                      << (after.extended == expected.extended ? "same" : "different") << ", "
                      << (after.purchases == expected.purchases ? "same" : "different");
        break;
      }
    }
  }
}

}  // namespace
