/*
 * Follows printed text from LinePrinter, which lays it out in columns and lines, through a
 * PrinterSink to memory, a file or a pipe. The layout tests read the bytes collected by Capture;
 * the FilePrinterSink tests check when bytes reach the file and which error number a failing
 * target gives. Finished lines may wait in the sink until a page is full, the job ends or is
 * aborted, or the sink is destroyed, so tests force one of these before they read the file back.
 * Failures arrive as DeviceError, and a test calls abort_job where the rest of a job must be
 * dropped.
 */
#include "platform/printer.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <functional>
#include <string>
#include <vector>

#include "platform/errors.h"
#include "support/filling_disk.h"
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
  // Zones are 14 columns wide and start at 1, 15, 29, 43 and 57, so B lands in column 15 after 13
  // blanks.
  printer.next_zone();
  printer.print("B");
  printer.tab(40);
  printer.print("C");
  printer.next_zone();  // column 41 -> zone at 43
  printer.print("D");
  printer.tab(60);
  // From column 60 the next zone would start at 71 and run to 84, past the 80th column.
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
  // Columns count from 1. The position is already 7, so column 3 is reached on a new line, after
  // two blanks.
  printer.tab(3);
  printer.print("x");
  printer.end_line();
  EXPECT_EQ(sink.bytes, "abcdef\r\n  x\r\n");
}

TEST(LinePrinter, ItemsThatDoNotFitStartANewLineAndLongOnesWrapAt80) {
  Capture sink;
  LinePrinter printer(sink);
  // The 74 blanks are kept on their line; ten characters from column 75 would end at 84, so the
  // item moves whole to the next line.
  printer.tab(75);
  printer.print("0123456789");
  printer.end_line();
  std::string wide(85, 'w');
  // No line can hold 85 characters, so this item is split at 80 and the last five follow.
  printer.print(wide);
  printer.end_line();
  printer.print(std::string(80, 'x'));
  printer.end_line();  // an exact line gets no blank line after it
  EXPECT_EQ(sink.bytes, std::string(74, ' ') + "\r\n0123456789\r\n" + std::string(80, 'w') +
                            "\r\nwwwww\r\n" + std::string(80, 'x') + "\r\n");
}

TEST(LinePrinter, ControlBytesGoOutAsBlanksAndThePcCharactersAsTheyAre) {
  Capture sink;
  LinePrinter printer(sink);
  // The length of 10 keeps the text after the NUL. Each control byte becomes exactly one blank,
  // carriage return and line feed included, so an item cannot end the line by itself.
  printer.print(std::string("a\0b\x0C\r\n\x1B\x7F\x80\xFF", 10));
  printer.end_line();
  EXPECT_EQ(sink.bytes, std::string("a b     \x80\xFF\r\n"));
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
    // Out of paper is kept apart from a printer that does not answer.
    EXPECT_FALSE(is_printer_not_answering(e.number));
  }
}

