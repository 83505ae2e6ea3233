// `serve` as a browser meets it: over a real loopback connection to the real program.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <thread>

#include "platform/record_file.h"
#include "store/store.h"
#include "support/catalogue.h"
#include "web/serve_support.h"

namespace {

using testing_support::Catalogue;
using web_testing::Reply;
using web_testing::Server;
using web_testing::title;
using web_testing::token_of;

// Four titles in slots 1, 2, 3 and 5 (4 is free), one with purchase details and a paragraph.
struct Shelf {
  // Declared ahead of the Server in the tests, so the server object is destroyed first, while this
  // folder object still exists. Each test builds its own Shelf, so a loan made in one does not
  // show in another.
  testing_support::TempDir dir;
  Shelf() {
    Catalogue catalogue;
    // Markup, an ampersand and quotes sit in the stored text itself, so a page that leaves out
    // escaping shows up in the tests below.
    catalogue.titles[1] = title("<SCRIPT>ALERT(1)</SCRIPT>", "A & B \"Q\"", "68");
    catalogue.titles[2] = title("ALIEN", "RIDLEY SCOTT", "79", "L");
    catalogue.titles[3] = title("2001 A SPACE ODYSSEY", "STANLEY KUBRICK", "68");
    // The length is given because the text ends in a control byte: C, A, F, 0x82, space and 0x01
    // make 6. In the PC's code page 437 the last byte and 0x82 are a smiling face and an accented
    // e.
    catalogue.titles[5] = title(std::string("CAF\x82 \x01", 6), "ZED", "85", "B");
    catalogue.titles[3].extended_form = 2;
    // The paragraph is reached through this record number, not through the title's slot: title 3
    // points at record 2, which descriptions[2] fills. Purchase details go by the title's own
    // number instead.
    catalogue.titles[3].extended_record = 2;
    catalogue.descriptions[2] = "THE DAWN OF MAN";
    catalogue.extended_records = 2;
    // Two dates as month, day, year, then the cost, padded to 20 characters: 010291 is shown as
    // 1991-01-02, 123191 as 1991-12-31 and 12.5 as $12.50.
    catalogue.purchases[3] = "010291123191 12.5   ";
    catalogue.write(dir.path.string());
  }
};

// Gives npos when the part is absent, so EXPECT_NE with npos means "is there" and EXPECT_EQ with
// npos means "is not there".
std::size_t at(const std::string& text, const std::string& part) {
  return text.find(part);
}

TEST(Serve, PagesAndTheirStatus) {
  Shelf shelf;
  Server server(shelf.dir.path.string());
  // Fatal, because the requests below need a port; the program's first line of output is shown to
  // tell why it did not start.
  ASSERT_GT(server.port, 0) << server.first_line;
  EXPECT_NE(at(server.first_line, "(this machine only), read-only"), std::string::npos);
  struct Case {
    std::string target;
    int status;
  };
  // A number outside the slots, a free slot and a number written another way (leading zeros, a
  // sign, trailing text) all count as no such page, 404. A search that cannot be read is 400
  // instead, since the page exists and the query is at fault.
  for (const Case& c : std::vector<Case>{{"/", 200},
                                         {"/title/1", 200},
                                         {"/title/5", 200},
                                         {"/loans", 200},
                                         {"/stats", 200},
                                         {"/title/4", 404},  // free
                                         {"/title/0", 404},
                                         {"/title/1001", 404},
                                         {"/title/-1", 404},
                                         {"/title/abc", 404},
                                         {"/title/1x", 404},
                                         {"/title/00001", 404},
                                         {"/title/1/", 404},
                                         {"/nothing", 404},
                                         {"/?q=year:19xx", 400},
                                         {"/?q=nosuchfield:1", 400}}) {
    Reply reply = server.get(c.target);
    EXPECT_EQ(reply.status, c.status) << c.target;
    // Checked for the error replies too: a 404 or 400 is a complete HTML page in the same
    // character set.
    EXPECT_NE(at(reply.head, "text/html; charset=utf-8"), std::string::npos) << c.target;
    EXPECT_NE(at(reply.body, "</html>"), std::string::npos) << c.target;
  }
  EXPECT_EQ(server.stop(), 0);
}

TEST(Serve, AnAddressThatDoesNotReadOrIsTakenIsRefused) {
  Shelf shelf;
  // Each entry breaks one rule: a name in place of a numeric address, no port, a port above 65535,
  // a negative port, an IPv6 address without brackets, brackets without a port, and a letter after
  // the digits.
  for (const char* address : {"localhost:8080", "127.0.0.1", "127.0.0.1:99999", "127.0.0.1:-1",
                              "::1:8080", "[::1]", "127.0.0.1:80a"}) {
    auto run =
        testing_support::run_program(shelf.dir, std::string("serve --listen ") + address, "");
    EXPECT_EQ(run.status, 2) << address;
    EXPECT_NE(at(run.err, "is not ADDRESS:PORT"), std::string::npos) << run.err;
  }
  // Stays alive to the end of the test, so its port is still taken when the second program asks
  // for it. That is a failure at run time, status 1, while an address that does not read is a
  // usage error, status 2.
  Server first(shelf.dir.path.string());
  auto second = testing_support::run_program(
      shelf.dir, "serve --listen 127.0.0.1:" + std::to_string(first.port), "");
  EXPECT_EQ(second.status, 1);
  EXPECT_NE(at(second.err, "cannot listen on"), std::string::npos) << second.err;
  auto help = testing_support::run_program(shelf.dir, "serve --help", "");
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(at(help.out, "--allow-changes"), std::string::npos);
}

TEST(Serve, AProgramWithoutItsServerSaysWhereItLooked) {
  Shelf shelf;
  // A folder holding nothing but a copy of the main program, so the search for the server beside
  // it finds nothing.
  const auto alone = shelf.dir.path / "alone";
  std::filesystem::create_directory(alone);
  std::filesystem::copy_file(REELCHRONICLE_BINARY, alone / "reelchronicle");
  // Runs from the shelf's folder, so out and err land there and can be read back; the path is
  // quoted for the shell, and input is empty.
  const std::string command = "cd '" + shelf.dir.path.string() +
                              "' && alone/reelchronicle serve "
                              ">out 2>err </dev/null";
  const int status = std::system(command.c_str());
  // WEXITSTATUS means something only after a normal exit; a program ended by a signal gives -1
  // here and fails the comparison.
  EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, 1);
  const std::string err = testing_support::read_bytes(shelf.dir.file("err"));
  EXPECT_NE(at(err,
               "reelchronicle: serve: cannot start reelchronicle-serve, beside the program "
               "or in "),
            std::string::npos)
      << err;
  EXPECT_EQ(testing_support::read_bytes(shelf.dir.file("out")), "");
}

