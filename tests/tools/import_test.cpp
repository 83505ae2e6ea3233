// Import: the form's rules for every value, where the titles land, and the refusals, after
// which not one byte of the catalogue has changed.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <filesystem>

#include "store/store.h"
#include "tools/catalogue_fixture.h"

namespace {

using tools_testing::Catalogue;
using tools_testing::Files;
using tools_testing::title_record;

// Slots are numbered from 1 and each title record takes 167 bytes, so title 3 starts at byte 334.
// The file must reach the slot asked for: a start past its end makes substr throw.
store::TitleRecord title_at(const Files& files, int n) {
  store::TitleRecord record;
  record.assign(files.titles.substr(static_cast<std::size_t>(n - 1) * 167, 167));
  return record;
}

// Purchase records run in step with the titles, 20 bytes each: six characters for the purchase
// date, six for the last viewing and eight for the cost. Title 3 has its record at byte 40.
std::string purchase_at(const Files& files, int n) {
  return files.purchases.substr(static_cast<std::size_t>(n - 1) * 20, 20);
}

// One CSV text carries the rules together: a byte-order mark, CRLF ends, doubled quotes, a blank
// line and a row of nothing but commas. The blank line is no title, while the row of 15 empty
// fields is one, which is why the import counts four titles.
TEST(Import, AppliesTheNewTitleFormsRules) {
  Catalogue c;
  c.reset();
  auto run = c.import_text(
      "\xEF\xBB\xBFtitle,artist,year,medium,classification,chroma,running_time,counter_index,"
      "sound,noise_reduction,rating,short_description,purchased,last_viewed,cost\r\n"
      "  the thing ,  John C.,5,v,s,c,90,1:02,r,y,nc-17,\"Ice, dogs and \"\"fear\"\"\","
      "1991-01-02,,12.50\r\n"
      "\r\n"
      ",,,,,,,,,,,,,,\r\n"
      "x,,1985,,,,0,,,,pg-13,,,1999-12-31,0012\r\n"
      "Y,,1900,,,,,,,,XXX,,,,0.50\r\n");
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "imported 4 titles\n");
  Files files = c.files();

  store::TitleRecord first = title_at(files, 1);
  EXPECT_EQ(first.status(), store::InUseMarker);
  // The title loses its leading blanks, goes to upper case and is filled to 40 characters: 9 and
  // 31. The artist in the next check keeps both its blanks and its case, and is filled to 28.
  EXPECT_EQ(first.title(), "THE THING" + std::string(31, ' '));
  EXPECT_EQ(first.artist(), "  John C." + std::string(19, ' '));
  // A single digit stays as typed with a blank behind it; it is not turned into "05".
  EXPECT_EQ(first.year(), "5 ");
  EXPECT_EQ(first.medium() + first.classification() + first.chroma(), "VSC");
  EXPECT_EQ(first.running_time(), "90 ");
  EXPECT_EQ(first.counter_index(), "1:02");
  // One character each for sound and noise reduction, then two for the rating: r, y and nc-17 give
  // R, Y and NC.
  EXPECT_EQ(first.sound() + first.noise_reduction() + first.rating(), "RYNC");
  EXPECT_EQ(first.short_description().substr(0, 22), "Ice, dogs and \"fear\"  ");
  EXPECT_EQ(first.extended_form(), 0);
  EXPECT_EQ(first.extended_record(), 0);
  // Dates are stored as month, day, year, so 1991-01-02 becomes 010291, and the empty last viewing
  // becomes six zeros. The cost 12.50 loses its last zero and gets a blank in front.
  EXPECT_EQ(purchase_at(files, 1), "010291000000 12.5   ");

  // Enter in every field.
  store::TitleRecord defaults = title_at(files, 2);
  // A row with nothing filled in must give the same bytes as the fixture's record for an empty
  // title, so a changed default shows here whichever field it is in.
  EXPECT_EQ(defaults.bytes(), title_record("").bytes());
  // Without dates or cost the purchase record keeps its empty form, which is not a row of zeros.
  // Title 3 below has a viewing date and a cost, so there the missing purchase date is written as
  // 000000.
  EXPECT_EQ(purchase_at(files, 2), ".+    .+    00000000");

