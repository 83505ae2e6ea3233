#include "tools/json_scan.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace tools {
namespace {

// Writes every event down, so that two readers can be compared event for event.
struct Trace {
  using json = nlohmann::json;
  std::string events;
  bool failed = false;

  bool null() { return add("null"); }
  bool boolean(bool value) { return add(value ? "true" : "false"); }
  bool number_integer(json::number_integer_t n) { return add("int " + std::to_string(n)); }
  // Either reader may call a whole number that is not negative signed or unsigned.
  bool number_unsigned(json::number_unsigned_t n) { return add("int " + std::to_string(n)); }
  bool number_float(json::number_float_t n, const std::string&) {
    return add("float " + json(n).dump());
  }
  bool string(std::string& s) { return add("string " + s); }
  bool binary(json::binary_t&) { return add("binary"); }
  bool start_object(std::size_t) { return add("{"); }
  bool end_object() { return add("}"); }
  bool start_array(std::size_t) { return add("["); }
  bool end_array() { return add("]"); }
  bool key(std::string& k) { return add("key " + k); }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) {
    failed = true;
    return false;
  }
  bool add(const std::string& event) {
    events += event + "\n";
    return true;
  }
};

// What the quick reader takes it gives exactly as nlohmann does; what it does not vouch for it
// leaves, and among that is everything nlohmann refuses.
TEST(JsonScan, ReadsWhatItTakesEventForEventAsNlohmannAndLeavesTheRest) {
  struct Case {
    std::string text;
    bool quick;  // the quick reader takes it
  };
  const std::vector<Case> cases = {
      {"[\n  {\n    \"number\": 1,\n    \"title\": \"A\",\n    \"cost\": 12.25\n  }\n]\n", true},
      {"[]", true},
      {" [ { } , [ ] , null , true , false , -0 , 0.5 , -12 , 123456789012345678 ] ", true},
      {"[\"caf\xC3\xA9 \xE2\x95\x90 \xF0\x9F\x98\x80\"]", true},
      {"[\"\\\" \\\\ \\/ \\b \\f \\n \\r \\t\"]", true},
      {"{\"a\": {\"b\": [1, {\"c\": \"d\"}]}}", true},
      {"\"top\"", true},
      {"[\"\\u0041\"]", false},          // \u escapes go to nlohmann
      {"[1e5]", false},                  // and exponents
      {"[1234567890123456789]", false},  // and long whole numbers
      {"\xEF\xBB\xBF[]", false},         // a byte-order mark
      {"", false},
      {"[1,]", false},
      {"[{\"a\": 1,}]", false},
      {"[{\"a\" 1}]", false},
      {"[01]", false},
      {"[-]", false},
      {"[1.]", false},
      {"[1] x", false},
      {"[\"\x01\"]", false},
      {"[\"\xFF\"]", false},
      {"[\"\xC0\xAF\"]", false},          // an overlong form
      {"[\"\xED\xA0\x80\"]", false},      // a surrogate
      {"[\"\xF4\x90\x80\x80\"]", false},  // beyond U+10FFFF
      {"[\"open]", false},
      {"[tru]", false},
      {"[{]", false},
      {"[", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    Trace quick, full;
    std::vector<int> lines;
    const bool taken = scan_json(c.text, quick, lines);
    EXPECT_EQ(taken, c.quick);
    nlohmann::json::sax_parse(c.text, &full);
    if (taken) {
      EXPECT_FALSE(full.failed) << "nlohmann refuses what the quick reader took";
      EXPECT_EQ(quick.events, full.events);
    }
  }
}

TEST(JsonScan, GivesTheLineOfEachObjectOfTheTopLevelArray) {
  Trace trace;
  std::vector<int> lines;
  ASSERT_TRUE(scan_json("[\n{\"a\": {\"b\": 1}},\n\n  \"x\", {\n}, [{}]]", trace, lines));
  EXPECT_EQ(lines, (std::vector<int>{2, 4}));
}

}  // namespace
}  // namespace tools
