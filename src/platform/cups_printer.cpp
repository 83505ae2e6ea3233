#include "platform/cups_printer.h"

#include <sys/socket.h>

#include <algorithm>
#include <cstdlib>
#include <sstream>
#include <thread>
#include <vector>

#include "platform/errors.h"
#include "platform/shared_library.h"
#ifdef REELCHRONICLE_HAVE_CAIRO
#include "platform/pdf_pages.h"
#endif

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

// The reasons that say the printer is out of paper.
bool out_of_paper(const std::vector<std::string>& keywords) {
  return has_reason(keywords, {"media-empty", "media-needed"});
}

// An -error reason other than paper, which has rules of its own.
bool has_other_error_reason(const std::string& reasons) {
  std::istringstream list(reasons);
  for (std::string word; std::getline(list, word, ',');)
    if (word.size() > 6 && word.compare(word.size() - 6, 6, "-error") == 0 &&
        !out_of_paper(reason_keywords(word)))
      return true;
  return false;
}

CupsState destination_state(const cups_dest_t* dest, decltype(&::cupsGetOption) get_option) {
  auto option = [dest, get_option](const char* name) {
    return get_option(name, dest->num_options, dest->options);
  };
  CupsState state;
  if (const char* value = option("printer-state")) state.printer_state = std::atoi(value);
  if (const char* value = option("printer-state-reasons")) state.printer_reasons = value;
  if (const char* value = option("printer-is-accepting-jobs"))
    state.accepting = std::string(value) != "false";
  return state;
}

// A queue without a driver, which passes the bytes to the printer as they are.
bool raw_queue(const cups_dest_t* dest, decltype(&::cupsGetOption) get_option) {
  const char* model = get_option("printer-make-and-model", dest->num_options, dest->options);
  return model && std::string(model) == "Local Raw Printer";
}

}  // namespace