  EXPECT_EQ(title_at(files, 3).year(), "85");
  EXPECT_EQ(title_at(files, 3).running_time(), "0  ") << "as typed";
  EXPECT_EQ(title_at(files, 3).rating(), "P3");
  // Leading zeros of a cost go as well: 0012 is stored as a blank and 12. In title 4 the zero
  // before the point goes too, and 0.50 becomes .5.
  EXPECT_EQ(purchase_at(files, 3), "000000123199 12     ");
  EXPECT_EQ(title_at(files, 4).year(), "00");
  EXPECT_EQ(title_at(files, 4).rating(), "XX");
  EXPECT_EQ(purchase_at(files, 4), "000000000000 .5     ");
  // Four titles fill slots 1 to 4. A blank line wrongly taken as a title would move the later ones
  // down and fill this slot.
  EXPECT_EQ(title_at(files, 5).status(), store::FreeMarker);
}

// A quoted blank and an empty field are different input: the blank is kept as the medium code, the
// empty field gets the default O. Text arrives as UTF-8 and is stored as one PC character each, so
// the two bytes of an a with diaeresis become 0x84.
TEST(Import, TakesEveryCodeYearAndCounterTheFormsStore) {
  // Any key is a code; a change of the year, running time or counter keeps what was typed.
  struct Case {
    const char* column;
    const char* typed;
    // The value at the field's full width, blanks included: a typed 0 is "0 " as a year and "0  "
    // as a running time.
    std::string stored;
  } cases[] = {
      {"medium", "h", "H"},
      {"medium", "1", "1"},
      {"medium", "\" \"", " "},
      {"medium", "", "O"},
      {"classification", "q", "Q"},
      {"chroma", "\xC3\xA4", "\x84"},
      {"sound", "\xE2\x98\xBA", "\x01"},
      {"noise_reduction", "?", "?"},
      {"year", "8h", "8h"},
      {"year", "0", "0 "},
      {"year", "1900", "00"},
      {"year", "19", "19"},
      {"year", "", "00"},
      {"year", "\" 7\"", "7 "},
      {"running_time", "0", "0  "},
      {"running_time", "\" 9x\"", " 9x"},
      {"running_time", "", "000"},
      {"counter_index", "T39r", "T39r"},
      {"counter_index", "\" 1\"", " 1  "},
      {"counter_index", "", "0000"},
  };
  // A fresh catalogue for each case puts the title in slot 1, where it is read back, and keeps one
  // case from affecting the next.
  for (const auto& each : cases) {
    SCOPED_TRACE(std::string(each.column) + " " + each.typed);
    Catalogue c;
    c.reset();
    auto run = c.import_text(std::string("title,") + each.column + "\nA," + each.typed + "\n");
    ASSERT_EQ(run.status, 0) << run.err;
    store::TitleRecord title = title_at(c.files(), 1);
    const std::string column = each.column;
    // The last branch takes whatever column is not named before it, so a case for a further column
    // needs its own branch here or it would be compared with the counter.
    std::string stored = column == "medium"            ? title.medium()
                         : column == "classification"  ? title.classification()
                         : column == "chroma"          ? title.chroma()
                         : column == "sound"           ? title.sound()
                         : column == "noise_reduction" ? title.noise_reduction()
                         : column == "year"            ? title.year()
                         : column == "running_time"    ? title.running_time()
                                                       : title.counter_index();
    EXPECT_EQ(stored, each.stored);
  }
}

// A cost shorter than eight characters gets a blank in front and is filled with blanks behind:
// 1234567 just fits that way. A cost of eight characters, such as 12345.67, takes the whole field
// and has no blank.
TEST(Import, CostsKeepTheirValueExactlyInEightCharacters) {
  struct Case {
    const char* typed;
    const char* stored;
  } cases[] = {{"12.50", " 12.5   "},   {"1000", " 1000   "},     {"", " 0      "},
               {".5", " .5     "},      {"12345.67", "12345.67"}, {"12345678", "12345678"},
               {"007.100", " 7.1    "}, {"1234567", " 1234567"}};
  for (const auto& c : cases) {
    Catalogue catalogue;
    catalogue.reset();
    // The purchase date is there for the case with an empty cost: a row with no purchase data at
    // all would store the empty record instead of a cost of 0.
    auto run =
        catalogue.import_text(std::string("title,purchased,cost\nX,1991-01-02,") + c.typed + "\n");
    ASSERT_EQ(run.status, 0) << c.typed << ": " << run.err;
    // The cost starts after the two dates of six characters each.
    EXPECT_EQ(purchase_at(catalogue.files(), 1).substr(12), c.stored) << c.typed;
  }
}

