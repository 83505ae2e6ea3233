#include "platform/cups_printer.h"

#include <sys/socket.h>

#include <algorithm>
#include <cstdlib>
#include <sstream>
#include <thread>
#include <vector>

#include "platform/errors.h"

namespace platform {
namespace {

constexpr const char* JobName = "REELCHRONICLE";

// The keywords of a reason list without their -report, -warning or -error endings.
std::vector<std::string> reason_keywords(const std::string& reasons) {
  std::vector<std::string> keywords;
  std::istringstream list(reasons);
  for (std::string word; std::getline(list, word, ',');) {
    for (const char* ending : {"-report", "-warning", "-error"}) {
      std::string end = ending;
      if (word.size() > end.size() &&
          word.compare(word.size() - end.size(), end.size(), end) == 0) {
        word.resize(word.size() - end.size());
        break;
      }
    }
    if (!word.empty() && word != "none") keywords.push_back(word);
  }
  return keywords;
}

bool has_reason(const std::vector<std::string>& keywords, std::initializer_list<const char*> any) {
  for (const auto& keyword : keywords)
    for (const char* wanted : any)
      if (keyword == wanted) return true;
  return false;
}

bool has_error_reason(const std::string& reasons) {
  std::istringstream list(reasons);
  for (std::string word; std::getline(list, word, ',');)
    if (word.size() > 6 && word.compare(word.size() - 6, 6, "-error") == 0) return true;
  return false;
}

CupsState destination_state(const cups_dest_t* dest) {
  auto option = [dest](const char* name) {
    return cupsGetOption(name, dest->num_options, dest->options);
  };
  CupsState state;
  if (const char* value = option("printer-state")) state.printer_state = std::atoi(value);
  if (const char* value = option("printer-state-reasons")) state.printer_reasons = value;
  if (const char* value = option("printer-is-accepting-jobs"))
    state.accepting = std::string(value) != "false";
  return state;
}

}  // namespace

CupsVerdict cups_verdict(const CupsState& state) {
  constexpr int Stopped = 5;
  auto keywords = reason_keywords(state.printer_reasons);
  bool job_waiting = state.job_state == IPP_JSTATE_PENDING || state.job_state == IPP_JSTATE_HELD ||
                     state.job_state == IPP_JSTATE_PROCESSING;
  // A paper-out stop also reads "paused": the paper comes first. A stale paper reason on a
  // queue that printed our job is no fault.
  if (state.job_state == IPP_JSTATE_COMPLETED) return {};
  if (has_reason(keywords, {"media-empty", "media-needed"}) &&
      (job_waiting || state.printer_state == Stopped))
    return {false, error::OutOfPaper};
  if (state.job_state == IPP_JSTATE_CANCELED || state.job_state == IPP_JSTATE_ABORTED)
    return {false, error::DeviceFault};
  if (state.printer_state == Stopped || !state.accepting || state.job_state == IPP_JSTATE_STOPPED)
    return {false, error::DeviceTimeout};
  if (state.job_state == 0) return {};
  if (has_error_reason(state.printer_reasons)) return {false, error::DeviceFault};
  if (!state.window_closed) return {true, 0};
  // Held at the end is a job the scheduler keeps for a later retry (its error policy after a
  // failing backend): it would print by surprise long after this printout was reported done.
  if (state.job_state == IPP_JSTATE_HELD ||
      has_reason(keywords, {"offline", "connecting-to-device", "timed-out", "shutdown"}))
    return {false, error::DeviceTimeout};
  // Still printing, or queued behind someone else's job: it will come out.
  return {};
}

int cups_request_error(ipp_status_t status) {
  switch (status) {
    case IPP_STATUS_ERROR_NOT_ACCEPTING_JOBS:
    case IPP_STATUS_ERROR_NOT_FOUND:
    case IPP_STATUS_ERROR_SERVICE_UNAVAILABLE:
      return error::DeviceTimeout;
    default:
      return error::DeviceFault;
  }
}

CupsPrinterSink::CupsPrinterSink(std::string queue, CupsTiming timing)
    : queue_(std::move(queue)), timing_(std::move(timing)) {}

CupsPrinterSink::~CupsPrinterSink() {
  if (http_ && job_) cupsFinishDocument(http_, destination_.c_str());
  if (http_) httpClose(http_);
}

void CupsPrinterSink::wait(std::chrono::milliseconds duration) {
  if (timing_.sleep)
    timing_.sleep(duration);
  else
    std::this_thread::sleep_for(duration);
}

void CupsPrinterSink::fail(int number) {
  drop();
  throw DeviceError{number};
}

void CupsPrinterSink::drop() noexcept {
  if (http_) httpClose(http_);
  http_ = nullptr;
  // Our job is cancelled on a connection of its own: the one it was sent on may be mid-request.
  if (job_) {
    if (http_t* again = httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(),
                                     1, timing_.connect_ms, nullptr)) {
      cupsCancelJob2(again, destination_.c_str(), job_, 0);
      httpClose(again);
    }
  }
  job_ = 0;
}