TEST(Serve, CatalogueTextIsEscapedAndShownAsUtf8) {
  Shelf shelf;
  Server server(shelf.dir.path.string());
  for (std::string target : {"/", "/title/1", "/loans", "/stats"}) {
    Reply reply = server.get(target);
    EXPECT_EQ(at(reply.body, "<SCRIPT>"), std::string::npos) << target;
    // Escaped text goes on with &lt; after ALERT(1), so a real "</" at that place means the stored
    // closing tag came through raw.
    EXPECT_EQ(at(reply.body, "ALERT(1)</"), std::string::npos) << target;
  }
  Reply list = server.get("/");
  EXPECT_NE(at(list.body, "&lt;SCRIPT&gt;ALERT(1)&lt;/SCRIPT&gt;"), std::string::npos);
  EXPECT_NE(at(list.body, "A &amp; B &quot;Q&quot;"), std::string::npos);
  // The single stored bytes 0x82 and 0x01 come out as two and three bytes of UTF-8.
  EXPECT_NE(at(list.body, "CAF\xC3\xA9 \xE2\x98\xBA"), std::string::npos);  // é and ☺
  Reply title = server.get("/title/1");
  EXPECT_NE(at(title.body, "<title>&lt;SCRIPT&gt;"), std::string::npos);
  // The search text comes back into the box, escaped too.
  Reply search = server.get("/?q=%22%3E%3Cscript%3E");
  // The query decodes to a quote, a > and a script tag, which would end the input box's value
  // attribute and open a new element if put back as it came.
  EXPECT_EQ(at(search.body, "\"><script>"), std::string::npos);
  EXPECT_NE(at(search.head, "Content-Security-Policy: default-src 'none'"), std::string::npos);
}