// Both forms fill the same 200 characters of text: a table as ten entries of 20, a paragraph as
// four lines of 50. Columns the header leaves out, such as extended_3, count as empty lines.
TEST(Import, DescriptionsInBothForms) {
  Catalogue c;
  c.reset();
  auto run = c.import_text(
      "title,extended_form,extended_1,extended_2,extended_6,extended_10\n"
      "TABLE,table,row one,row two,row six,row ten\n"
      "PARAGRAPH,paragraph,first line,second line,,\n"
      "NONE,none,,,,\n");
  ASSERT_EQ(run.status, 0) << run.err;
  Files files = c.files();
  EXPECT_EQ(title_at(files, 1).extended_form(), 1);
  // Record numbers also start at 1, and record 1 is the placeholder of a reset catalogue, so the
  // first description gets 2 and the next one 3.
  EXPECT_EQ(title_at(files, 1).extended_record(), 2);
  EXPECT_EQ(title_at(files, 2).extended_form(), 2);
  EXPECT_EQ(title_at(files, 2).extended_record(), 3);
  EXPECT_EQ(title_at(files, 3).extended_record(), 0);
  // The placeholder and two descriptions, each a kind byte and 200 characters of text. The title
  // with the form none takes no record.
  ASSERT_EQ(files.extended.size(), 3u * 201);
  std::string table = files.extended.substr(201, 201);
  EXPECT_EQ(table[0], 99);
  EXPECT_EQ(table.substr(1, 40),
            "row one" + std::string(13, ' ') + "row two" + std::string(13, ' '));
  // Entry k starts at 1 + (k - 1) * 20, the 1 being the kind byte: the sixth at 101 and the tenth
  // at 181. The missing entries between must not let later ones move up.
  EXPECT_EQ(table.substr(101, 20), "row six" + std::string(13, ' '));
  EXPECT_EQ(table.substr(181, 20), "row ten" + std::string(13, ' '));
  // Record 3 starts at byte 402, and one more skips its kind byte. From there line two begins at
  // 50, and lines three and four are the last 100 characters, all blanks.
  std::string paragraph = files.extended.substr(402 + 1);
  EXPECT_EQ(paragraph.substr(50, 11), "second line");
  EXPECT_EQ(paragraph.substr(100), std::string(100, ' '));
}

// There is no reset here, so the description file has no first record yet. The import has to write
// the placeholder before the description, or the title's record number would be 1 instead of 2.
TEST(Import, ADescriptionFileNeverPreparedGetsThePlaceholderFirst) {
  Catalogue c;
  auto run = c.import_text("title,extended_form,extended_1\nTABLE,table,row one\n");
  ASSERT_EQ(run.status, 0) << run.err;
  Files files = c.files();
  EXPECT_EQ(title_at(files, 1).extended_record(), 2);
  ASSERT_EQ(files.extended.size(), 2u * 201);
  EXPECT_EQ(static_cast<std::uint8_t>(files.extended[0]), store::PlaceholderKind);
  EXPECT_EQ(files.extended[201], 99);
}

// Numbered rows claim their slots before the others are placed. FIRST FREE comes first in the text
// and slot 3 is free, yet it must go to slot 4, because the row after it asks for 3.
TEST(Import, NumberedRowsTakeTheirSlotsAndTheOthersTheFirstFreeOnes) {
  Catalogue c;
  Files files = tools_testing::reset_files_with({title_record("ONE"), title_record("TWO")});
  // Title 3 deleted: its slot is free again, and an erased description waits for reuse.
  store::TitleRecord deleted = title_record("OLD");
  deleted.set_status(store::FreeMarker);
  // Slot 3 starts at byte 2 * 167. The old title's text stays in the record; its status alone
  // makes the slot free to take.
  files.titles.replace(2 * 167, 167, deleted.bytes());
  store::ExtendedRecord erased;
  erased.set_kind(store::ErasedKind);
  // These become records 2 and 3 after the placeholder. Record 2 is a default record that no title
  // points to, and it must not be taken for an erased one.
  files.extended += store::ExtendedRecord{}.bytes() + erased.bytes();
  c.write(files);

  auto run = c.import_text(
      "number,title,extended_form\n,FIRST FREE,\n3,THREE,table\n1000,LAST,\n,NEXT "
      "FREE,paragraph\n");
  ASSERT_EQ(run.status, 0) << run.err;
  Files after = c.files();
  EXPECT_EQ(title_at(after, 3).title().substr(0, 5), "THREE");
  EXPECT_EQ(title_at(after, 3).extended_record(), 3) << "the erased record first";
  EXPECT_EQ(title_at(after, 4).title().substr(0, 10), "FIRST FREE");
  EXPECT_EQ(title_at(after, 5).title().substr(0, 9), "NEXT FREE");
  EXPECT_EQ(title_at(after, 5).extended_record(), 4) << "then the end of the file";
  EXPECT_EQ(title_at(after, 1000).title().substr(0, 4), "LAST");
  // One description went into erased record 3 and the other was added as record 4, so the file
  // grew by a single record.
  EXPECT_EQ(after.extended.size(), 4u * 201);
}

