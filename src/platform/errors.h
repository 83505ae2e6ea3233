#pragma once
// The two ways out of the middle of an operation. Nothing else is thrown.

namespace platform {

// Choice 0, F1, or the end of a replay script: unwinds to main and ends the run.
struct EndProgram {};

// A failure of a file, the printer or the platform, with the PC's error number.
struct DeviceError {
  int number;
};

// Error numbers the program raises.
namespace error {
inline constexpr int DeviceTimeout = 24;
inline constexpr int DeviceFault = 25;
inline constexpr int OutOfPaper = 27;
inline constexpr int BadFileNumber = 52;
inline constexpr int FileNotFound = 53;
inline constexpr int DeviceIoError = 57;
inline constexpr int DiskFull = 61;
inline constexpr int BadRecordNumber = 63;
inline constexpr int BadFileName = 64;
inline constexpr int PermissionDenied = 70;
inline constexpr int PathFileAccessError = 75;
inline constexpr int PathNotFound = 76;
}  // namespace error

inline bool is_printer_not_answering(int number) {
  return number == error::DeviceTimeout || number == error::DeviceFault;
}

}  // namespace platform