TEST(Serve, TitlePageShowsEveryFieldAsTheScreenNamesIt) {
  Shelf shelf;
  Server server(shelf.dir.path.string());
  Reply reply = server.get("/title/3");
  ASSERT_EQ(reply.status, 200);
  // The year, dates, cost and paragraph follow from the values in Shelf (68 becomes 1968); details
  // Shelf does not set, such as the running time, come from the helpers' defaults.
  for (const char* part :
       {"<h1>2001 A SPACE ODYSSEY</h1>", "STANLEY KUBRICK", "<dd>1968</dd>", "<dd>VHS Tape</dd>",
        "<dd>Drama</dd>", "<dd>R</dd>", "<dd>Color</dd>", "<dd>120 min.</dd>",
        "<dd>Hi-Fi Stereo</dd>", "<dd>ON</dd>", "<dd>1991-01-02</dd>", "<dd>1991-12-31</dd>",
        "<dd>$12.50</dd>", "THE DAWN OF MAN", "Extended description"})
    EXPECT_NE(at(reply.body, part), std::string::npos) << part;
  // Description record 2 is filled, but it belongs to title 3. Title 2 does not point at it, so a
  // page that looked it up by slot number would fail here.
  EXPECT_EQ(at(server.get("/title/2").body, "Extended description"), std::string::npos);
}

TEST(Serve, SearchUsesTheFindLanguageAndSortingAnyColumn) {
  Shelf shelf;
  Server server(shelf.dir.path.string());
  // Returns the title numbers in the order the page links to them, so one comparison checks both
  // which titles were found and how they were sorted.
  auto titles_in = [&](const std::string& target) {
    // Kept in a variable because the regex iterators point into this string while the loop runs.
    std::string body = server.get(target).body;
    std::vector<int> numbers;
    std::regex link("<a href=\"/title/([0-9]+)\">");
    for (auto it = std::sregex_iterator(body.begin(), body.end(), link);
         it != std::sregex_iterator(); ++it)
      numbers.push_back(std::stoi((*it)[1]));
    return numbers;
  };
  EXPECT_EQ(titles_in("/"), (std::vector<int>{1, 2, 3, 5}));
  EXPECT_EQ(titles_in("/?q=alien"), (std::vector<int>{2}));
  // %3A is a colon. Titles 1 and 3 are both from 1968, inside the range; 1979 and 1985 fall
  // outside.
  EXPECT_EQ(titles_in("/?q=year%3A1960..1969"), (std::vector<int>{1, 3}));
  // The query reads "medium:laser, artist:zed", and the comma means "or": title 2 matches by its
  // medium L, title 5 by its artist.
  EXPECT_EQ(titles_in("/?q=medium%3Alaser%2C+artist%3Azed"), (std::vector<int>{2, 5}));
  // %5E is ^, which turns the condition round: the titles whose medium is not V, that is L and B.
  EXPECT_EQ(titles_in("/?q=%5Emedium%3AV"), (std::vector<int>{2, 5}));
  // Character order: the digit 2 comes before <, and < before the letters.
  EXPECT_EQ(titles_in("/?sort=title"), (std::vector<int>{3, 1, 2, 5}));
  // The years run 85, 79, 68, 68. Titles 1 and 3 tie and stay in rising number order even though
  // the sort is descending.
  EXPECT_EQ(titles_in("/?sort=year&order=desc"), (std::vector<int>{5, 2, 1, 3}));
  EXPECT_EQ(titles_in("/?sort=artist&q=year%3A1968"), (std::vector<int>{1, 3}));
  // An unknown column is no error; the list falls back to number order.
  EXPECT_EQ(titles_in("/?sort=nonsense"), (std::vector<int>{1, 2, 3, 5}));
  Reply bad = server.get("/?q=year%3A1980..abc");
  EXPECT_EQ(bad.status, 400);
  EXPECT_NE(at(bad.body, "class=\"message\">in the query, year:1980..abc"), std::string::npos)
      << bad.body;
}