void CupsPrinterSink::start_job() {
  // No scheduler at all, and no such destination, look alike to cupsGetNamedDest: the
  // connection tells them apart, and both are a printer that does not answer.
  http_ = httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1,
                       timing_.connect_ms, nullptr);
  if (!http_) fail(error::DeviceTimeout);
  cups_dest_t* dest = cupsGetNamedDest(http_, queue_.empty() ? nullptr : queue_.c_str(), nullptr);
  if (!dest) fail(error::DeviceTimeout);
  destination_ = dest->name;
  CupsState state = destination_state(dest);
  cupsFreeDests(1, dest);
  if (int number = cups_verdict(state).error) fail(number);

  job_ = cupsCreateJob(http_, destination_.c_str(), JobName, 0, nullptr);
  if (!job_) fail(cups_request_error(cupsLastError()));
  if (cupsStartDocument(http_, destination_.c_str(), job_, JobName, CUPS_FORMAT_TEXT, 1) !=
      HTTP_STATUS_CONTINUE)
    fail(error::DeviceFault);
}

void CupsPrinterSink::send(std::string_view bytes) {
  if (!job_) start_job();
  http_status_t status = cupsWriteRequestData(http_, bytes.data(), bytes.size());
  if (status == HTTP_STATUS_ERROR) fail(error::DeviceTimeout);
  if (status != HTTP_STATUS_CONTINUE) fail(error::DeviceFault);
}

bool CupsPrinterSink::observe(CupsState& state) {
  cups_dest_t* dest = cupsGetNamedDest(http_, destination_.c_str(), nullptr);
  if (!dest) return false;
  state = destination_state(dest);
  cupsFreeDests(1, dest);

  ipp_t* request = ippNewRequest(IPP_OP_GET_JOB_ATTRIBUTES);
  char uri[HTTP_MAX_URI];
  httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", 0, "/jobs/%d",
                   job_);
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "job-uri", nullptr, uri);
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr,
               cupsUser());
  ipp_t* response = cupsDoRequest(http_, request, "/");
  if (!response) return false;
  if (ipp_attribute_t* attr = ippFindAttribute(response, "job-state", IPP_TAG_ENUM))
    state.job_state = ippGetInteger(attr, 0);
  ippDelete(response);
  return state.job_state != 0;
}

void CupsPrinterSink::end_job() {
  if (!job_) return;
  if (cupsFinishDocument(http_, destination_.c_str()) != IPP_STATUS_OK)
    fail(cups_request_error(cupsLastError()));
  // Queued is not printed: the job is watched until it is done or the window closes.
  const auto step = std::max(timing_.poll, std::chrono::milliseconds(1));
  for (std::chrono::milliseconds watched{0};; watched += step) {
    CupsState state;
    if (!observe(state)) fail(error::DeviceTimeout);
    state.window_closed = watched >= timing_.window;
    CupsVerdict verdict = cups_verdict(state);
    if (verdict.error) fail(verdict.error);
    if (!verdict.wait) break;
    wait(step);
  }
  httpClose(http_);
  http_ = nullptr;
  job_ = 0;
}

void CupsPrinterSink::abort_job() noexcept {
  drop();
}

}  // namespace platform
