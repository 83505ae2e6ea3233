// The frame of every page: escaping, the one stylesheet, the navigation.
#include <cstdio>

#include "platform/cp437.h"
#include "web/internal.h"

namespace web {
namespace {

// Phones first: below 40em the tables turn into one card per row, every cell on its own line
// under its column's name, so nothing is wider than the screen.
constexpr std::string_view Stylesheet = R"(
*{box-sizing:border-box}
body{margin:0;font:16px/1.4 system-ui,sans-serif;color:#111;background:#f4f4ef}
header{background:#14532d;color:#fff;padding:.5em 1em}
header a{color:#fff;margin-right:1em}
h1{font-size:1.3em;margin:.2em 0}
h1,h2,p,legend{overflow-wrap:anywhere}
main{padding:.5em 1em;max-width:72em}
a{color:#14532d}
table{border-collapse:collapse;width:100%;background:#fff}
th,td{text-align:left;padding:.3em .5em;border-bottom:1px solid #ddd;vertical-align:top;
overflow-wrap:break-word}
th{white-space:nowrap}
th a{text-decoration:none}
td.n,th.n{text-align:right;white-space:nowrap}
.message{padding:.5em;border:2px solid #b91c1c;background:#fee2e2}
.note{padding:.5em;border:2px solid #14532d;background:#dcfce7}
form.search{display:flex;gap:.5em;margin:.5em 0;flex-wrap:wrap}
form.search input[type=search]{flex:1;min-width:10em;font-size:1em;padding:.3em}
fieldset{margin:.5em 0;background:#fff}
input,button{font-size:1em;max-width:100%}
fieldset label{display:inline-block;margin:.2em .6em .2em 0}
h2{font-size:1.15em;margin:1em 0 .3em}
pre{font:1em/1.3 monospace;white-space:pre-wrap;overflow-wrap:anywhere;margin:0}
table.description{width:auto}
table.description td{border:0;padding:.1em .5em}
svg{max-width:40em;display:block;margin-bottom:1em}
.overdue{color:#b91c1c;font-weight:bold}
dl{display:grid;grid-template-columns:max-content 1fr;gap:.2em 1em;background:#fff;padding:.5em}
dt{font-weight:bold}
dd{margin:0;overflow-wrap:anywhere}
@media (max-width:40em){
main{padding:.5em}
table.cards thead{display:none}
table.cards tr{display:block;border-bottom:2px solid #14532d;padding:.3em 0}
table.cards td{display:block;border:0;padding:.1em .5em;text-align:left;overflow-wrap:anywhere}
table.cards td:empty{display:none}
dl{grid-template-columns:8.5em minmax(0,1fr);gap:.2em .6em}
table.cards td::before{content:attr(data-label) ": ";font-weight:bold}
}
)";

}  // namespace

std::string escaped(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  // Going byte by byte is enough for UTF-8: the bytes of a longer character are all 0x80 or above
  // and match none of the cases. Each character is looked at once, so the ampersands added here
  // are not escaped again, but a second call on the result would turn "&lt;" into "&amp;lt;".
  for (char ch : text) {
    switch (ch) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      case '\'':
        out += "&#39;";
        break;
      default:
        out += ch;
    }
  }
  return out;
}

// Trimmed while still in code page 437, where one byte is one character, and only then converted.
std::string plain(std::string_view cp437) {
  return platform::cp437_to_utf8(platform::trim(cp437));
}

// Escaping comes last, on the UTF-8 text, so the result can go into a page as it is and must not
// be escaped again.
std::string shown(std::string_view cp437) {
  return escaped(plain(cp437));
}

// Keeps the characters that a URL never needs to encode and writes every other byte as a percent
// sign and two hex digits: a blank becomes %20, not a plus sign, and an e with an acute accent,
// two bytes in UTF-8, becomes %C3%A9. The bytes are taken as unsigned, since a negative char would
// print as eight digits.
std::string url_encoded(std::string_view text) {
  std::string out;
  for (unsigned char ch : text) {
    if ((ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') ||
        ch == '-' || ch == '_' || ch == '.' || ch == '~') {
      out += static_cast<char>(ch);
    } else {
      // Room for the percent sign, two digits and the closing zero.
      char code[4];
      std::snprintf(code, sizeof code, "%%%02X", ch);
      out += code;
    }
  }
  return out;
}

// Heading and body go in unescaped, the heading twice, in the title and in the h1, so callers must
// escape any catalogue or request text in them first.
std::string document(std::string_view heading, std::string_view body) {
  std::string html;
  // The 600 is an allowance for the fixed markup and the heading; a longer page only costs another
  // allocation.
  html.reserve(body.size() + Stylesheet.size() + 600);
  html +=
      "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\">\n"
      "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n<title>";
  html += heading;
  html += " - REELCHRONICLE</title>\n<style>";
  html += Stylesheet;
  html +=
      "</style></head>\n<body><header><nav><a href=\"/\">Titles</a><a href=\"/loans\">On "
      "loan</a><a href=\"/stats\">Statistics</a></nav><h1>";
  html += heading;
  html += "</h1></header>\n<main>\n";
  html += body;
  html += "</main></body></html>\n";
  return html;
}

Page error_page(int status, std::string_view heading, std::string_view message) {
  // The message is escaped here and must come as plain text, while the heading is passed on as
  // HTML.
  return {status, document(heading, "<p class=\"message\">" + escaped(message) + "</p>\n")};
}

}  // namespace web
