// The pages in a real browser: Debian's chromium, headless, against `serve` on loopback. The
// screenshots go to $REELCHRONICLE_SCREENS when it is set (docs/screens keeps them), else to a
// temporary directory.
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "support/catalogue.h"
#include "web/serve_support.h"

namespace {

using testing_support::TempDir;
using web_testing::title;

std::string chromium() {
  // The first path that can be executed wins; an empty result means no browser, which SetUp turns
  // into a skip.
  for (const char* path : {"/usr/bin/chromium", "/usr/bin/chromium-browser"})
    if (::access(path, X_OK) == 0) return path;
  return "";
}

// The browser headless, with the profile in `profile`, fetching nothing for itself.
std::vector<std::string> headless_options(const TempDir& profile) {
  std::vector<std::string> options{"--headless",
                                   "--disable-gpu",
                                   "--disable-quic",
                                   "--no-first-run",
                                   "--disable-background-networking",
                                   "--disable-component-update",
                                   "--disable-sync",
                                   "--user-data-dir=" + profile.path.string()};
  // Chromium will not start as root with its sandbox on, as happens in many containers.
  if (::geteuid() == 0) options.push_back("--no-sandbox");
  return options;
}

// One bounded run of the browser with a profile of its own; its standard output.
std::string browse(const std::string& browser, const std::string& arguments) {
  TempDir profile;
  // `timeout` ends a hung browser with a status other than 0, which the check below reports. The
  // options are quoted here, but `arguments` goes to the shell as it is, so callers quote their
  // own paths and URLs.
  std::string command = "timeout 90 '" + browser + "'";
  for (const std::string& option : headless_options(profile)) command += " '" + option + "'";
  command += " --hide-scrollbars " + arguments + " 2>/dev/null > '" + profile.file("out") + "'";
  EXPECT_EQ(std::system(command.c_str()), 0) << command;
  // The output must be read before the return, because `profile` holds it and is removed with its
  // directory.
  return testing_support::read_bytes(profile.file("out"));
}

// Width and height of a PNG file, from its header.
std::pair<int, int> png_size(const std::string& path) {
  std::string bytes = testing_support::read_bytes(path);
  // A PNG has 8 bytes of signature, then 4 of length and 4 of chunk type, so the two sizes end at
  // byte 24. The letters "PNG" follow one byte that is not text. A missing or cut-off file gives
  // {0, 0}, which matches no expected size.
  if (bytes.size() < 24 || bytes.compare(1, 3, "PNG") != 0) return {0, 0};
  // The numbers are stored with the highest byte first: 0, 0, 1, 104 gives 1 * 256 + 104 = 360.
  // Without the unsigned cast, bytes from 128 up could count as negative.
  auto number = [&](std::size_t at) {
    int value = 0;
    for (std::size_t i = at; i < at + 4; ++i)
      value = value * 256 + static_cast<unsigned char>(bytes[i]);
    return value;
  };
  return {number(16), number(20)};
}

// Each test skips where there is no browser, and serves a catalogue from `dir`.
class Browser : public testing::Test {
 protected:
  void SetUp() override {
    browser = chromium();
    if (browser.empty())
      GTEST_SKIP() << "chromium is not installed (scripts/install-deps --with-optional)";
  }