TEST(FilePrinterSink, AppendsAndAnUnopenableFileDoesNotAnswer) {
  testing_support::TempDir dir;
  std::string path = dir.file("LPT1.TXT");
  {
    // No end_job here: the line is in the file once the sink's scope has ended.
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
  // A target with a prefix the factory does not know gives an empty result, not an exception.
  EXPECT_FALSE(make_printer_sink("lpt:1"));

  // Neither building the sink nor printing part of a line reports the bad path; the error comes
  // when end_line hands the line over.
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
  // On Linux this device opens normally but refuses each write for lack of space, so the result is
  // a fault and not a missing answer.
  FilePrinterSink full("/dev/full");
  try {
    full.send("x\r\n");
    // A single line may still be waiting in the sink, and ending the job forces the write.
    full.end_job();
    FAIL();
  } catch (const DeviceError& e) {
    EXPECT_EQ(e.number, error::DeviceFault);
  }
}

// Gives the number of the DeviceError the action throws, or 0 if it throws nothing; other
// exceptions pass through to the test.
int error_of(const std::function<void()>& action) {
  try {
    action();
  } catch (const DeviceError& e) {
    return e.number;
  }
  return 0;
}

TEST(LinePrinter, AFailureDropsTheHalfBuiltLineAndTheNextJobStartsClean) {
  Capture sink;
  LinePrinter printer(sink);
  printer.print("whole");
  printer.end_line();
  printer.print("half");
  printer.set_out_of_paper(true);
  // A tab fails like a print when the paper is out. "half" never reached the sink, and abort_job
  // then discards it, so "next" starts in column 1.
  EXPECT_EQ(error_of([&] { printer.tab(20); }), error::OutOfPaper);
  printer.abort_job();
  printer.set_out_of_paper(false);
  printer.print("next");
  printer.end_job();  // an open line is ended with the job
  EXPECT_EQ(sink.bytes, "whole\r\nnext\r\n");
}

TEST(FilePrinterSink, AFullDiskLeavesOnlyWholeLines) {
  testing_support::TempDir dir;
  std::string path = dir.file("LPT1.TXT");
  testing_support::FillingDisk disk;
  disk.budget = 10;  // the second line is cut short, then the retry fails
  FilePrinterSink sink(path, disk);
  LinePrinter printer(sink);
  printer.print("first");
  printer.end_line();
  printer.print("second line");
  EXPECT_EQ(error_of([&] { printer.end_job(); }), error::DeviceFault);
  // "first" and its line end take 7 of the 10 bytes, so 3 bytes of the second line fit; they must
  // not stay in the file.
  EXPECT_EQ(testing_support::read_bytes(path), "first\r\n");
  disk.budget = 100;  // room again: the next job appends after the whole line
  // No abort_job was called in between: the failed end_job itself must leave nothing of "second
  // line" behind for this job.
  printer.print("third");
  printer.end_job();
  EXPECT_EQ(testing_support::read_bytes(path), "first\r\nthird\r\n");
}

// Counts the printer file's writes and the bytes of each.
struct CountingWrites : FileSystem {
  std::vector<std::size_t> writes;
  ssize_t write(int fd, const void* buffer, size_t count) override {
    // Records the size asked for, then does the real write, so the file contents can be checked as
    // well.
    writes.push_back(count);
    return FileSystem::write(fd, buffer, count);
  }
};

TEST(FilePrinterSink, WritesAPageInOneCallAndTheRestAtTheEndOfTheJob) {
  testing_support::TempDir dir;
  std::string path = dir.file("LPT1.TXT");
  CountingWrites files;
  FilePrinterSink sink(path, files);
  LinePrinter printer(sink);
  std::string expected;
  // 150 lines make two whole pages and part of a third; that last part stays in the sink until
  // end_job.
  for (int line = 1; line <= 150; ++line) {
    printer.print("line " + std::to_string(line));
    printer.end_line();
    expected += "line " + std::to_string(line) + "\r\n";
  }
  EXPECT_EQ(files.writes.size(), 2u) << "two whole pages so far";
  printer.end_job();
  EXPECT_EQ(testing_support::read_bytes(path), expected);
  ASSERT_EQ(files.writes.size(), 3u);
  // The third write is exactly what the first two left over, so no line goes out twice.
  EXPECT_EQ(files.writes[2], expected.size() - files.writes[0] - files.writes[1]);
}

TEST(FilePrinterSink, LinesGivenBeforeAFailureOrTheEndOfTheProgramStillGoOut) {
  testing_support::TempDir dir;
  std::string path = dir.file("LPT1.TXT");
  {
    FilePrinterSink sink(path);
    LinePrinter printer(sink);
    printer.print("before");
    printer.end_line();
    printer.set_out_of_paper(true);
    EXPECT_EQ(error_of([&] { printer.print("after"); }), error::OutOfPaper);
    printer.abort_job();
    // Aborting drops only the unfinished line; "before" was already complete and is written.
    EXPECT_EQ(testing_support::read_bytes(path), "before\r\n");
    printer.set_out_of_paper(false);
    printer.print("cut short by the end of the program");
    printer.end_line();
  }
  EXPECT_EQ(testing_support::read_bytes(path), "before\r\ncut short by the end of the program\r\n");
}

TEST(FilePrinterSink, PathsThatCannotTakeLinesDoNotAnswer) {
  testing_support::TempDir dir;
  std::string fifo = dir.file("pipe");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  // A directory, a pipe without a reader and a path in a missing directory can all be given to the
  // constructor; the error comes with the first send.
  for (const std::string& path : {dir.path.string(), fifo, dir.file("no/such/dir/LPT1.TXT")}) {
    FilePrinterSink sink(path);
    // A pipe nobody reads answers at once, without waiting for a reader.
    EXPECT_EQ(error_of([&] { sink.send("x\r\n"); }), error::DeviceTimeout) << path;
  }
}

TEST(FilePrinterSink, APipeThatStopsReadingDoesNotAnswerAndOneThatReadsGetsEveryByte) {
  testing_support::TempDir dir;
  std::string fifo = dir.file("pipe");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  // Opened without blocking, since a plain open for reading would wait for a writer. The sink then
  // finds a reader at the other end.
  int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  FilePrinterSink sink(fifo, system_files(), std::chrono::milliseconds(50));
  LinePrinter printer(sink);
  printer.print("hello");
  printer.end_job();
  char got[16] = {};
  // Five letters and the line end make 7 bytes.
  EXPECT_EQ(::read(reader, got, sizeof got), 7);
  EXPECT_EQ(std::string(got, 7), "hello\r\n");
  // Nobody reads any more: once the pipe is full the printer stops answering.
  int number = 0;
  // Each round adds 80 bytes, up to 8 MB in all, far more than a pipe holds by default on Linux,
  // so the loop ends by the error and not by its bound.
  for (int line = 0; line < 100000 && number == 0; ++line) {
    number = error_of([&] {
      printer.print(std::string(78, 'x'));
      printer.end_line();
    });
  }
  EXPECT_EQ(number, error::DeviceTimeout);
  // The reader goes away: the write fails instead of killing the program.
  ::close(reader);
  EXPECT_EQ(error_of([&] {
              printer.print("late");
              printer.end_line();
            }),
            error::DeviceTimeout);
}

// A parallel port's driver has no poll of its own: it reads as ready all the time, yet while
// the printer is off every write is refused with EAGAIN.
struct DeviceThatTakesNothing : FileSystem {
  int writes = 0;
  // Errors come back as negative error numbers in the return value.
  ssize_t write(int, const void*, size_t) override {
    // A bound, so a wait that never ends shows up as a fault instead of hanging the test.
    return ++writes < 1000000 ? -EAGAIN : -EIO;
  }
};

TEST(FilePrinterSink, ADeviceThatReadsAsReadyButTakesNothingDoesNotAnswerInTime) {
  testing_support::TempDir dir;
  std::string fifo = dir.file("lp");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);  // so the pipe polls as writable
  ASSERT_GE(reader, 0);
  DeviceThatTakesNothing device;
  FilePrinterSink sink(fifo, device, std::chrono::milliseconds(50));
  EXPECT_EQ(error_of([&] {
              // send may only store the line, so end_job is needed to reach the refused write.
              sink.send("x\r\n");
              sink.end_job();
            }),
            error::DeviceTimeout);
  // The pipe polls as ready, so polling alone would not slow the retries. Fewer than 1000 writes
  // in about 50 ms means over 50 microseconds between them on average.
  EXPECT_LT(device.writes, 1000) << "the wait naps instead of spinning";
  ::close(reader);
}

}  // namespace
}  // namespace platform
