#include "platform/pdf_printer.h"

#include <fcntl.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>

#include "platform/errors.h"
#include "platform/pdf_pages.h"

namespace platform {
namespace {

struct PathParts {
  std::string directory, stem, extension;
};

PathParts split(const std::string& path) {
  std::filesystem::path whole(path);
  std::string name = whole.filename().string();
  auto dot = name.rfind('.');
  if (dot == 0 || dot == std::string::npos) dot = name.size();
  std::string directory = whole.parent_path().string();
  return {directory.empty() ? "." : directory, name.substr(0, dot), name.substr(dot)};
}

// The number of a name made by numbered_pdf_path for these parts, or 0.
int number_of(const std::string& name, const PathParts& parts) {
  const std::string prefix = parts.stem + "-";
  if (name.size() < prefix.size() + 3 + parts.extension.size() ||
      name.compare(0, prefix.size(), prefix) != 0 ||
      name.compare(name.size() - parts.extension.size(), parts.extension.size(), parts.extension) !=
          0)
    return 0;
  const std::string digits =
      name.substr(prefix.size(), name.size() - prefix.size() - parts.extension.size());
  if (digits.size() > 6 || digits.find_first_not_of("0123456789") != std::string::npos) return 0;
  return std::stoi(digits);
}

}  // namespace

std::string numbered_pdf_path(const std::string& path, int number) {
  const PathParts parts = split(path);
  char digits[16];
  std::snprintf(digits, sizeof digits, "-%03d", number);
  return (std::filesystem::path(path).parent_path() / (parts.stem + digits + parts.extension))
      .string();
}

PdfFileSink::~PdfFileSink() {
  if (printed_.empty()) return;
  try {
    end_job();
  } catch (const DeviceError&) {
    // The program is ending: there is nobody left to tell.
  }
}

void PdfFileSink::end_job() {
  if (printed_.empty()) return;
  auto pdf = pdf_pages(printed_);
  printed_.clear();
  // Without cairo there is nothing that could lay out the pages.
  if (!pdf) throw DeviceError{error::DeviceTimeout};
  write_file(*pdf);
}

void PdfFileSink::write_file(const std::string& pdf) {
  const PathParts parts = split(path_);
  int number = 0;
  for (const auto& name : files_.list(parts.directory))
    number = std::max(number, number_of(name, parts));
  int fd = -EEXIST;
  std::string name;
  // Another program may take a number meanwhile: the next one is free then.
  while (fd == -EEXIST) {
    name = numbered_pdf_path(path_, ++number);
    fd = files_.open(name, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0666);
  }
  if (fd < 0) throw DeviceError{error::DeviceTimeout};
  std::string_view left = pdf;
  while (!left.empty()) {
    ssize_t put = files_.write(fd, left.data(), left.size());
    if (put == -EINTR) continue;
    if (put <= 0) {
      // Half a PDF opens as nothing: it goes, and the printout is reported failed.
      files_.close(fd);
      files_.unlink(name);
      throw DeviceError{error::DeviceFault};
    }
    left.remove_prefix(static_cast<std::size_t>(put));
  }
  if (files_.close(fd) < 0) {
    files_.unlink(name);
    throw DeviceError{error::DeviceFault};
  }
}

}  // namespace platform