// A page elsewhere that points its own name at this machine cannot read the catalogue.
TEST(Serve, OnlyTheMachinesOwnNamesAndAddressesAreServed) {
  Shelf shelf;
  Server server(shelf.dir.path.string());
  auto with_host = [&](const std::string& host) {
    return server.send("GET / HTTP/1.1\r\nHost: " + host + "\r\nConnection: close\r\n\r\n").status;
  };
  // The port in the header need not be the server's own, case does not matter, and an empty host
  // passes. A numeric address passes too, since the trick described above needs a name.
  for (const char* host : {"127.0.0.1", "127.0.0.1:8080", "localhost:8080", "LOCALHOST",
                           "[::1]:8080", "192.168.1.20:8080", ""})
    EXPECT_EQ(with_host(host), 200) << host;
  // The last one begins like a loopback address but is a name under another domain, so comparing
  // just the start of the host would let it in.
  for (const char* host : {"evil.example", "evil.example:8080", "127.0.0.1.evil.example"})
    EXPECT_EQ(with_host(host), 403) << host;
}

TEST(Serve, NoFileOfTheFileSystemIsServed) {
  Shelf shelf;
  Server server(shelf.dir.path.string());
  const std::string start_of_file = "\x00<SCRIPT>";
  // Plain, percent-encoded in both cases, partly encoded, doubled slashes and zero bytes: each
  // must end as an unknown page, whether the path is checked before or after decoding.
  for (std::string target :
       {"/../REELCHRN.DAT", "/REELCHRN.DAT", "/%2e%2e/REELCHRN.DAT", "/%2E%2E%2FREELCHRN.DAT",
        "/title/%2e%2e", "/title/..%2f..%2fREELCHRN.DAT", "/./REELCHRN.DAT", "//etc/passwd",
        "/title/1/../../REELCHRN.DAT", "/%00", "/title/1%00"}) {
    Reply reply = server.get(target);
    EXPECT_EQ(reply.status, 404) << target;
    // Pages show title 1's text escaped, so the raw tag in a reply would mean stored bytes were
    // sent as they are.
    EXPECT_EQ(at(reply.body, "<SCRIPT>"), std::string::npos) << target;
  }
  // The limit on the address lies between the last and the first of these: 20000 characters are
  // refused as too long, 6000 of search text are accepted. The 5000 digits pass the length check
  // and must then count as no such title, without overflowing.
  EXPECT_EQ(server.get("/" + std::string(20000, 'a')).status, 414);
  EXPECT_EQ(server.get("/title/" + std::string(5000, '1')).status, 404);
  EXPECT_EQ(server.get("/?q=" + std::string(6000, 'a')).status, 200);
}

TEST(Serve, RequestsAreBounded) {
  Shelf shelf;
  // Changes are allowed so that the large form gets as far as the size check; a read-only server
  // answers a POST with 403.
  Server server(shelf.dir.path.string(), {"--allow-changes"});
  // Headers without end: cut off once the request passes its budget.
  std::string flood = "GET / HTTP/1.1\r\nHost: x\r\n";
  // A hundred headers of a little over 1000 bytes each, about 100 KB together.
  for (int i = 0; i < 100; ++i)
    flood += "X-Filler-" + std::to_string(i) + ": " + std::string(1000, 'a') + "\r\n";
  Reply flooded = server.send(flood + "\r\n");
  // Rules out just a normal page, not a particular error status.
  EXPECT_NE(flooded.status, 200);
  // A form larger than any form of the pages.
  Reply large = server.post("/title/1/lend", "to=" + std::string(40000, 'a'));
  // The form carries no token, yet the answer is 413 and not 403: the size is judged before the
  // token.
  EXPECT_EQ(large.status, 413);
  // Half-sent requests do not keep the others out.
  std::vector<int> slow;
  for (int i = 0; i < 8; ++i) {
    int socket = server.connected();
    ASSERT_GE(socket, 0);
    ::send(socket, "GET / HTTP/1.1\r\nHost:", 21, MSG_NOSIGNAL);
    // Held open until the request below has been answered; closing them sooner would free the
    // server and prove nothing.
    slow.push_back(socket);
  }
  EXPECT_EQ(server.get("/stats").status, 200);
  for (int socket : slow) ::close(socket);
}