// Numbers and text are both taken as values, and a null counts as an empty field: the rating gets
// its default NR. The title without a number goes to slot 1, since the other one asked for 7.
TEST(Import, JsonWithTheSameNames) {
  Catalogue c;
  c.reset();
  auto run = c.import_text(R"([
  {"number": 7, "title": "alien", "year": 1979, "cost": 12.5, "purchased": "1991-01-02",
   "extended_form": "paragraph", "extended_1": "In space", "rating": null},
  {"title": "Café"}
])",
                           "titles.json", tools::Format::Json);
  ASSERT_EQ(run.status, 0) << run.err;
  Files files = c.files();
  EXPECT_EQ(title_at(files, 7).title().substr(0, 5), "ALIEN");
  EXPECT_EQ(title_at(files, 7).year(), "79");
  EXPECT_EQ(title_at(files, 7).rating(), "NR");
  EXPECT_EQ(purchase_at(files, 7), "010291000000 12.5   ");
  EXPECT_EQ(title_at(files, 1).title().substr(0, 4), "CAF\x82");
}

// Titles taken as they end are taken back when a later one makes the whole text be read again.
TEST(Import, JsonReadAgainByTheParserTakesEachTitleOnce) {
  const std::string titles = R"([
  {"title": "first"},
  {"title": "second", "year": "1e3"},
  {"title": "\u0054HIRD"}
])";
  Catalogue refusing;
  refusing.reset();
  auto refused = refusing.import_text(titles, "titles.json", tools::Format::Json);
  EXPECT_EQ(refused.status, 1);
  const std::string year = refusing.path("titles.json") + ":3: year: ";
  // The first and the last place of the message are the same when it stands there once. That also
  // holds when it is missing altogether, so the next check is needed too.
  EXPECT_EQ(refused.err.find(year), refused.err.rfind(year)) << refused.err;
  EXPECT_NE(refused.err.find(year), std::string::npos) << refused.err;

  Catalogue c;
  c.reset();
  auto taken = c.import_text(R"([{"title": "first"}, {"title": "\u0053ECOND"}])", "titles.json",
                             tools::Format::Json);
  ASSERT_EQ(taken.status, 0) << taken.err;
  EXPECT_EQ(taken.out, "imported 2 titles\n");
  EXPECT_EQ(title_at(c.files(), 2).title().substr(0, 7), "SECOND ");
  // Had the first title been kept from the broken-off reading as well, three slots would be in
  // use.
  EXPECT_EQ(title_at(c.files(), 3).status(), store::FreeMarker);
}

// A title's members are taken as the parsed object has them: a name given twice counts once,
// with its last value, and the refusals come in the order of the names.
TEST(Import, JsonMembersCountOnceByNameAndAreRefusedInNameOrder) {
  Catalogue c;
  c.reset();
  // The first year, true, would be refused if it counted, but 1979 replaces it. In the same way
  // the null replaces the artist A and leaves the field blank.
  auto taken = c.import_text(R"([
  {"year": true, "title": "first", "year": 1979, "title": "second", "artist": "A",
   "artist": null}
])",
                             "titles.json", tools::Format::Json);
  ASSERT_EQ(taken.status, 0) << taken.err;
  EXPECT_EQ(title_at(c.files(), 1).title().substr(0, 7), "SECOND ");
  EXPECT_EQ(title_at(c.files(), 1).year(), "79");
  EXPECT_EQ(title_at(c.files(), 1).artist().find_first_not_of(' '), std::string::npos);

  Catalogue refusing;
  refusing.reset();
  // The names stand in the text as zebra, year, apple and are refused as apple, year, zebra. The
  // nested value of year has to be passed over whole, so that its inner names are not taken for
  // members of the title.
  auto run = refusing.import_text(R"([
  {"zebra": 1, "year": {"nested": [1, {"deep": 2}]}, "apple": "x", "title": "T"},
  "a title",
  [{"title": "inside"}]
])",
                                  "titles.json", tools::Format::Json);
  EXPECT_EQ(run.status, 1);
  const std::string file = refusing.path("titles.json");
  EXPECT_NE(run.err.find(file + ":2: apple: is not a member of an export\n" + file +
                         ":2: year: is neither text nor a number\n" + file +
                         ":2: zebra: is not a member of an export\n"),
            std::string::npos)
      << run.err;
  EXPECT_NE(run.err.find("title 2 is not an object"), std::string::npos) << run.err;
  // An object inside an inner array is no title either: the inner array is refused as one element,
  // and the count of titles goes on over refused elements.
  EXPECT_NE(run.err.find("title 3 is not an object"), std::string::npos) << run.err;
}

