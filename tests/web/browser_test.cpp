// The pages in a real browser: Debian's chromium, headless, against `serve` on loopback. The
// screenshots go to $REELCHRONICLE_SCREENS when it is set (docs/screens keeps them), else to a
// temporary directory.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "support/catalogue.h"
#include "web/serve_support.h"

namespace {

using testing_support::TempDir;

std::string chromium() {
  for (const char* path : {"/usr/bin/chromium", "/usr/bin/chromium-browser"})
    if (::access(path, X_OK) == 0) return path;
  return "";
}

// One bounded run of the browser with a profile of its own; its standard output.
std::string browse(const std::string& browser, const std::string& arguments) {
  TempDir profile;
  std::string command = "timeout 90 '" + browser +
                        "' --headless --disable-gpu --disable-quic --no-first-run "
                        "--disable-background-networking --disable-component-update "
                        "--disable-sync --hide-scrollbars --user-data-dir='" +
                        profile.path.string() + "'" + (::geteuid() == 0 ? " --no-sandbox " : " ") +
                        arguments + " 2>/dev/null > '" + profile.file("out") + "'";
  EXPECT_EQ(std::system(command.c_str()), 0) << command;
  return testing_support::read_bytes(profile.file("out"));
}

// Width and height of a PNG file, from its header.
std::pair<int, int> png_size(const std::string& path) {
  std::string bytes = testing_support::read_bytes(path);
  if (bytes.size() < 24 || bytes.compare(1, 3, "PNG") != 0) return {0, 0};
  auto number = [&](std::size_t at) {
    int value = 0;
    for (std::size_t i = at; i < at + 4; ++i) value = value * 256 + static_cast<unsigned char>(bytes[i]);
    return value;
  };
  return {number(16), number(20)};
}

testing_support::TitleFields title(const std::string& text, const std::string& artist,
                                   const std::string& year, const std::string& medium,
                                   const std::string& type) {
  testing_support::TitleFields fields;
  fields.title = text;
  fields.artist = artist;
  fields.year = year;
  fields.medium = medium;
  fields.classification = type;
  fields.chroma = "C";
  fields.running_time = "121";
  fields.counter_index = "1234";
  fields.rating = "PG";
  fields.sound = "S";
  fields.noise_reduction = "Y";
  return fields;
}

TEST(Browser, ListTitleAndStatsPagesRenderOnAPhoneAndADesktop) {
  const std::string browser = chromium();
  if (browser.empty()) GTEST_SKIP() << "chromium is not installed (scripts/install-deps --with-optional)";
  TempDir dir;
  testing_support::Catalogue catalogue;
  catalogue.titles[1] = title("STAR WARS", "GEORGE LUCAS", "77", "V", "S");
  catalogue.titles[2] = title("CASABLANCA", "MICHAEL CURTIZ", "42", "L", "D");
  catalogue.titles[3] = title("<SCRIPT>ALERT(1)</SCRIPT>", "NOBODY", "85", "V", "C");
  catalogue.titles[4] = title("A VERY LONG TITLE THAT GOES ON AND ON", "SOMEBODY WITH A LONG NAME",
                              "91", "B", "O");
  catalogue.titles[1].short_description = "A long time ago in a galaxy far, far away.";
  catalogue.titles[1].extended_form = 1;
  catalogue.titles[1].extended_record = 2;
  catalogue.descriptions[2] = "LUKE SKYWALKER      HAN SOLO            LEIA";
  catalogue.extended_records = 2;
  catalogue.purchases[1] = "052577123185 19.95  ";
  catalogue.write(dir.path.string());
  web_testing::Server server(dir.path.string(), {"--allow-changes"});
  ASSERT_GT(server.port, 0);

  const char* screens = std::getenv("REELCHRONICLE_SCREENS");
  TempDir shots;
  const std::filesystem::path out = screens ? std::filesystem::path(screens) : shots.path;
  struct Case {
    std::string path, name;
    std::vector<std::string> texts;
  };
  for (const Case& page : std::vector<Case>{
           {"/", "web-list", {"STAR WARS", "CASABLANCA", "1977", "VHS Tape", "4 titles",
                              "<SCRIPT>ALERT(1)</SCRIPT>"}},
           {"/title/1", "web-title", {"GEORGE LUCAS", "Sci-Fi/Horror", "1985-12-31",
                                      "$19.95", "LUKE SKYWALKER", "Lend"}},
           {"/stats", "web-stats", {"By medium", "Laser Disc", "1940s", "Viewings per month"}}}) {
    // The DOM as the browser built it: the texts are there, and the escaped title stayed text.
    std::string dom = browse(browser, "--dump-dom '" + server.url(page.path) + "'");
    for (const std::string& text : page.texts) {
      std::string as_dom = text == "<SCRIPT>ALERT(1)</SCRIPT>" ? "&lt;SCRIPT&gt;ALERT(1)&lt;/SCRIPT&gt;"
                                                               : text;
      EXPECT_NE(dom.find(as_dom), std::string::npos) << page.path << ": " << text;
    }
    EXPECT_EQ(dom.find("<script"), std::string::npos) << page.path;
    for (auto [width, label] : {std::pair{360, "phone"}, std::pair{1280, "desktop"}}) {
      const std::string file = (out / (page.name + "-" + label + ".png")).string();
      std::filesystem::remove(file);
      browse(browser, "--screenshot='" + file + "' --window-size=" + std::to_string(width) +
                          ",800 '" + server.url(page.path) + "'");
      EXPECT_EQ(png_size(file), std::make_pair(width, 800)) << file;
    }
  }
}

}  // namespace