// A connection left idle, after a reply or in the middle of a request, is closed by the
// server well within a minute.
TEST(Serve, IdleConnectionsAreClosed) {
  Shelf shelf;
  Server server(shelf.dir.path.string());
  auto connected = [&] {
    int socket = server.connected();
    // EXPECT rather than ASSERT, because a fatal assertion returns without a value and cannot be
    // used in a lambda that returns one.
    EXPECT_GE(socket, 0);
    return socket;
  };
  // Reads until the server closes; false when it is still open after a minute.
  auto closed_by_server = [](int socket) {
    char buffer[65536];
    pollfd entry{socket, POLLIN, 0};
    // The reply is read and dropped first, then recv gives 0 on a close or a negative value on a
    // reset, and both count as closed. The minute starts again after each piece of data.
    while (::poll(&entry, 1, 60000) > 0)
      if (::recv(socket, buffer, sizeof buffer, 0) <= 0) return true;
    return false;
  };
  // Both are opened and written to before either is waited for, so their idle times run side by
  // side. The first sends a whole request without "Connection: close", which HTTP/1.1 takes as a
  // wish to keep the connection.
  int kept_alive = connected(), half_sent = connected();
  const std::string request = "GET /stats HTTP/1.1\r\nHost: x\r\n\r\n";
  ::send(kept_alive, request.data(), request.size(), MSG_NOSIGNAL);
  ::send(half_sent, "GET /stats HTTP/1.1\r\nHo", 24, MSG_NOSIGNAL);
  EXPECT_TRUE(closed_by_server(kept_alive));
  EXPECT_TRUE(closed_by_server(half_sent));
  ::close(kept_alive);
  ::close(half_sent);
}

TEST(Serve, WithoutAllowChangesThereAreNoFormsAndPostIsForbidden) {
  Shelf shelf;
  Server server(shelf.dir.path.string());
  EXPECT_EQ(at(server.get("/title/2").body, "<form method=\"post\""), std::string::npos);
  // Even a page that does not exist gives 403, not 404: without changes allowed the method is
  // refused whatever the address.
  for (std::string target : {"/title/2/lend", "/", "/title/2", "/loans", "/nothing"})
    EXPECT_EQ(server.post(target, "to=Ann").status, 403) << target;
  EXPECT_EQ(server.send("DELETE /title/2 HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n").status,
            403);
  EXPECT_EQ(server.get("/loans").body.find("Ann"), std::string::npos);
}