// Each bad file is refused with its line and field, and the catalogue stays byte for byte.
TEST(Import, RefusalsNameTheLineAndFieldAndWriteNothing) {
  const std::string header = "number,title,year,rating,cost,purchased,extended_form,extended_1\n";
  struct Case {
    std::string text;
    // A part of the expected error text, looked for anywhere in it, so a case may stop before the
    // end of a long message.
    std::string message;
    tools::Format format = tools::Format::Csv;
  } cases[] = {
      {"", "import.csv:1: the file holds no titles"},
      {"title\n", "import.csv:1: the file holds no titles"},
      {"title,colour\nX,red\n", "import.csv:1: colour: is not a column of an export"},
      {"title,title\nX,Y\n", "import.csv:1: title: is a column named twice"},
      {header + "1,A,,,,,,\n2,B,,,,,\n", "import.csv:3: has 7 fields where the header has 8"},
      {header + "1,A,,,,,,,\n", "import.csv:2: has 9 fields where the header has 8"},
      {header + "0,A,,,,,,\n", "import.csv:2: number: \"0\" is not a title number from 1 to 1000"},
      {header + "1001,A,,,,,,\n", "import.csv:2: number: \"1001\" is not a title number"},
      {header + "x1,A,,,,,,\n", "import.csv:2: number: \"x1\" is not a title number"},
      {header + "2,TAKEN,,,,,,\n", "import.csv:2: number: title 2 is already in the catalogue"},
      {header + "3,DAMAGED,,,,,,\n",
       "import.csv:2: number: title slot 3 is not free (its status is 9"},
      {header + "9,A,,,,,,\n\n9,B,,,,,,\n", "import.csv:4: number: title 9 is also on line 2"},
      {header + ",\"" + std::string(41, 'A') + "\",,,,,,\n",
       "import.csv:2: title: is 41 characters long; the field holds 40"},
      {header + ",A,2001,,,,,\n", "import.csv:2: year: \"2001\" is not a year from 1900 to 1999"},
      {header + ",A,85a,,,,,\n", "import.csv:2: year: \"85a\" is not a year"},
      {header + ",A,,PG13,,,,\n", "import.csv:2: rating: \"PG13\" is not a rating"},
      {"title,medium\nA,VV\n", "import.csv:2: medium: \"VV\" is not a medium code"},
      {"title,sound\nA,\xE4\xB8\xAD\n", "import.csv:2: sound: holds U+4E2D, which the PC"},
      {"title,running_time\nA,1200\n",
       "import.csv:2: running_time: is 4 characters long; the field holds 3"},
      {"title,counter_index\nA,1\t2\n", "import.csv:2: counter_index: holds U+0009, which the PC"},
      {"title,counter_index\nA,12:345\n",
       "import.csv:2: counter_index: is 6 characters long; the field holds 4"},
      {header + ",A,,,12.345.6,,,\n", "import.csv:2: cost: \"12.345.6\" is not a cost"},
      {header + ",A,,,-5,,,\n", "import.csv:2: cost: \"-5\" is not a cost"},
      {header + ",A,,,9E99,,,\n", "import.csv:2: cost: \"9E99\" is not a cost"},
      {header + ",A,,,123456789,,,\n", "import.csv:2: cost: \"123456789\" is not a cost"},
      {header + ",A,,,,1991-1-2,,\n", "import.csv:2: purchased: \"1991-1-2\" is not a date"},
      {header + ",A,,,,2001-01-02,,\n",
       "import.csv:2: purchased: \"2001-01-02\" is not in the 1900s"},
      {header + ",A,,,,,table," + std::string(21, 'x') + "\n",
       "import.csv:2: extended_1: is 21 characters long; the field holds 20"},
      {header + ",A,,,,,,text\n", "import.csv:2: extended_1: a description line needs"},
      {header + ",A,,,,,list,\n",
       "import.csv:2: extended_form: \"list\" is not a description form"},
      {header + ",\"\xC3\x28\",,,,,,\n", "import.csv:2: title: is not valid UTF-8"},
      {header + ",\xE4\xB8\xAD,,,,,,\n", "import.csv:2: title: holds U+4E2D, which the PC"},
      {header + ",\"two\nlines\",,,,,,\n", "import.csv:2: title: holds a line break"},
      {header + ",\"open,,,,,,\n", "import.csv:2: a quoted field is never closed"},
      {header + ",a\"b,,,,,,\n", "import.csv:2: a quote inside a field"},
      {header + ",\"a\"b,,,,,,\n", "import.csv:2: text after the closing quote"},
      {"[{\"title\": \"A\"},\n {\"title\": \"B\", \"colour\": \"red\"}]",
       "import.csv:2: colour: is not a member of an export", tools::Format::Json},
      {"[{\"title\": \"A\"},\n {\"title\": [1]}]", "import.csv:2: title: is neither text",
       tools::Format::Json},
      {"[{\"title\": \"A\"},\n {\"title\": \"B\"", "import.csv:2: syntax error",
       tools::Format::Json},
      {"{\"title\": \"A\"}", "import.csv:1: is not an array of titles", tools::Format::Json},
      {"[\n{\"title\": \"\xFF\"}]", "import.csv:2: title: syntax error", tools::Format::Json},
      // Numbers past the range of a double, and what the file holds never reaching the
      // terminal raw or whole.
      {"[{\"title\": \"A\",\n \"year\": 1e999}]",
       "import.csv:2: year: \"1e999\" is a number too large to read", tools::Format::Json},
      {"[{\"cost\": -1e309}]", "import.csv:1: cost: \"-1e309\" is a number too large",
       tools::Format::Json},
      {"[1e400]", "import.csv:1: \"1e400\" is a number too large", tools::Format::Json},
      {"[{\"title\":\n" + std::string(100000, '[') + std::string(100000, ']') + "}]",
       "import.csv:2: title: is nested more than 16 deep", tools::Format::Json},
      {"[{\"title\": \"A\"} \x1b]0;owned\x07]",
       "import.csv:1: syntax error while parsing array - invalid literal; last read: \"",
       tools::Format::Json},
      {"title,\x1b]0;owned\x07\nX,Y\n", "import.csv:1: \\x1b]0;owned\\x07: is not a column"},
      {"title,number\nX,\"\x1b[2J\xc2\x9b\xff\"\n",
       "import.csv:2: number: \"\\x1b[2J\\xc2\\x9b\\xff\" is not a title number"},
      {"title," + std::string(100, 'y') + "\nX,Y\n",
       "import.csv:1: " + std::string(60, 'y') + "...: is not a column"},
      {"title,year\nX," + std::string(59, '9') + "\xc3\xa9\xc3\xa9\n",
       "import.csv:2: year: \"" + std::string(59, '9') + "\xc3\xa9...\" is not a year"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    Catalogue catalogue;
    Files files = tools_testing::reset_files_with({title_record("ONE"), title_record("TWO")});
    // The first byte of slot 3 is its status. A 9 is neither in use nor free, which gives the
    // DAMAGED case its slot; slots 1 and 2 hold titles, for the TAKEN case.
    files.titles[2 * 167] = 9;
    catalogue.write(files);
    const Files before = catalogue.files();
    auto run = catalogue.import_text(c.text, "import.csv", c.format);
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    // Escape, bell and 0x9B are control bytes that a terminal may act on. Text quoted from the
    // file has to show them written out, as in \x1b.
    EXPECT_EQ(run.err.find_first_of("\x1b\x07\x9b"), std::string::npos) << "raw control bytes";
    EXPECT_NE(run.err.find("nothing was imported"), std::string::npos) << run.err;
    EXPECT_EQ(run.out, "");
    EXPECT_TRUE(catalogue.files() == before);
  }
}

TEST(Import, EveryRefusedRowIsReported) {
  Catalogue c;
  c.reset();
  auto run = c.import_text("title,year,medium\nGOOD,85,V\nBAD,x85,V\nGOOD,,B\nWORSE,2y5,QQ\n");
  EXPECT_EQ(run.status, 1);
  const std::string file = c.path("import.csv");
  EXPECT_EQ(
      run.err,
      file + ":3: year: \"x85\" is not a year from 1900 to 1999 (or two characters at most)\n" +
          file + ":5: year: \"2y5\" is not a year from 1900 to 1999 (or two characters at most)\n" +
          file + ":5: medium: \"QQ\" is not a medium code, which is one character\n" +
          "reelchronicle: nothing was imported\n");
}

TEST(Import, MoreRowsThanFreeSlotsIsRefusedAtTheFirstOneThatDoesNotFit) {
  Catalogue c;
  std::vector<store::TitleRecord> titles(998, title_record("FULL"));
  c.write(tools_testing::reset_files_with(titles));
  const Files before = c.files();
  auto run = c.import_text("title\nA\nB\nC\nD\n");
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("import.csv:4: number: no free title slot is left"), std::string::npos)
      << run.err;
  EXPECT_NE(run.err.find("import.csv:5: number: no free title slot"), std::string::npos);
  EXPECT_TRUE(c.files() == before);
}