  std::string browser;
  TempDir dir;
};

TEST_F(Browser, ListTitleAndStatsPagesRenderOnAPhoneAndADesktop) {
  testing_support::Catalogue catalogue;
  catalogue.titles[1] = title("STAR WARS", "GEORGE LUCAS", "77", "V", "S");
  catalogue.titles[2] = title("CASABLANCA", "MICHAEL CURTIZ", "42", "L", "D");
  catalogue.titles[3] = title("<SCRIPT>ALERT(1)</SCRIPT>", "NOBODY", "85", "V", "C");
  // Markup as a title: the pages must show it as text and not let it become an element.
  catalogue.titles[4] =
      title("A VERY LONG TITLE THAT GOES ON AND ON", "SOMEBODY WITH A LONG NAME", "91", "B", "O");
  catalogue.titles[1].short_description = "A long time ago in a galaxy far, far away.";
  catalogue.titles[1].extended_form = 1;
  // The title points to description 2, and the count of extended records is set to 2 below to take
  // it in.
  catalogue.titles[1].extended_record = 2;
  catalogue.descriptions[2] = "LUKE SKYWALKER      HAN SOLO            LEIA";
  catalogue.extended_records = 2;
  catalogue.purchases[1] = "052577123185 19.95  ";
  catalogue.write(dir.path.string());
  web_testing::Server server(dir.path.string(), {"--allow-changes"});
  // The port stays 0 when the server printed no address to connect to.
  ASSERT_GT(server.port, 0);

  const char* screens = std::getenv("REELCHRONICLE_SCREENS");
  TempDir shots;
  const std::filesystem::path out = screens ? std::filesystem::path(screens) : shots.path;
  struct Case {
    std::string path, name;
    std::vector<std::string> texts;
  };
  for (const Case& page : std::vector<Case>{
           {"/",
            "web-list",
            {"STAR WARS", "CASABLANCA", "1977", "VHS Tape", "4 titles",
             "<SCRIPT>ALERT(1)</SCRIPT>"}},
           {"/title/1",
            "web-title",
            {"GEORGE LUCAS", "Sci-Fi/Horror", "1985-12-31", "$19.95", "LUKE SKYWALKER", "Lend"}},
           {"/stats", "web-stats", {"By medium", "Laser Disc", "1940s", "Viewings per month"}}}) {
    // The DOM as the browser built it: the texts are there, and the escaped title stayed text.
    std::string dom = browse(browser, "--dump-dom '" + server.url(page.path) + "'");
    for (const std::string& text : page.texts) {
      // The dumped DOM writes angle brackets in text as entities, so this title has to be looked
      // for in that form.
      std::string as_dom =
          text == "<SCRIPT>ALERT(1)</SCRIPT>" ? "&lt;SCRIPT&gt;ALERT(1)&lt;/SCRIPT&gt;" : text;
      EXPECT_NE(dom.find(as_dom), std::string::npos) << page.path << ": " << text;
    }
    // The DOM is dumped with element names in lower case, so even the capital <SCRIPT> of title 4
    // would show up here had it become an element.
    EXPECT_EQ(dom.find("<script"), std::string::npos) << page.path;
    for (auto [width, label] : {std::pair{360, "phone"}, std::pair{1280, "desktop"}}) {
      const std::string file = (out / (page.name + "-" + label + ".png")).string();
      // A picture left by an earlier run would have the right size and hide a browser that wrote
      // nothing.
      std::filesystem::remove(file);
      browse(browser, "--screenshot='" + file + "' --window-size=" + std::to_string(width) +
                          ",800 '" + server.url(page.path) + "'");
      EXPECT_EQ(png_size(file), std::make_pair(width, 800)) << file;
    }
  }
}

// The browser driven over its debugging pipe (descriptors 3 and 4, messages ended by a NUL
// byte), for what the command line cannot do: a phone's viewport with scripts off.
class DrivenBrowser {
 public:
  explicit DrivenBrowser(const std::string& browser) {
    int to_browser[2], from_browser[2];
    EXPECT_EQ(::pipe(to_browser), 0);
    EXPECT_EQ(::pipe(from_browser), 0);
    std::vector<std::string> options = headless_options(profile_);
    options.push_back("--remote-debugging-pipe");
    // These pointers lead into `browser` and `options`, so neither may change between here and the
    // exec.
    std::vector<const char*> argv{browser.c_str()};
    for (const std::string& option : options) argv.push_back(option.c_str());
    argv.push_back(nullptr);
    pid_ = ::fork();
    if (pid_ == 0) {
      // The ends are copied before 3 and 4 are overwritten, since the pipes may themselves sit on
      // those numbers. With pipe ends on 3 to 6 the copies are 7 and 8, so filling 3 cannot close
      // the end meant for 4.
      int in = ::dup(to_browser[0]), out = ::dup(from_browser[1]);
      ::dup2(in, 3);
      ::dup2(out, 4);
      ::freopen("/dev/null", "w", stderr);
      ::execv(browser.c_str(), const_cast<char* const*>(argv.data()));
      ::_exit(127);
    }
    ::close(to_browser[0]);
    ::close(from_browser[1]);
    // The browser's ends are closed on this side, so reading reports the end of the pipe once no
    // browser process holds it, and next() need not wait out its time.
    to_ = to_browser[1];
    from_ = from_browser[0];
    // These two commands address the browser itself and go without a session. The second one
    // returns the session that call() then adds to commands for the page.
    auto target = call("Target.createTarget", {{"url", "about:blank"}}, false);
    auto attached =
        call("Target.attachToTarget", {{"targetId", target["targetId"]}, {"flatten", true}}, false);
    session_ = attached.value("sessionId", "");
  }
  ~DrivenBrowser() {
    send({{"id", ++id_}, {"method", "Browser.close"}});
    ::close(to_);
    ::close(from_);
    int status = 0;
    // Up to 100 waits of 100 ms give the browser about 10 seconds to close by itself. The profile
    // directory is a member, so it is removed only after this body has finished with the process.
    for (int i = 0; i < 100 && ::waitpid(pid_, &status, WNOHANG) == 0; ++i) ::usleep(100'000);
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, &status, 0);
  }
  DrivenBrowser(const DrivenBrowser&) = delete;
  DrivenBrowser& operator=(const DrivenBrowser&) = delete;

