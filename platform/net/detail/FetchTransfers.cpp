/*
 * Runs GET requests through emscripten's fetch and reads file URLs from the page's file system.
 * Prepare sorts a URL into one of the two, Start queues the transfer, and Poll opens queued
 * transfers and settles those that ended, grew too large or stalled. The browser's callbacks
 * merely leave marks on the Transfer; bodies, errors and the in-flight count are handled from
 * Poll. A transfer counts as in flight from Start until its state becomes Done or it is released,
 * and each path out must lower the count exactly once.
 */
#include "platform/net/detail/Transfers.h"

// The desktop build runs its requests through curl (Transfers.cpp).
#ifdef __EMSCRIPTEN__

#include <emscripten/em_js.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <fstream>
#include <stdexcept>

#include "platform/net/detail/FileUrl.h"

namespace rs::detail {

namespace {

using Clock = std::chrono::steady_clock;

// A body handed to a sink goes in pieces of this size, as it would arrive from the network.
constexpr size_t kSinkPiece = 64 * 1024;

// emscripten's fetch frees its record on close but leaves a running XMLHttpRequest running,
// whose later events would write into the freed record: a running request is aborted first,
// which fires its last events at once, while the record still lives.
// clang-format off
EM_JS(void, rs_fetch_abort, (unsigned id), {
  var request = Fetch.xhrs[id - 1];
  if (request) request.abort();
});
// clang-format on

// node (the headless runner built for it) has no XMLHttpRequest, which emscripten's fetch uses.
// clang-format off
EM_JS(int, rs_fetch_available, (), { return typeof XMLHttpRequest != "undefined" ? 1 : 0; });
// clang-format on

Transfer* Owner(emscripten_fetch_t* fetch) { return static_cast<Transfer*>(fetch->userData); }

// Serves both onsuccess and onerror, as Finish tells them apart by the status. The owner is null
// once CloseFetch has let go of the record, and the event is then ignored.
void OnEnded(emscripten_fetch_t* fetch) {
  if (Transfer* transfer = Owner(fetch)) transfer->ended = true;
}

// Renews the stall clock when the byte total has grown. An event that repeats the old total
// changes nothing, so it cannot put off the time-out.
void OnProgress(emscripten_fetch_t* fetch) {
  Transfer* transfer = Owner(fetch);
  if (!transfer) return;
  const uint64_t loaded = fetch->dataOffset + fetch->numBytes;
  if (loaded > transfer->lastProgressBytes) {
    transfer->lastProgressBytes = loaded;
    transfer->lastProgress = Clock::now();
  }
}

bool IsSchemeOf(std::string_view url, std::string_view scheme) {
  if (url.size() < scheme.size()) return false;
  for (size_t i = 0; i < scheme.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(url[i])) != scheme[i]) return false;
  return true;
}

// The order matters: aborting fires the last events at once, so userData is cleared first to make
// the callbacks ignore them, and the record is freed last. A fetch that has ended needs no abort.
// Clearing the pointer makes a second call do nothing.
void CloseFetch(Transfer& transfer) {
  if (!transfer.fetch) return;
  transfer.fetch->userData = nullptr;
  if (!transfer.ended) rs_fetch_abort(transfer.fetch->id);
  emscripten_fetch_close(transfer.fetch);
  transfer.fetch = nullptr;
}

std::string OverLimit(const Transfer& transfer) {
  return "the body is larger than the limit of " + std::to_string(transfer.maxBytes) + " bytes";
}

}  // namespace

// The owner is null when no engine ran or the engine went first, and there is then no list to
// leave.
Transfer::~Transfer() {
  if (owner) owner->Release(*this);
}

Transfers::~Transfers() {
  for (Transfer* transfer : all_) {
    CloseFetch(*transfer);
    if (transfer->state != Transfer::State::Done) {
      transfer->state = Transfer::State::Done;
      transfer->error = "GET " + transfer->url + ": the engine that ran it was destroyed";
    }
    // Without this the transfer's own destructor would later call Release on a destroyed object.
    transfer->owner = nullptr;
  }
}

void Transfers::Prepare(Transfer& transfer, const std::string& resolvedUrl, int timeoutSeconds) {
  transfer.timeout = std::chrono::seconds(timeoutSeconds);
  if (IsSchemeOf(resolvedUrl, "file:")) {
    transfer.isFile = true;
    transfer.target = FilePathOf(resolvedUrl);
    return;
  }
  if (!IsSchemeOf(resolvedUrl, "http://") && !IsSchemeOf(resolvedUrl, "https://"))
    throw std::invalid_argument("GET " + transfer.url +
                                ": Unsupported protocol (only http, https and file URLs)");
  transfer.target = resolvedUrl;
}

// Opens nothing yet: the request goes out from a later Poll, but counts as in flight from here,
// which keeps Poll from returning early.
void Transfers::Start(Transfer& transfer) {
  transfer.state = Transfer::State::Sent;
  ++inFlight_;
  waiting_.push_back(&transfer);
}

// Only a Sent transfer is still in the count; one that is Done was taken off when it ended.
// Erasing from waiting_ finds nothing if the transfer was already opened.
void Transfers::Release(Transfer& transfer) {
  if (transfer.state == Transfer::State::Sent) {
    --inFlight_;
    std::erase(waiting_, &transfer);
  }
  CloseFetch(transfer);
  std::erase(all_, &transfer);
}