TEST(Import, FilesThatAreNoImportFile) {
  Catalogue c;
  c.reset();
  const Files before = c.files();
  std::filesystem::create_directory(c.path("folder"));
  {
    // The block closes the stream, so that the file has its full length before the import looks at
    // it.
    std::ofstream big(c.path("big.csv"), std::ios::binary);
    big << "title\n";
    // Seeking to 100 << 20, which is 104857600, and writing one byte there makes a file far over
    // the limit without writing all that data.
    big.seekp(100 << 20);
    big << "x";
  }
  // A named pipe that nobody writes to: reading it would wait for ever.
  ASSERT_EQ(::mkfifo(c.path("pipe.csv").c_str(), 0600), 0);
  struct Case {
    std::string file, message;
  } cases[] = {{c.path("folder"), "folder: is a directory, not a file"},
               {c.path("pipe.csv"),
                "pipe.csv: is a named pipe, not a file (import reads a "
                "regular file, or - for standard input)"},
               {"/dev/zero", "/dev/zero: is a device, not a file"},
               {c.path("missing.csv"), "missing.csv: there is no such file"},
               {c.path("big.csv"), "big.csv: is larger than 16 MB"}};
  for (const auto& each : cases) {
    auto run = c.import_file(each.file);
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find(each.message), std::string::npos) << run.err;
  }
  EXPECT_TRUE(c.files() == before);
}