CupsVerdict cups_verdict(const CupsState& state) {
  constexpr int Stopped = 5;
  auto keywords = reason_keywords(state.printer_reasons);
  const bool paper = out_of_paper(keywords);
  const bool processing = state.job_state == IPP_JSTATE_PROCESSING;
  // A stale paper reason on a queue that printed our job is no fault.
  if (state.job_state == IPP_JSTATE_COMPLETED) return {};
  // Paper is judged for our own job only. A paper-out stop also reads "paused": the paper comes
  // first. A reason left from before our job fails it only when it is still there after our
  // backend has had the time to clear it.
  if (paper) {
    if (state.printer_state == Stopped || state.job_state == IPP_JSTATE_HELD ||
        state.job_state == IPP_JSTATE_STOPPED)
      return {false, error::OutOfPaper};
    const bool raised_for_us = !state.paper_before_job || (processing && state.processing_a_while);
    if (raised_for_us && (processing || state.job_state == IPP_JSTATE_PENDING))
      return {false, error::OutOfPaper};
  }
  if (state.job_state == IPP_JSTATE_CANCELED || state.job_state == IPP_JSTATE_ABORTED)
    return {false, error::DeviceFault};
  if (state.printer_state == Stopped || !state.accepting || state.job_state == IPP_JSTATE_STOPPED)
    return {false, error::DeviceTimeout};
  if (state.job_state == 0) return {};
  if (has_other_error_reason(state.printer_reasons)) return {false, error::DeviceFault};
  const bool offline =
      has_reason(keywords, {"offline", "connecting-to-device", "timed-out", "shutdown"});
  // A slow printer is no fault: once its backend has had our job for a moment without
  // complaint, the printout is on its way.
  if (processing && state.processing_a_while && !paper && !offline) return {};
  if (!state.window_closed) return {true, 0};
  // Held at the end is a job the scheduler keeps for a later retry (its error policy after a
  // failing backend): it would print by surprise long after this printout was reported done.
  if (state.job_state == IPP_JSTATE_HELD || offline) return {false, error::DeviceTimeout};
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

// The libcups functions used here, looked up at the first print on a queue: linked in, libcups
// and what it pulls in (TLS, Kerberos, service discovery) would slow every start of the program.
struct CupsPrinterSink::Cups {
  explicit Cups(const std::string& name) : library(name) {}
  SharedLibrary library;
  REELCHRONICLE_LIBRARY_FUNCTION(library, cupsServer);
  REELCHRONICLE_LIBRARY_FUNCTION(library, ippPort);
  REELCHRONICLE_LIBRARY_FUNCTION(library, cupsEncryption);
  REELCHRONICLE_LIBRARY_FUNCTION(library, cupsUser);
  REELCHRONICLE_LIBRARY_FUNCTION(library, cupsLastError);
  REELCHRONICLE_LIBRARY_FUNCTION(library, httpConnect2);
  REELCHRONICLE_LIBRARY_FUNCTION(library, httpClose);
  REELCHRONICLE_LIBRARY_FUNCTION(library, cupsGetNamedDest);
  REELCHRONICLE_LIBRARY_FUNCTION(library, cupsGetOption);
  REELCHRONICLE_LIBRARY_FUNCTION(library, cupsFreeDests);
  REELCHRONICLE_LIBRARY_FUNCTION(library, cupsCreateJob);
  REELCHRONICLE_LIBRARY_FUNCTION(library, cupsStartDocument);
  REELCHRONICLE_LIBRARY_FUNCTION(library, cupsWriteRequestData);
  REELCHRONICLE_LIBRARY_FUNCTION(library, cupsFinishDocument);
  REELCHRONICLE_LIBRARY_FUNCTION(library, cupsCancelJob2);
  REELCHRONICLE_LIBRARY_FUNCTION(library, ippNewRequest);
  REELCHRONICLE_LIBRARY_FUNCTION(library, httpAssembleURIf);
  REELCHRONICLE_LIBRARY_FUNCTION(library, ippAddString);
  REELCHRONICLE_LIBRARY_FUNCTION(library, cupsDoRequest);
  REELCHRONICLE_LIBRARY_FUNCTION(library, ippFindAttribute);
  REELCHRONICLE_LIBRARY_FUNCTION(library, ippGetInteger);
  REELCHRONICLE_LIBRARY_FUNCTION(library, ippDelete);
};

CupsPrinterSink::CupsPrinterSink(std::string queue, CupsTiming timing, std::string library)
    : queue_(std::move(queue)), timing_(std::move(timing)), library_(std::move(library)) {}

CupsPrinterSink::~CupsPrinterSink() {
  if (driver_ && !job_ && !pages_.empty()) {
    try {
      send_pages();
    } catch (const DeviceError&) {
      // The program is ending: there is nobody left to tell.
    }
  }
  if (http_ && document_open_) cups_->cupsFinishDocument(http_, destination_.c_str());
  if (http_) cups_->httpClose(http_);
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
  if (http_) cups_->httpClose(http_);
  http_ = nullptr;
  // Our job is cancelled on a connection of its own: the one it was sent on may be mid-request.
  if (job_) {
    if (http_t* again =
            cups_->httpConnect2(cups_->cupsServer(), cups_->ippPort(), nullptr, AF_UNSPEC,
                                cups_->cupsEncryption(), 1, timing_.connect_ms, nullptr)) {
      cups_->cupsCancelJob2(again, destination_.c_str(), job_, 0);
      cups_->httpClose(again);
    }
  }
  job_ = 0;
  checked_ = driver_ = document_open_ = watching_ = false;
  pages_.clear();
}

void CupsPrinterSink::check_destination() {
  if (!cups_) {
    auto cups = std::make_unique<Cups>(library_);
    // Without libcups the printing service cannot be reached: a printer that does not answer.
    if (!cups->library.loaded()) fail(error::DeviceTimeout);
    cups_ = std::move(cups);
  }
  // No scheduler at all, and no such destination, look alike to cupsGetNamedDest: the
  // connection tells them apart, and both are a printer that does not answer.
  http_ = cups_->httpConnect2(cups_->cupsServer(), cups_->ippPort(), nullptr, AF_UNSPEC,
                              cups_->cupsEncryption(), 1, timing_.connect_ms, nullptr);
  if (!http_) fail(error::DeviceTimeout);
  cups_dest_t* dest =
      cups_->cupsGetNamedDest(http_, queue_.empty() ? nullptr : queue_.c_str(), nullptr);
  if (!dest) fail(error::DeviceTimeout);
  destination_ = dest->name;
  CupsState state = destination_state(dest, cups_->cupsGetOption);
  driver_ = !raw_queue(dest, cups_->cupsGetOption);
  cups_->cupsFreeDests(1, dest);
  if (int number = cups_verdict(state).error) fail(number);
  paper_before_job_ = out_of_paper(reason_keywords(state.printer_reasons));
  checked_ = true;
}

void CupsPrinterSink::create_job(const char* format) {
  job_ = cups_->cupsCreateJob(http_, destination_.c_str(), JobName, 0, nullptr);
  if (!job_) fail(cups_request_error(cups_->cupsLastError()));
  if (cups_->cupsStartDocument(http_, destination_.c_str(), job_, JobName, format, 1) !=
      HTTP_STATUS_CONTINUE)
    fail(error::DeviceFault);
  document_open_ = true;
}

void CupsPrinterSink::write(std::string_view bytes) {
  http_status_t status = cups_->cupsWriteRequestData(http_, bytes.data(), bytes.size());
  if (status == HTTP_STATUS_ERROR) fail(error::DeviceTimeout);
  if (status != HTTP_STATUS_CONTINUE) fail(error::DeviceFault);
}

void CupsPrinterSink::send(std::string_view bytes) {
  if (!checked_) check_destination();
  if (driver_) {
    pages_ += bytes;
    return;
  }
  if (!job_) create_job(CUPS_FORMAT_TEXT);
  write(bytes);
}

void CupsPrinterSink::send_pages() {
#ifdef REELCHRONICLE_HAVE_CAIRO
  if (auto pdf = pdf_pages(pages_)) {
    create_job(CUPS_FORMAT_PDF);
    write(*pdf);
    pages_.clear();
    return;
  }
#endif
  create_job(CUPS_FORMAT_TEXT);
  write(pages_);
  pages_.clear();
}

bool CupsPrinterSink::observe(CupsState& state) {
  cups_dest_t* dest = cups_->cupsGetNamedDest(http_, destination_.c_str(), nullptr);
  if (!dest) return false;
  state = destination_state(dest, cups_->cupsGetOption);
  cups_->cupsFreeDests(1, dest);

  ipp_t* request = cups_->ippNewRequest(IPP_OP_GET_JOB_ATTRIBUTES);
  char uri[HTTP_MAX_URI];
  cups_->httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", 0,
                          "/jobs/%d", job_);
  cups_->ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "job-uri", nullptr, uri);
  cups_->ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr,
                      cups_->cupsUser());
  ipp_t* response = cups_->cupsDoRequest(http_, request, "/");
  if (!response) return false;
  if (ipp_attribute_t* attr = cups_->ippFindAttribute(response, "job-state", IPP_TAG_ENUM))
    state.job_state = cups_->ippGetInteger(attr, 0);
  cups_->ippDelete(response);
  return state.job_state != 0;
}