void Transfers::Open(Transfer& transfer) {
  if (transfer.isFile) {
    ReadFile(transfer);
    return;
  }
  if (!rs_fetch_available()) {
    Fail(transfer, "this program has no network (only file URLs are read here)");
    return;
  }
  emscripten_fetch_attr_t attributes;
  emscripten_fetch_attr_init(&attributes);
  std::strcpy(attributes.requestMethod, "GET");
  // The whole body stays in the fetch record's memory until the close, so Finish must take it
  // before CloseFetch.
  attributes.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
  attributes.userData = &transfer;
  attributes.onsuccess = OnEnded;
  attributes.onerror = OnEnded;
  attributes.onprogress = OnProgress;
  // The time-out runs from the opening, so time spent in waiting_ does not count against it.
  transfer.lastProgress = Clock::now();
  transfer.fetch = emscripten_fetch(&attributes, transfer.target.c_str());
  if (!transfer.fetch) Fail(transfer, "the browser refused to start the request");
}

void Transfers::ReadFile(Transfer& transfer) {
  std::ifstream file(transfer.target, std::ios::binary);
  std::string bytes;
  if (file) bytes.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
  // A file that cannot be opened has its fail bit set without the end-of-file bit. An empty file
  // opens well and goes on with zero bytes.
  if (!file && !file.eof()) {
    Fail(transfer, "Couldn't read a file: " + transfer.target);
    return;
  }
  if (bytes.size() > transfer.maxBytes) {
    Fail(transfer, OverLimit(transfer));
    return;
  }
  TakeBody(transfer, bytes.data(), bytes.size());
  // When the sink refuses a piece, Fail has already set Done and lowered the count; lowering it
  // again would make inFlight_ too small.
  if (transfer.state != Transfer::State::Done) {
    transfer.state = Transfer::State::Done;
    --inFlight_;
  }
}

// Without a sink the body is copied in one go. With one, 150000 bytes go out as pieces of 65536,
// 65536 and 18928, and an empty body never calls the sink. A refused piece ends in Fail, which
// frees the fetch record `data` may point into, so callers must check the state before they go on.
void Transfers::TakeBody(Transfer& transfer, const char* data, uint64_t bytes) {
  counters_.bytesReceived += bytes;
  if (!transfer.sink) {
    counters_.bytesCopied += bytes;
    transfer.body.assign(data, bytes);
    return;
  }
  for (uint64_t at = 0; at < bytes; at += kSinkPiece) {
    const size_t piece = static_cast<size_t>(std::min<uint64_t>(kSinkPiece, bytes - at));
    if (!transfer.sink(std::span(reinterpret_cast<const uint8_t*>(data + at), piece))) {
      Fail(transfer, "the body could not be stored");
      return;
    }
  }
}

void Transfers::Fail(Transfer& transfer, const std::string& why) {
  CloseFetch(transfer);
  transfer.error = "GET " + transfer.url + ": " + why;
  // Tested before the state changes, so that a transfer already Done is not taken off the count
  // twice.
  if (transfer.state == Transfer::State::Sent) --inFlight_;
  transfer.state = Transfer::State::Done;
}

void Transfers::Finish(Transfer& transfer) {
  // This reference dies with CloseFetch, which Fail calls too, so nothing may read `fetch` after
  // either.
  emscripten_fetch_t& fetch = *transfer.fetch;
  transfer.status = fetch.status;
  if (fetch.status == 0) {
    Fail(transfer,
         "the browser could not fetch it (a network error, or another origin that does not "
         "allow this page through CORS)");
    return;
  }
  if (fetch.numBytes > transfer.maxBytes || fetch.totalBytes > transfer.maxBytes) {
    Fail(transfer, OverLimit(transfer));
    return;
  }
  TakeBody(transfer, fetch.data, fetch.numBytes);
  if (transfer.state == Transfer::State::Done) return;  // the sink failed
  // An HTTP error still keeps the body that came with it; the error text is added beside it.
  if (transfer.status >= 400) {
    transfer.error = "GET " + transfer.url + ": HTTP " + std::to_string(transfer.status);
    if (fetch.statusText[0] != '\0') transfer.error += std::string(" ") + fetch.statusText;
  }
  CloseFetch(transfer);
  transfer.state = Transfer::State::Done;
  --inFlight_;
}

void Transfers::Poll() {
  if (inFlight_ == 0) return;
  // With ten transfers queued, three polls open 4, 4 and 2 of them. A file URL uses up a start as
  // well and is finished within Open.
  for (int started = 0; started < kStartsPerPoll && !waiting_.empty(); ++started) {
    Transfer& transfer = *waiting_.front();
    waiting_.pop_front();
    Open(transfer);
  }
  const Clock::time_point now = Clock::now();
  // Finishing changes no list: the transfers stay registered until they go.
  for (Transfer* transfer : all_) {
    // Skips transfers that are prepared, done or still waiting for their turn. Finish can call a
    // sink during this walk, so a sink must not adopt or release a transfer: that would change
    // all_ under the loop.
    if (transfer->state != Transfer::State::Sent || !transfer->fetch) continue;
    // Looked at before the time-out, so a response that has fully arrived is kept however late the
    // poll comes.
    if (transfer->ended)
      Finish(*transfer);
    else if (transfer->fetch->totalBytes > transfer->maxBytes)
      Fail(*transfer, "the Content-Length of " + std::to_string(transfer->fetch->totalBytes) +
                          " bytes is larger than the limit of " +
                          std::to_string(transfer->maxBytes) + " bytes");
    else if (now - transfer->lastProgress > transfer->timeout)
      Fail(*transfer, "Timeout was reached: nothing received for " +
                          std::to_string(transfer->timeout.count()) + " seconds");
  }
}

}  // namespace rs::detail

#endif  // __EMSCRIPTEN__