// Fails the n-th write to any file, to see the catalogue come back as it was.
class FailingFiles : public tools_testing::TitleCloseFails {
 public:
  // Counted from 1. At 0 no write fails, because the count is raised before it is compared.
  int fail_at = 0;
  // Counts attempts, the failed one included. A run without a failure leaves here the number of
  // writes that an import takes.
  int writes = 0;
  bool fail_flush = false;
  ssize_t pwrite(int fd, const void* buffer, size_t count, off_t offset) override {
    // Errors are returned as a negative errno, and nothing of the failed write reaches the file.
    // Later writes go through again, which the import needs to put the old bytes back.
    if (++writes == fail_at) return -ENOSPC;
    return FileSystem::pwrite(fd, buffer, count, offset);
  }
  // The first flush fails, as a disk that fills up at the end does.
  int fsync(int fd) override {
    // Both kinds of flush go through the same helper, so the first one fails whichever of the two
    // calls is used.
    return flush(fd, [&] { return FileSystem::fsync(fd); });
  }
  int fdatasync(int fd) override {
    return flush(fd, [&] { return FileSystem::fdatasync(fd); });
  }

 private:
  template <typename Flush>
  int flush(int, Flush real) {
    if (fail_flush) {
      // Cleared before the failure is returned, so the flushes made while the catalogue is being
      // restored succeed.
      fail_flush = false;
      return -ENOSPC;
    }
    return real();
  }
};