TEST(Serve, FormsLendReturnAndWatchedWithTheToken) {
  Shelf shelf;
  Server server(shelf.dir.path.string(), {"--allow-changes"});
  EXPECT_NE(at(server.first_line, "changes allowed"), std::string::npos);
  // Taken from the form in the page, as a browser would send it back, and used for all the changes
  // below; a successful change does not use it up.
  const std::string token = token_of(server.get("/title/2").body);
  ASSERT_EQ(token.size(), 32u);

  // Without the token, with another one, or sent from another site: refused, nothing lent.
  EXPECT_EQ(server.post("/title/2/lend", "to=Ann").status, 403);
  EXPECT_EQ(server.post("/title/2/lend", "to=Ann&token=" + std::string(32, '0')).status, 403);
  // The token is right in this request and the next, so what refuses them is the header that names
  // another site.
  EXPECT_EQ(server.post("/title/2/lend", "to=Ann&token=" + token, "Origin: http://evil.example\r\n")
                .status,
            403);
  EXPECT_EQ(server.post("/title/2/lend", "to=Ann&token=" + token, "Sec-Fetch-Site: cross-site\r\n")
                .status,
            403);
  EXPECT_EQ(at(server.get("/loans").body, "Ann"), std::string::npos);

  // The server's own origin, port included, is accepted. The due date is long past, so the loan is
  // overdue at once, and the borrower's name carries markup to be escaped wherever it is shown.
  Reply lent =
      server.post("/title/2/lend", "to=Ann+%3Cb%3E&due=2000-01-01&on=1999-12-01&token=" + token,
                  "Origin: http://127.0.0.1:" + std::to_string(server.port) + "\r\n");
  EXPECT_EQ(lent.status, 200) << lent.body;
  EXPECT_NE(at(lent.body, "Ann &lt;b&gt;"), std::string::npos);
  Reply loans = server.get("/loans");
  EXPECT_NE(at(loans.body, "Ann &lt;b&gt;"), std::string::npos);
  EXPECT_NE(at(loans.body, "(overdue)"), std::string::npos);
  EXPECT_NE(at(server.get("/").body, "Ann &lt;b&gt;"), std::string::npos);

  // The first loan stands; the refusal names its borrower and the day given as "on" above.
  Reply again = server.post("/title/2/lend", "to=Bob&token=" + token);
  EXPECT_EQ(again.status, 409);
  EXPECT_NE(at(again.body, "is already out: lent to Ann &lt;b&gt; on 1999-12-01"),
            std::string::npos)
      << again.body;
  EXPECT_EQ(server.post("/title/2/lend", "to=Bob&due=bad&token=" + token).status, 409);
  EXPECT_EQ(server.post("/title/4/lend", "to=Bob&token=" + token).status, 404);

  Reply returned = server.post("/title/2/return", "on=2000-01-05&token=" + token);
  EXPECT_EQ(returned.status, 200) << returned.body;
  EXPECT_EQ(at(server.get("/loans").body, "Ann"), std::string::npos);
  // A second return finds nothing lent and is a conflict, 409, like a second loan.
  EXPECT_EQ(server.post("/title/2/return", "token=" + token).status, 409);
  // Repeated now that the title is back: earlier the same bad date could have been refused merely
  // because the title was out.
  Reply bad_date = server.post("/title/2/lend", "to=Bob&due=bad&token=" + token);
  EXPECT_EQ(bad_date.status, 409);
  EXPECT_NE(at(bad_date.body, "--due bad is not a date"), std::string::npos) << bad_date.body;
  EXPECT_EQ(server.post("/title/2/lend", "to=%01&token=" + token).status, 409);
  EXPECT_EQ(server.post("/title/2/lend", "to=&token=" + token).status, 409);
  // None of the refused loans to Bob, whether for the title being out, a free slot or a bad date,
  // left a trace.
  EXPECT_EQ(at(server.get("/loans").body, "Bob"), std::string::npos);

  Reply watched =
      server.post("/title/2/watched", "on=2026-01-02&note=with+%3Ci%3Efriends&token=" + token);
  EXPECT_EQ(watched.status, 200) << watched.body;
  EXPECT_NE(at(watched.body, "watched on 2026-01-02"), std::string::npos) << watched.body;
  Reply page = server.get("/title/2");
  EXPECT_NE(at(page.body, "<dd>2026-01-02</dd>"), std::string::npos);  // last viewed
  EXPECT_NE(at(page.body, "<td>2026-01-02</td><td>with &lt;i&gt;friends</td>"), std::string::npos);
  EXPECT_EQ(server.post("/title/2/watched", "on=someday&token=" + token).status, 409);
  std::string stats = server.get("/stats").body;
  // The count is 1: the watching with an unreadable date was refused and not counted.
  EXPECT_NE(at(stats, "<dt>Most watched</dt><dd><a href=\"/title/2\">ALIEN</a> (1)"),
            std::string::npos)
      << stats;
  // Title 3 alone has a purchase record, so total and average are the same.
  EXPECT_NE(at(stats, "<dt>Cost</dt><dd>$12.50 in all, $12.50 on average over 1 title with a cost"),
            std::string::npos);
}

TEST(Serve, AChangeWhileTheProgramHoldsTheCatalogueIsRefused) {
  Shelf shelf;
  Server server(shelf.dir.path.string(), {"--allow-changes"});
  const std::string token = token_of(server.get("/title/2").body);
  // Takes the lock that the main program holds while it has the catalogue open, and keeps it to
  // the end of the test. The server is another process, so it meets the lock as it would in real
  // use.
  store::InstanceLock program(platform::system_files(), shelf.dir.path.string());
  ASSERT_FALSE(program.held_by_another());
  // Reading goes on while the program runs.
  EXPECT_EQ(server.get("/title/2").status, 200);
  // Sent with a valid token, so the lock is the reason left for refusing.
  Reply refused = server.post("/title/2/lend", "to=Ann&token=" + token);
  EXPECT_EQ(refused.status, 409);
  EXPECT_NE(at(refused.body, "open in the program"), std::string::npos) << refused.body;
  EXPECT_EQ(at(server.get("/loans").body, "Ann"), std::string::npos);
}