void CupsPrinterSink::end_job() {
  if (!checked_) return;
  if (driver_) send_pages();
  if (cups_->cupsFinishDocument(http_, destination_.c_str()) != IPP_STATUS_OK)
    fail(cups_request_error(cups_->cupsLastError()));
  document_open_ = false;
  checked_ = driver_ = false;
  // Queued is not printed: the job is watched until it is safe or the window closes.
  watching_ = true;
  watched_ = processing_ = std::chrono::milliseconds{0};
}

bool CupsPrinterSink::watching() {
  if (!watching_) return false;
  CupsState state;
  if (!observe(state)) fail(error::DeviceTimeout);
  state.paper_before_job = paper_before_job_;
  state.processing_a_while = processing_ >= timing_.moment;
  state.window_closed = watched_ >= timing_.window;
  CupsVerdict verdict = cups_verdict(state);
  if (verdict.error) fail(verdict.error);
  if (!verdict.wait) {
    cups_->httpClose(http_);
    http_ = nullptr;
    job_ = 0;
    watching_ = false;
    return false;
  }
  const auto step = std::max(timing_.poll, std::chrono::milliseconds(1));
  wait(step);
  watched_ += step;
  processing_ =
      state.job_state == IPP_JSTATE_PROCESSING ? processing_ + step : std::chrono::milliseconds{0};
  return true;
}

void CupsPrinterSink::abort_job() noexcept {
  drop();
}

}  // namespace platform