TEST(Import, AWriteFailureAnywhereLeavesTheCatalogueAsItWas) {
  // Slots apart from each other, so that each file takes several writes.
  const std::string text =
      "number,title,extended_form,purchased\n9,A,table,1991-01-02\n,B,,\n5,,paragraph,\n";
  // A catalogue that was never reset, with a gap and partial records, and one that was.
  for (bool prepared : {false, true}) {
    // The counting run and each failing run must start from the same files; otherwise the n-th
    // write would not be the same write in both.
    auto prepare = [&](Catalogue& c) {
      if (prepared)
        c.reset();
      else
        c.write({std::string(167, '\0') + "x", "", "abc"});
    };
    Catalogue counted;
    prepare(counted);
    FailingFiles counting;
    ASSERT_EQ(counted.import_text(text, "import.csv", tools::Format::Csv, counting).status, 0);
    // A lower bound on the writes, so that the loop below cannot pass by having next to nothing to
    // try. The prepared catalogue has to take at least 7, the other at least 3.
    ASSERT_GE(counting.writes, prepared ? 7 : 3);
    // One run for each write, from the first to the last, each on a new catalogue, so a failure is
    // tried at every point where the files are half changed.
    for (int fail_at = 1; fail_at <= counting.writes; ++fail_at) {
      SCOPED_TRACE(std::to_string(fail_at) + (prepared ? " prepared" : " unprepared"));
      Catalogue c;
      prepare(c);
      const Files before = c.files();
      FailingFiles files;
      files.fail_at = fail_at;
      auto run = c.import_text(text, "import.csv", tools::Format::Csv, files);
      EXPECT_EQ(run.status, 1);
      EXPECT_NE(run.err.find("the import failed (Disk full); the catalogue is as it was"),
                std::string::npos)
          << run.err;
      EXPECT_EQ(run.out, "");
      EXPECT_TRUE(c.files() == before);
    }
  }
}

TEST(Import, AFailedFlushLeavesTheCatalogueAsItWas) {
  Catalogue c;
  c.reset();
  const Files before = c.files();
  FailingFiles files;
  // Here the writes themselves succeed and the error comes with the flush, when the new bytes are
  // already in the files and have to be taken out again.
  files.fail_flush = true;
  auto run =
      c.import_text("title,extended_form\nA,table\n", "import.csv", tools::Format::Csv, files);
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("the catalogue is as it was"), std::string::npos) << run.err;
  EXPECT_TRUE(c.files() == before);
}

// Past the commit the titles stand: a close that fails then is told, and not as an import
// undone, which would bring the user to import the titles a second time.
TEST(Import, AFailedCloseAfterTheCommitKeepsTheTitlesAndSaysSo) {
  Catalogue c;
  c.reset();
  FailingFiles files;
  files.fail_close = true;
  auto run = c.import_text("title\nAlien\n", "import.csv", tools::Format::Csv, files);
  // Success, although there is a message on the error output: the exit status tells whether the
  // titles are in the catalogue, and they are.
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, "imported 1 title\n");
  EXPECT_EQ(run.err,
            "reelchronicle: the titles are imported, but a catalogue file could not be closed "
            "(Device I/O error)\n");
  // The title can be read back through an export, and check finds no damage, so the failed close
  // left a whole catalogue behind.
  EXPECT_NE(c.export_as().out.find("\r\n1,ALIEN,"), std::string::npos);
  EXPECT_EQ(c.check().status, 0);
}

TEST(Import, IntoADirectoryWithoutACatalogue) {
  Catalogue c;
  // A single title with a high number makes the import create the files and fill 39 slots before
  // it.
  auto run = c.import_text("number,title\n40,FORTY\n");
  ASSERT_EQ(run.status, 0) << run.err;
  Files files = c.files();
  // The records before it are empty records, never NUL bytes that would read as dates.
  ASSERT_EQ(files.purchases.size(), 40u * 20);
  for (int n = 1; n < 40; ++n) EXPECT_EQ(purchase_at(files, n), ".+    .+    00000000") << n;
  ASSERT_EQ(files.titles.size(), 40u * 167);
  // The slots skipped over hold default title records, byte for byte, and the files end with slot
  // 40 instead of running on to 1000.
  for (int n = 1; n < 40; ++n) EXPECT_EQ(title_at(files, n).bytes(), store::TitleRecord{}.bytes());
  EXPECT_EQ(title_at(files, 40).title().substr(0, 5), "FORTY");

  // A refused import leaves such a directory without files.
  Catalogue empty;
  // The year 123 is neither a year of the 1900s nor two characters at most. The refusal has to
  // come before the title file is created, not just before it is filled.
  EXPECT_EQ(empty.import_text("title,year\nA,123\n").status, 1);
  EXPECT_FALSE(std::filesystem::exists(empty.path(store::TitleFileName)));
}

}  // namespace
