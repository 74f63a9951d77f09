/*
 * Runs the requests on the polling thread through one curl multi handle, with an easy handle for
 * each transfer. Prepare makes and configures the easy handle, Start queues it, and Poll resumes
 * paused transfers, adds queued ones, lets curl work and finishes what curl reports as done. Body
 * and header bytes arrive in OnBody and OnHeader, called by curl from inside Poll. A time budget
 * for each poll makes OnBody pause network transfers, which the next Poll resumes. DropHandle is
 * the one place that undoes a transfer's ties to curl and to the lists.
 */
#include "platform/net/detail/Transfers.h"

// The browser build runs its requests through FetchTransfers.cpp.
#ifndef __EMSCRIPTEN__

#include <algorithm>
#include <limits>
#include <stdexcept>
#include <utility>

#include "platform/core/Log.h"
#include "platform/net/detail/CurlLibrary.h"

namespace rs::detail {

namespace {

// A Content-Length larger than this is not trusted for reserving the body at once.
constexpr curl_off_t kMaxReserve = 64 * 1024 * 1024;

// At least one byte a second over the time-out, or the request has stalled.
constexpr long kLowSpeedBytesPerSecond = 1;

/// The functions of the loaded library; only called once Transfers found it loaded.
const Curl& Api() {
  // LoadedCurl gives null after a failed load, so callers must first have a multi handle or an
  // easy handle, neither of which exists without the library.
  std::string unused;
  return *LoadedCurl(unused);
}

std::string OverLimit(const Transfer& transfer) {
  return "the body is larger than the limit of " + std::to_string(transfer.maxBytes) + " bytes";
}

// What a write callback returns to end the transfer: curl then fails it with CURLE_WRITE_ERROR,
// and Finish reports bodyError instead.
size_t StopWith(Transfer& transfer, std::string why) {
  transfer.bodyError = std::move(why);
  return 0;
}

size_t OnBody(char* data, size_t size, size_t count, void* user) {
  auto& transfer = *static_cast<Transfer*>(user);
  // Comes before any counting: curl keeps a paused piece and delivers the same bytes again on
  // resuming, so counting them here would count them twice.
  if (transfer.pausable && transfer.owner && transfer.owner->PauseWhenOverBudget(transfer))
    return CURL_WRITEFUNC_PAUSE;
  const size_t bytes = size * count;
  if (!transfer.sizeKnown) {
    transfer.sizeKnown = true;
    curl_off_t length = -1;
    if (Api().easyGetinfo(transfer.easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length) == CURLE_OK &&
        length > 0) {
      if (static_cast<uint64_t>(length) > transfer.maxBytes)
        return StopWith(transfer, "the Content-Length of " + std::to_string(length) +
                                      " bytes is larger than the limit of " +
                                      std::to_string(transfer.maxBytes) + " bytes");
      // A length of 200 MiB reserves 64 MiB and the string grows from there as bytes really
      // arrive.
      if (!transfer.sink) transfer.body.reserve(static_cast<size_t>(std::min(length, kMaxReserve)));
    }
  }
  // Written as a subtraction so that no sum can overflow; received never passes maxBytes, so the
  // difference cannot wrap. With a limit of 1000 and 900 received, 100 more bytes pass and 101
  // stop the transfer.
  if (bytes > transfer.maxBytes - transfer.received) return StopWith(transfer, OverLimit(transfer));
  transfer.received += bytes;
  WebRequestCounters* counters = transfer.owner ? &transfer.owner->Counters() : nullptr;
  if (counters) counters->bytesReceived += bytes;
  if (transfer.sink) {
    if (!transfer.sink(std::span(reinterpret_cast<const uint8_t*>(data), bytes)))
      return StopWith(transfer, "the body could not be stored");
    return bytes;
  }
  // Growing the string moves what it already holds, which counts as copied too: 500 bytes added to
  // a full body of 1000 count as 1500. The capacity must be read before the append changes it.
  if (counters) {
    counters->bytesCopied += bytes;
    if (transfer.body.size() + bytes > transfer.body.capacity())
      counters->bytesCopied += transfer.body.size();
  }
  transfer.body.append(data, bytes);
  return bytes;
}

// Keeps the reason phrase of each status line ("HTTP/1.1 404 Not Found"), for the error text.
size_t OnHeader(char* data, size_t size, size_t count, void* user) {
  auto& transfer = *static_cast<Transfer*>(user);
  const size_t bytes = size * count;
  const std::string_view line(data, bytes);
  if (line.starts_with("HTTP/")) {
    // Each response of a redirect chain has its own status line, so clearing leaves the phrase of
    // the last one.
    transfer.reason.clear();
    const size_t code = line.find(' ');
    // In "HTTP/1.1 404 Not Found" the spaces are at 8 and 12, and the phrase starts at 13. A
    // status line without a second space leaves the reason empty.
    const size_t reason = code == std::string_view::npos ? code : line.find(' ', code + 1);
    if (reason != std::string_view::npos) {
      std::string_view text = line.substr(reason + 1);
      while (!text.empty() && (text.back() == '\r' || text.back() == '\n')) text.remove_suffix(1);
      transfer.reason = text;
    }
  }
  // Any other number would make curl fail the transfer.
  return bytes;
}

std::string CurlFailure(const Transfer& transfer, CURLcode result) {
  std::string text = Api().easyStrerror(result);
  // The buffer holds curl's detail on this one request and may be empty, in which case the general
  // text stands alone.
  if (transfer.curlError[0] != '\0') text += std::string(": ") + transfer.curlError.data();
  return text;
}

}  // namespace

Transfer::~Transfer() {
  if (owner) owner->Release(*this);
}

Transfers::Transfers() {
  if (!LoadedCurl(loadError_)) {
    // One line a process; each request then fails with the reason as its error.
    static bool reported = false;
    // The exchange returns the old value, so the first engine to fail logs and later ones stay
    // quiet.
    if (!std::exchange(reported, true)) Log::Error(loadError_ + "; web requests fail");
    return;
  }
  multi_ = Api().multiInit();
  if (!multi_) throw std::runtime_error("curl: cannot make a multi handle");
}

Transfers::~Transfers() {
  for (Transfer* transfer : all_) {
    // Comes before the state changes, because DropHandle looks for a queued transfer by its Sent
    // state. It also takes each easy handle out of the multi handle before that is cleaned up.
    DropHandle(*transfer);
    if (transfer->state != Transfer::State::Done) {
      transfer->state = Transfer::State::Done;
      transfer->error = "GET " + transfer->url + ": the engine that ran it was destroyed";
    }
    transfer->owner = nullptr;
  }
  if (multi_) Api().multiCleanup(multi_);
}

void Transfers::Prepare(Transfer& transfer, const std::string& curlUrl, int timeoutSeconds) {
  // Without the library the transfer ends here with an error instead of an exception. It has no
  // easy handle, so it must not be passed to Start.
  if (!multi_) {
    transfer.state = Transfer::State::Done;
    transfer.error = "GET " + transfer.url + ": " + loadError_;
    return;
  }
  CURL* easy = Api().easyInit();
  if (!easy) throw std::runtime_error("curl: cannot make a request handle");
  transfer.easy = easy;
  transfer.pausable = !curlUrl.starts_with("file:");
  // curl_easy_setopt is variadic and reads numeric options as long, so an int must be widened
  // before it is passed.
  const long timeout = timeoutSeconds;
  // Poll gets from a finished easy handle back to its transfer through this pointer. The callbacks
  // and the error buffer also keep addresses inside the transfer, so it must not move while the
  // handle lives.
  Api().easySetopt(easy, CURLOPT_PRIVATE, &transfer);
  Api().easySetopt(easy, CURLOPT_ERRORBUFFER, transfer.curlError.data());
  Api().easySetopt(easy, CURLOPT_NOSIGNAL, 1L);
  Api().easySetopt(easy, CURLOPT_PROTOCOLS_STR, "http,https,file");
  // Narrower than the line above: a server's redirect cannot lead to a file URL.
  Api().easySetopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  Api().easySetopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
  Api().easySetopt(easy, CURLOPT_MAXREDIRS, WebRequest::kMaxRedirects);
  Api().easySetopt(easy, CURLOPT_CONNECTTIMEOUT, timeout);
  Api().easySetopt(easy, CURLOPT_LOW_SPEED_LIMIT, kLowSpeedBytesPerSecond);
  // With a time-out of 30, a transfer that stays below one byte a second for 30 seconds is ended
  // by curl.
  Api().easySetopt(easy, CURLOPT_LOW_SPEED_TIME, timeout);
  Api().easySetopt(easy, CURLOPT_WRITEFUNCTION, OnBody);
  Api().easySetopt(easy, CURLOPT_WRITEDATA, &transfer);
  Api().easySetopt(easy, CURLOPT_HEADERFUNCTION, OnHeader);
  Api().easySetopt(easy, CURLOPT_HEADERDATA, &transfer);
  const CURLcode set = Api().easySetopt(easy, CURLOPT_URL, curlUrl.c_str());
  // The handle is already stored in transfer.easy, so Release still frees it after this throw.
  if (set != CURLE_OK)
    throw std::invalid_argument("GET " + transfer.url + ": " + Api().easyStrerror(set));
}

void Transfers::Start(Transfer& transfer) {
  // curl refuses a Content-Length over the limit before any body arrives.
  const auto limit = static_cast<curl_off_t>(
      std::min<uint64_t>(transfer.maxBytes, std::numeric_limits<curl_off_t>::max()));
  // Set here rather than in Prepare, so a maxBytes changed in between still counts. To curl a
  // limit of 0 means none, but OnBody then stops at the first byte.
  Api().easySetopt(transfer.easy, CURLOPT_MAXFILESIZE_LARGE, limit);
  transfer.state = Transfer::State::Sent;
  ++inFlight_;
  waiting_.push_back(&transfer);
}

void Transfers::HandOverWaiting() {
  for (int started = 0; started < kStartsPerPoll && !waiting_.empty(); ++started) {
    Transfer& transfer = *waiting_.front();
    waiting_.pop_front();
    const CURLMcode added = Api().multiAddHandle(multi_, transfer.easy);
    if (added == CURLM_OK) {
      transfer.inMulti = true;
    } else {
      transfer.error = "GET " + transfer.url + ": " + Api().multiStrerror(added);
      // The state is still Sent and inMulti false, so DropHandle only cleans up the easy handle;
      // the transfer has already left waiting_.
      DropHandle(transfer);
      transfer.state = Transfer::State::Done;
      --inFlight_;
    }
  }
}

// The state is left as it is until DropHandle has run, which needs it to find a transfer still in
// waiting_.
void Transfers::Release(Transfer& transfer) {
  if (transfer.state == Transfer::State::Sent) --inFlight_;
  DropHandle(transfer);
  std::erase(all_, &transfer);
}

void Transfers::DropHandle(Transfer& transfer) {
  if (!transfer.easy) return;
  // Poll swaps the two lists, so a paused transfer may be in either one. A pointer left behind
  // would be resumed after its handle is gone.
  if (transfer.paused) {
    std::erase(paused_, &transfer);
    std::erase(resuming_, &transfer);
    transfer.paused = false;
  }
  // A handle must leave the multi handle before it is cleaned up. A Sent transfer that was not
  // added yet is in waiting_ instead.
  if (transfer.inMulti) {
    Api().multiRemoveHandle(multi_, transfer.easy);
    transfer.inMulti = false;
  } else if (transfer.state == Transfer::State::Sent) {
    std::erase(waiting_, &transfer);
  }
  Api().easyCleanup(transfer.easy);
  transfer.easy = nullptr;
}

// Asked by OnBody for each piece. Past the deadline the transfer is noted once in paused_, and
// curl is told to hold the piece until the next Poll.
bool Transfers::PauseWhenOverBudget(Transfer& transfer) {
  if (Clock::now() < pollDeadline_) return false;
  if (!transfer.paused) {
    transfer.paused = true;
    paused_.push_back(&transfer);
  }
  return true;
}

void Transfers::Poll() {
  if (inFlight_ == 0) return;
  pollDeadline_ = Clock::now() + kPollBudget;
  // Resuming hands over the bytes curl kept at once, inside curl_easy_pause.
  std::swap(paused_, resuming_);
  for (size_t i = 0; i < resuming_.size(); ++i) {
    Transfer& transfer = *resuming_[i];
    // Cleared before the resume, because OnBody may run inside it and pause again. With the flag
    // still set the transfer would not be put in paused_, and no later poll would resume it.
    transfer.paused = false;
    Api().easyPause(transfer.easy, CURLPAUSE_CONT);
  }
  resuming_.clear();
  HandOverWaiting();
  int running = 0;
  Api().multiPerform(multi_, &running);
  int left = 0;
  while (CURLMsg* message = Api().multiInfoRead(multi_, &left)) {
    if (message->msg != CURLMSG_DONE) continue;
    Transfer* transfer = nullptr;
    Api().easyGetinfo(message->easy_handle, CURLINFO_PRIVATE, &transfer);
    // The result is read before Finish runs: removing the easy handle there ends the life of the
    // message.
    if (transfer) Finish(*transfer, message->data.result);
  }
  // Puts the deadline out of reach, so PauseWhenOverBudget pauses nothing outside a poll.
  pollDeadline_ = Clock::time_point::max();
}

void Transfers::Finish(Transfer& transfer, CURLcode result) {
  Api().easyGetinfo(transfer.easy, CURLINFO_RESPONSE_CODE, &transfer.status);
  // Checked first, since a body stopped by OnBody reaches here as a plain write error that would
  // hide the real reason.
  if (!transfer.bodyError.empty()) {
    transfer.error = "GET " + transfer.url + ": " + transfer.bodyError;
  } else if (result == CURLE_FILESIZE_EXCEEDED) {
    transfer.error = "GET " + transfer.url + ": " + OverLimit(transfer);
  } else if (result != CURLE_OK) {
    transfer.error = "GET " + transfer.url + ": " + CurlFailure(transfer, result);
  } else if (transfer.status >= 400) {
    transfer.error = "GET " + transfer.url + ": HTTP " + std::to_string(transfer.status);
    if (!transfer.reason.empty()) transfer.error += " " + transfer.reason;
  }
  DropHandle(transfer);
  transfer.state = Transfer::State::Done;
  --inFlight_;
}

}  // namespace rs::detail

#endif  // __EMSCRIPTEN__
