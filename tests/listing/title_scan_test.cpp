// The visiting loop over a catalogue on disk.
#include <gtest/gtest.h>

#include "listing/catalogue_fixture.h"
#include "listing/listing.h"

namespace {

using listing_fixture::Catalogue;
using listing_fixture::title;
using testing_support::Headless;

struct Scan : Catalogue {
  // What the loop did, one entry per call: "b1" before the search of step 1, "a1" after it,
  // "t5" title 5 accepted, "e1" end of step 1.
  std::vector<std::string> trace(Program& p) {
    std::vector<std::string> calls;
    // The hooks hold `calls` by reference, which is sound because the scan runs and ends inside
    // this function.
    listing::ScanListing scan;
    scan.scanning_display = [&] { calls.push_back("scanning"); };
    scan.prepare = [&] { calls.push_back("prepare"); };
    scan.before_search = [&](int s) { calls.push_back("b" + std::to_string(s)); };
    scan.after_search = [&](int s) { calls.push_back("a" + std::to_string(s)); };
    scan.action = [&](int n) { calls.push_back("t" + std::to_string(n)); };
    scan.after_step = [&](int s) { calls.push_back("e" + std::to_string(s)); };
    scan.ending = [&] { calls.push_back("ending"); };
    listing::scan_titles_in_order(p, scan);
    return calls;
  }
};

// Titles 2, 4 and 9 are in use, which makes three steps. Step 1 visits ALIEN and step 2 ZORRO;
// step 3 finds nothing, as an empty title is out of range, yet its hooks still run without a "t"
// entry.
TEST_F(Scan, EveryTitleInUseIsAStepAndOnlyThoseInRangeAreVisited) {
  testing_support::TitleFields damaged = title("DAMAGED");
  damaged.status = 9;
  write_titles({{4, title("ZORRO")}, {2, title("")}, {9, title("ALIEN")}, {6, damaged}});
  Headless& h = headless("");
  h.program.store.open_all();
  const std::vector<std::string> expected{"scanning", "prepare", "b1", "a1", "t9", "e1", "b2",
                                          "a2",       "t4",      "e2", "b3", "a3", "e3", "ending"};
  EXPECT_EQ(trace(h.program), expected);
  EXPECT_EQ(h.program.TitleKeyTable[2], "");
  // A damaged record gets the key of a free slot and adds no step, whereas the empty title above
  // keeps its own key and does.
  EXPECT_EQ(h.program.TitleKeyTable[6], "zz");
}

TEST_F(Scan, AnEmptyCatalogueGoesStraightToTheEnding) {
  Headless& h = headless("");
  h.program.store.open_all();
  EXPECT_EQ(trace(h.program), (std::vector<std::string>{"scanning", "prepare", "ending"}));
}

TEST_F(Scan, TitlesChangedBetweenListingsAppearInTheirNewPlace) {
  write_titles({{1, title("BETA")}, {2, title("GAMMA")}});
  Headless& h = headless("");
  h.program.store.open_all();
  // Entries 0 to 3 are "scanning", "prepare", "b1" and "a1", so entry 4 is the first title
  // visited.
  EXPECT_EQ(trace(h.program)[4], "t1");
  // The record is read into store.title first, so that only its title text is changed before it is
  // written back. ALPHA then sorts before BETA, which the second scan sees only if it builds its
  // keys anew.
  h.program.store.read_title(2);
  h.program.store.title.set_title("ALPHA");
  h.program.store.write_title(2);
  EXPECT_EQ(trace(h.program)[4], "t2");
}

}  // namespace
