// The line printer's pages as PDF, and the printer that writes them to numbered files.
#ifdef REELCHRONICLE_HAVE_CAIRO
#include "platform/pdf_pages.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/errors.h"
#include "platform/pdf_printer.h"
#include "support/filling_disk.h"
#include "support/headless.h"
#include "support/pdf_text.h"

namespace platform {
namespace {

using testing_support::read_bytes;
using testing_support::TempDir;

struct PdfPagesTest : ::testing::Test {
  TempDir dir;
  void SetUp() override {
    if (!testing_support::poppler_installed())
      GTEST_SKIP() << "pdftotext and pdfinfo are not installed (package poppler-utils)";
  }
};

TEST_F(PdfPagesTest, EverySixtySixLinesMakeAPageOnTheLinePrintersGrid) {
  // Code page 437 letters, boxes and shades; the first and the last column; a page's last
  // line, and one more line that starts the second sheet.
  std::string printed = "\x90T\x90 \x82t\x82  \xC9\xCD\xCD\xBB \xDA\xC4\xBF \xB0\xB1\xB2\xDB\r\n";
  printed += "    \xBA  \xBA\r\n" + std::string(80, 'X') + "\r\n";
  for (int line = 4; line < 66; ++line) printed += "\r\n";
  printed += std::string(79, ' ') + "Z\r\n";
  printed += "  SHEET TWO\r\n";
  auto pdf = pdf_pages(printed);
  ASSERT_TRUE(pdf) << "cairo is built in and installed";
  const std::string path = dir.file("pages.pdf");
  std::ofstream(path, std::ios::binary) << *pdf;
  testing_support::expect_same_pages(path, printed);
  auto pages = testing_support::pdf_printed_pages(path);
  ASSERT_TRUE(pages);
  EXPECT_EQ((*pages)[0][0], "ÉTÉ été  ╔══╗ ┌─┐ ░▒▓█");
  EXPECT_EQ((*pages)[1][0], "  SHEET TWO");
  // The letters are drawn from a font that has them, not as missing-glyph boxes.
  std::system(("pdffonts '" + path + "' >'" + dir.file("fonts") + "' 2>&1").c_str());
  EXPECT_NE(read_bytes(dir.file("fonts")).find("DejaVuSansMono"), std::string::npos)
      << read_bytes(dir.file("fonts"));
}

TEST(PdfFileNames, TheNumberGoesBeforeTheExtension) {
  EXPECT_EQ(numbered_pdf_path("listing.pdf", 1), "listing-001.pdf");
  EXPECT_EQ(numbered_pdf_path("out/listing.pdf", 12), "out/listing-012.pdf");
  EXPECT_EQ(numbered_pdf_path("/tmp/a.b.pdf", 7), "/tmp/a.b-007.pdf");
  EXPECT_EQ(numbered_pdf_path("printout", 2), "printout-002");
  EXPECT_EQ(numbered_pdf_path("d/.pdf", 3), "d/.pdf-003");
  EXPECT_EQ(numbered_pdf_path("listing.pdf", 1000), "listing-1000.pdf");
}

int print_one_line(PrinterSink& sink) {
  LinePrinter printer(sink);
  try {
    printer.print("ONE LINE");
    printer.end_job();
  } catch (const DeviceError& e) {
    printer.abort_job();
    return e.number;
  }
  return 0;
}

TEST(PdfFilePrinter, EachPrintoutIsAFileOfItsOwnWithTheNextNumber) {
  TempDir dir;
  std::ofstream(dir.file("listing-007.pdf")) << "kept";
  std::ofstream(dir.file("listing-x.pdf")) << "not a number of ours";
  std::ofstream(dir.file("other-020.pdf")) << "another name";
  {
    PdfFileSink sink(dir.file("listing.pdf"));
    ASSERT_EQ(print_one_line(sink), 0);
    ASSERT_EQ(print_one_line(sink), 0);
    LinePrinter printer(sink);
    printer.print("CUT SHORT");
    printer.end_line();
  }  // the program ends in the middle of a printout
  EXPECT_EQ(read_bytes(dir.file("listing-007.pdf")), "kept");
  for (const char* name : {"listing-008.pdf", "listing-009.pdf", "listing-010.pdf"})
    EXPECT_EQ(read_bytes(dir.file(name)).rfind("%PDF-", 0), 0u) << name;
  EXPECT_FALSE(std::filesystem::exists(dir.file("listing-011.pdf")));
}

TEST(PdfFilePrinter, ADirectoryThatCannotBeWrittenDoesNotAnswerAndAFullDiskIsAFault) {
  TempDir dir;
  PdfFileSink nowhere(dir.file("no such directory/listing.pdf"));
  EXPECT_EQ(print_one_line(nowhere), error::DeviceTimeout);
  testing_support::FillingDisk full(100);
  PdfFileSink on_full_disk(dir.file("listing.pdf"), full);
  EXPECT_EQ(print_one_line(on_full_disk), error::DeviceFault);
  EXPECT_FALSE(std::filesystem::exists(dir.file("listing-001.pdf"))) << "no half PDF is left";
  // An aborted printout writes nothing, also when the program ends afterwards.
  {
    PdfFileSink sink(dir.file("listing.pdf"));
    LinePrinter printer(sink);
    printer.print("FAILED");
    printer.end_line();
    printer.abort_job();
  }
  EXPECT_TRUE(std::filesystem::is_empty(dir.path));
}

}  // namespace
}  // namespace platform
#endif
