#include "platform/printer.h"

#include <gtest/gtest.h>

#include "platform/errors.h"
#include "support/headless.h"

namespace platform {
namespace {

struct Capture : PrinterSink {
  std::string bytes;
  void send(std::string_view b) override { bytes += b; }
};

TEST(LinePrinter, ZonesTabsAndLineEnds) {
  Capture sink;
  LinePrinter printer(sink);
  printer.print("A");
  printer.next_zone();
  printer.print("B");
  printer.tab(40);
  printer.print("C");
  printer.next_zone();  // column 41 -> zone at 43
  printer.print("D");
  printer.tab(60);
  printer.next_zone();  // past the last zone that fits: a new line
  printer.print("E");
  printer.end_line();
  EXPECT_EQ(sink.bytes,
            "A             B                        C  D" + std::string(16, ' ') + "\r\nE\r\n");
}

TEST(LinePrinter, TabBehindThePositionGoesToTheNextLine) {
  Capture sink;
  LinePrinter printer(sink);
  printer.print("abcdef");
  printer.tab(3);
  printer.print("x");
  printer.end_line();
  EXPECT_EQ(sink.bytes, "abcdef\r\n  x\r\n");
}

TEST(LinePrinter, ItemsThatDoNotFitStartANewLineAndLongOnesWrapAt80) {
  Capture sink;
  LinePrinter printer(sink);
  printer.tab(75);
  printer.print("0123456789");
  printer.end_line();
  std::string wide(85, 'w');
  printer.print(wide);
  printer.end_line();
  printer.print(std::string(80, 'x'));
  printer.end_line();  // an exact line gets no blank line after it
  EXPECT_EQ(sink.bytes, std::string(74, ' ') + "\r\n0123456789\r\n" + std::string(80, 'w') +
                            "\r\nwwwww\r\n" + std::string(80, 'x') + "\r\n");
}

TEST(LinePrinter, OutOfPaperFailsEveryPrint) {
  Capture sink;
  LinePrinter printer(sink);
  printer.set_out_of_paper(true);
  try {
    printer.print("x");
    FAIL();
  } catch (const DeviceError& e) {
    EXPECT_EQ(e.number, error::OutOfPaper);
    EXPECT_FALSE(is_printer_not_answering(e.number));
  }
}

TEST(FilePrinterSink, AppendsAndAnUnopenableFileDoesNotAnswer) {
  testing_support::TempDir dir;
  std::string path = dir.file("LPT1.TXT");
  {
    FilePrinterSink sink(path);
    LinePrinter printer(sink);
    printer.print("one");
    printer.end_line();
  }
  {
    auto sink = make_printer_sink("file:" + path);
    ASSERT_TRUE(sink);
    LinePrinter printer(*sink);
    printer.print("two");
    printer.end_line();
  }
  EXPECT_EQ(testing_support::read_bytes(path), "one\r\ntwo\r\n");
  EXPECT_FALSE(make_printer_sink("lpt:1"));

  FilePrinterSink nowhere(dir.file("no/such/dir/LPT1.TXT"));
  LinePrinter printer(nowhere);
  printer.print("x");
  try {
    printer.end_line();
    FAIL();
  } catch (const DeviceError& e) {
    EXPECT_TRUE(is_printer_not_answering(e.number));
  }
}

TEST(FilePrinterSink, AFullDeviceIsAPrinterFault) {
  FilePrinterSink full("/dev/full");
  try {
    full.send("x\r\n");
    FAIL();
  } catch (const DeviceError& e) {
    EXPECT_EQ(e.number, error::DeviceFault);
  }
}

}  // namespace
}  // namespace platform