  // The result of one command; null when no answer came in time.
  nlohmann::json call(const std::string& method,
                      const nlohmann::json& params = nlohmann::json::object(),
                      bool in_page = true) {
    const int id = ++id_;
    nlohmann::json message{{"id", id}, {"method", method}, {"params", params}};
    if (in_page) message["sessionId"] = session_;
    send(message);
    // Ids start at 1 and events carry none, so an event reads as 0 and is never taken for the
    // answer.
    auto answer = next([&](const nlohmann::json& m) { return m.value("id", 0) == id; });
    // An error reply has no "result", and looking it up yields null, so callers see a refused
    // command just as they see a missing answer.
    return answer.is_null() ? answer : answer["result"];
  }
  // Waits for an event of the page; false when none came in time.
  bool event(const std::string& method) {
    return !next([&](const nlohmann::json& m) {
              return m.value("method", "") == method;
            }).is_null();
  }

 private:
  void send(const nlohmann::json& message) {
    std::string bytes = message.dump();
    // The NUL can only be the end of a message, because dump() escapes any control character
    // inside a string.
    bytes += '\0';
    EXPECT_EQ(::write(to_, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  }
  template <typename Wanted>
  nlohmann::json next(Wanted wanted) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (std::chrono::steady_clock::now() < until) {
      // One read may bring several messages or part of one. Whole ones are taken off the front,
      // and the rest stays in `pending_` for the next read or the next call.
      for (auto end = pending_.find('\0'); end != std::string::npos; end = pending_.find('\0')) {
        auto message = nlohmann::json::parse(pending_.substr(0, end), nullptr, false);
        // Messages that do not match are dropped, not kept. An event that arrives while call()
        // waits for its answer is therefore lost to a later event().
        pending_.erase(0, end + 1);
        if (wanted(message)) return message;
      }
      pollfd entry{from_, POLLIN, 0};
      // Waiting at most half a second at a time lets the loop look at its 30-second limit even
      // when the browser is silent.
      if (::poll(&entry, 1, 500) <= 0) continue;
      char buffer[65536];
      ssize_t got = ::read(from_, buffer, sizeof buffer);
      if (got <= 0) break;
      pending_.append(buffer, static_cast<std::size_t>(got));
    }
    return nullptr;
  }

  TempDir profile_;
  pid_t pid_ = -1;
  int to_ = -1, from_ = -1, id_ = 0;
  std::string session_, pending_;
};

TEST_F(Browser, OnAPhoneWithScriptsOffNoPageScrollsSideways) {
  testing_support::Catalogue catalogue;
  // Words longer than the screen is wide, in every column that has text.
  catalogue.titles[1] = title(std::string(40, 'W'), std::string(28, 'M'), "77", "U", "I");
  catalogue.titles[1].short_description = std::string(76, 'D');
  catalogue.titles[1].extended_form = 2;
  catalogue.titles[1].extended_record = 2;
  catalogue.descriptions[2] = std::string(200, 'X');
  catalogue.extended_records = 2;
  catalogue.titles[2] = title("CASABLANCA", "MICHAEL CURTIZ", "42", "L", "D");
  catalogue.write(dir.path.string());
  web_testing::Server server(dir.path.string(), {"--allow-changes"});
  // The server wants the token from one of its own forms with a change, so the page is fetched
  // before the loan is posted. The borrower's 60 letters then put one more unbreakable word on the
  // pages.
  const std::string token = web_testing::token_of(server.get("/title/1").body);
  ASSERT_FALSE(token.empty());
  ASSERT_EQ(server.post("/title/1/lend", "to=" + std::string(60, 'B') + "&token=" + token).status,
            200);

  DrivenBrowser phone(browser);
  // This stops the scripts of the pages; Runtime.evaluate is still answered, and the measurements
  // below depend on that.
  ASSERT_FALSE(phone.call("Emulation.setScriptExecutionDisabled", {{"value", true}}).is_null());
  ASSERT_FALSE(
      phone
          .call("Emulation.setDeviceMetricsOverride",
                {{"width", 360}, {"height", 800}, {"deviceScaleFactor", 2}, {"mobile", true}})
          .is_null());
  // Page events are sent only once this is on, so it has to come before the first navigation.
  ASSERT_FALSE(phone.call("Page.enable").is_null());
  for (const std::string path : {"/", "/title/1", "/loans", "/stats", "/?q=year%3A1977"}) {
    phone.call("Page.navigate", {{"url", server.url(path)}});
    ASSERT_TRUE(phone.event("Page.loadEventFired")) << path;
    // Three values come back: the width of the content, the width of the viewport, and whether a
    // known name is in the text. The last keeps an error page, which would fit any screen, from
    // passing.
    auto widths =
        phone.call("Runtime.evaluate", {{"expression",
                                         "[document.documentElement.scrollWidth, innerWidth, "
                                         "document.body.innerText.includes('MICHAEL') || "
                                         "document.body.innerText.includes('BBBB')]"},
                                        {"returnByValue", true}})["result"]["value"];
    ASSERT_TRUE(widths.is_array()) << path;
    // A mobile browser may lay a page out wider than the screen and widen innerWidth with it. The
    // comparison below would then hold for a page that does not fit, so the width is pinned to 360
    // first.
    EXPECT_EQ(widths[1], 360) << path;
    EXPECT_LE(widths[0].get<int>(), widths[1].get<int>()) << path;
    // The statistics page is not expected to name a title or borrower, so only its width is
    // checked.
    if (path != "/stats") {
      EXPECT_EQ(widths[2], true) << path;
    }
  }
}

// The forms as a user sends them: the browser adds its own Origin and the page's token.
TEST_F(Browser, AFormOfTheTitlePageLendsAndReturns) {
  testing_support::Catalogue catalogue;
  catalogue.titles[7] = title("CASABLANCA", "MICHAEL CURTIZ", "42", "L", "D");
  catalogue.write(dir.path.string());
  web_testing::Server server(dir.path.string(), {"--allow-changes"});
  DrivenBrowser user(browser);
  ASSERT_FALSE(user.call("Page.enable").is_null());
  // Runs a script that must lead to a new page, waits for that page to load, and returns its
  // visible text. Reading before the load event could still give the old page.
  auto page_text = [&](const std::string& script) {
    user.call("Runtime.evaluate", {{"expression", script}});
    EXPECT_TRUE(user.event("Page.loadEventFired")) << script;
    return user
        .call("Runtime.evaluate", {{"expression", "document.body.innerText"},
                                   {"returnByValue", true}})["result"]["value"]
        .get<std::string>();
  };
  user.call("Page.navigate", {{"url", server.url("/title/7")}});
  ASSERT_TRUE(user.event("Page.loadEventFired"));
  // Submitting the page's own form sends its hidden fields along, so the token need not be handled
  // here.
  std::string lent = page_text(
      "document.querySelector('input[name=to]').value = 'Ilsa';"
      "document.querySelector('form[action$=lend]').submit()");
  EXPECT_NE(lent.find("lent to Ilsa on"), std::string::npos) << lent;
  // A separate request shows that the server kept the loan, and not just that the browser
  // displayed it.
  EXPECT_NE(server.get("/loans").body.find("Ilsa"), std::string::npos);
  // The return form is taken from the page that lending led to. The script names no borrower, so
  // "Ilsa" in the result has to come from the loan on record.
  std::string returned = page_text("document.querySelector('form[action$=return]').submit()");
  EXPECT_NE(returned.find("returned by Ilsa on"), std::string::npos) << returned;
}

}  // namespace