// Files whose times are ahead of the clock (copied from a machine set ahead, or from a medium
// that keeps local time) are being changed by no one: a write would have set them to now.
TEST(Serve, FilesDatedAheadOfTheClockAreServed) {
  Shelf shelf;
  const auto ahead = std::filesystem::file_time_type::clock::now() + std::chrono::hours(24);
  for (const char* name : {store::TitleFileName, store::PurchaseFileName})
    std::filesystem::last_write_time(shelf.dir.path / name, ahead);
  Server server(shelf.dir.path.string());
  Reply reply = server.get("/title/2");
  EXPECT_EQ(reply.status, 200);
  EXPECT_NE(at(reply.body, "<h1>ALIEN</h1>"), std::string::npos);
}

// Another process changes title 1 and its purchase record together, over and over, as two
// writes of one step of the store's journal; a page never shows one half of a change with the
// other half of the one before, however long the writer is held up between the two.
TEST(Serve, ReadersNeverSeeAHalfMadeChange) {
  Shelf shelf;
  Server server(shelf.dir.path.string());
  const std::string directory = shelf.dir.path.string();
  // Forked before the reader threads start: a child gets just the thread that called fork, and
  // locks held by others would stay locked in it.
  pid_t writer = ::fork();
  if (writer == 0) {
    // The program's own store, each change one step of its journal, as between two keys.
    store::Store files(platform::system_files(), directory);
    files.open_all();
    for (int round = 0; round < 60; ++round) {
      // Even rounds write ALPHA with a cost of 1, odd rounds BRAVO with 2, so a page that mixes
      // two rounds gives itself away.
      const bool a = round % 2 == 0;
      files.title.assign(title(a ? "ALPHA" : "BRAVO", "", "80").bytes());
      files.write_title(1);
      ::usleep(round % 5 == 0 ? 60000 : 2000);
      // The pause before this widens the gap between the two writes: 60 ms in one round out of
      // five, 2 ms in the others. A reader has time to land in it.
      files.purchase.assign(a ? "010190010190 1      " : "010190010190 2      ");
      files.write_purchase(1);
      files.commit();
      ::usleep(25000);
    }
    // _exit then ends the child without running the destructors of shelf and server, which the
    // parent is still using.
    files.close_all();
    ::_exit(0);
  }
  std::atomic<int> pages{0}, torn{0};
  std::atomic<bool> written{false};
  std::vector<std::thread> readers;
  for (int k = 0; k < 4; ++k)
    readers.emplace_back([&] {
      // For as long as the writer writes, and ten pages after.
      for (int i = 0, after = 0; i < 5000 && after < 10; ++i) {
        // Makes each reader go on a little after the last change, so the settled catalogue is read
        // too; the limit of 5000 ends the loop in any case.
        if (written) ++after;
        Reply reply = server.get("/title/1");
        // Being told to come back later is allowed, a mixed page is not. Such replies are left out
        // of the page count.
        if (reply.status == 503) continue;  // busy the whole time it tried
        const bool alpha = at(reply.body, "<h1>ALPHA</h1>") != std::string::npos;
        const bool bravo = at(reply.body, "<h1>BRAVO</h1>") != std::string::npos;
        const bool one = at(reply.body, "<dd>$1.00</dd>") != std::string::npos;
        const bool two = at(reply.body, "<dd>$2.00</dd>") != std::string::npos;
        if (alpha || bravo) ++pages;
        if ((alpha && two) || (bravo && one)) ++torn;
      }
    });
  int status = 0;
  ::waitpid(writer, &status, 0);
  // Set after the writer has ended, so the readers' final rounds see no more changes.
  written = true;
  for (auto& reader : readers) reader.join();
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(torn, 0);
  // Without this the test would pass with a server that answered 503 throughout.
  EXPECT_GT(pages, 20);
  // A journal that stays (a step cut off) keeps the pages away from the half-made change.
  std::ofstream(directory + "/" + store::JournalFileName) << "left by a crash";
  // The readers have finished by now, so the planted journal disturbs no one else. Its text is no
  // real journal; that the file is there is enough to hold the page back.
  Reply busy_page = server.get("/title/1");
  EXPECT_EQ(busy_page.status, 503);
  EXPECT_NE(at(busy_page.body, "a change was cut off"), std::string::npos);
}

}  // namespace
