// Every printout on a page printer: as PDF files (pdf:PATH) and through the driver queue of a
// private print scheduler, each page compared line for line with the file printer's sheet.
#ifdef REELCHRONICLE_HAVE_CAIRO
#include <gtest/gtest.h>

#include <filesystem>

#include "app/app.h"
#include "platform/pdf_printer.h"
#include "support/headless.h"
#include "support/pdf_text.h"
#include "support/plain_title.h"
#ifdef REELCHRONICLE_HAVE_CUPS
#include "platform/cups_printer.h"
#include "support/cups_lab.h"
#endif

namespace {

using testing_support::Headless;
using testing_support::plain_title;
using testing_support::read_bytes;
using testing_support::TempDir;

// Enough titles for three pages of option 5, with both forms of description, letters outside
// ASCII and box characters.
void write_catalogue(const std::string& directory) {
  testing_support::Catalogue catalogue;
  for (int n = 1; n <= 26; ++n) {
    auto title = plain_title("FILM " + std::string(1, static_cast<char>('A' + n - 1)));
    title.artist = "ARTIST " + std::to_string(n);
    title.short_description = "A short description of film " + std::to_string(n);
    catalogue.titles[n] = title;
  }
  catalogue.titles[3].title = "UN \x90T\x90 \x85 PARIS";  // UN ÉTÉ À PARIS
  catalogue.titles[3].short_description = "\xC9\xCD\xCD\xBB boxed \xB0\xB1\xB2 na\x8Fve";
  catalogue.titles[5].extended_form = 1;
  catalogue.titles[5].extended_record = 2;
  catalogue.titles[9].extended_form = 2;
  catalogue.titles[9].extended_record = 3;
  catalogue.descriptions[2] = "COLUMN ONE, ROW ONE \xDA\xC4\xC4\xBF  ROW TWO";
  catalogue.descriptions[3] =
      std::string(60, '-') + " a paragraph of four rows of fifty " + std::string(30, '\xC4');
  catalogue.extended_records = 4;
  catalogue.write(directory);
}

struct Printout {
  const char* what;
  const char* keys;
  int pages;
};
const Printout Printouts[] = {
    {"option 5 over three pages", "5{Enter}x", 3}, {"option 6", "6{Enter}x", 1},
    {"a title label", "23{Enter}{F3} a", 1},       {"an index card", "23{Enter}{F4} a", 1},
    {"the instructions", "{F10}ab{F5}xy", 10},
};

// The printout of `keys` on `sink`, or on the file printer when there is none; returns what
// the file printer wrote.
std::string print(const std::string& keys, platform::PrinterSink* sink = nullptr) {
  TempDir catalogue;
  write_catalogue(catalogue.path.string());
  Headless h(keys, catalogue.path.string());
  if (sink) h.printer.set_sink(*sink);
  app::run(h.program);
  return read_bytes(catalogue.file("LPT1.TXT"));
}

struct PdfPrintouts : ::testing::Test {
  void SetUp() override {
    if (!testing_support::poppler_installed())
      GTEST_SKIP() << "pdftotext and pdfinfo are not installed (package poppler-utils)";
  }
};

TEST_F(PdfPrintouts, APdfFileHoldsTheLinePrintersPagesOfEveryPrintout) {
  TempDir out;
  int number = 0;
  for (const auto& printout : Printouts) {
    SCOPED_TRACE(printout.what);
    const std::string printed = print(printout.keys);
    ASSERT_FALSE(printed.empty());
    {
      platform::PdfFileSink sink(out.file("printout.pdf"));
      print(printout.keys, &sink);
    }
    const std::string pdf = platform::numbered_pdf_path(out.file("printout.pdf"), ++number);
    ASSERT_TRUE(std::filesystem::exists(pdf));
    EXPECT_EQ(testing_support::pdf_page_count(pdf), printout.pages);
    testing_support::expect_same_pages(pdf, printed);
  }
  EXPECT_FALSE(
      std::filesystem::exists(platform::numbered_pdf_path(out.file("printout.pdf"), number + 1)))
      << "one file for each printout";
}

#ifdef REELCHRONICLE_HAVE_CUPS
TEST_F(PdfPrintouts, ADriverQueueGetsTheSamePagesAndARawQueueTheBytes) {
  testing_support::CupsLab lab;
  if (!lab.start()) GTEST_SKIP() << lab.skip_reason();
  if (!lab.no_driver_queue().empty()) GTEST_SKIP() << lab.no_driver_queue();
  for (const auto& printout : Printouts) {
    SCOPED_TRACE(printout.what);
    const std::string printed = print(printout.keys);
    {
      platform::CupsPrinterSink driver("pdf1", lab.timing());
      print(printout.keys, &driver);
    }
    const std::string pdf = lab.dir.file("printout.pdf");
    ASSERT_TRUE(lab.wait_for_pdf(pdf));
    EXPECT_EQ(testing_support::pdf_page_count(pdf), printout.pages);
    testing_support::expect_same_pages(pdf, printed);
  }
  // The raw queue beside it still gets the bytes as they are.
  const std::string printed = print(Printouts[0].keys);
  {
    platform::CupsPrinterSink raw("lp1", lab.timing());
    print(Printouts[0].keys, &raw);
  }
  ASSERT_TRUE(lab.wait_for_output(printed.size()));
  EXPECT_EQ(lab.output(), printed);
  EXPECT_EQ(lab.jobs_left(), "");
}
#endif

}  // namespace
#endif
