#pragma once

// Included through Transfers.h in the browser build only.
#ifdef __EMSCRIPTEN__

#include <emscripten/fetch.h>

#include <chrono>
#include <deque>
#include <string>
#include <vector>

#include "platform/core/EngineExtension.h"
#include "platform/net/WebRequest.h"

namespace rs::detail {

class Transfers;

/// One request's transfer in the browser: the fetch that runs it (the browser's XMLHttpRequest
/// underneath), the body and the outcome. Registered with the engine's Transfers for as long as
/// both live. The browser calls back between frames; the outcome is taken at the engine's frame
/// end, as the desktop's is.
struct Transfer {
  enum class State { Prepared, Sent, Done };

  Transfer(Transfers* owner, std::string url) : owner(owner), url(std::move(url)) {}
  ~Transfer();
  Transfer(const Transfer&) = delete;
  Transfer& operator=(const Transfer&) = delete;

  /// Null when no engine ran at Get, or once the engine was destroyed.
  Transfers* owner;
  std::string url;
  /// What is fetched: the URL itself, or for a file URL the file in the page's file system.
  std::string target;
  bool isFile = false;
  emscripten_fetch_t* fetch = nullptr;
  State state = State::Prepared;
  bool sent = false;
  /// Set by the browser's callbacks: the fetch ended (with success or not) and waits for Poll.
  bool ended = false;
  std::string body;
  std::string error;
  long status = 0;
  uint64_t maxBytes = WebRequest::kDefaultMaxBytes;
  uint64_t lastProgressBytes = 0;
  std::chrono::steady_clock::time_point lastProgress;
  std::chrono::seconds timeout{WebRequest::kDefaultTimeoutSeconds};
  WebRequest::BodySink sink;
};

/// One engine's requests in the browser: started through emscripten's fetch (at most
/// kStartsPerPoll a frame), finished at the end of the frame. A request that receives nothing
/// for its time-out is aborted, as curl's low-speed limit does on the desktop. Cross-origin
/// URLs need the server's CORS headers: without them the browser reports a network error.
/// Where there is no XMLHttpRequest (node), http and https requests fail with that reason and
/// file URLs are still read.
class Transfers : public EngineExtension {
 public:
  Transfers() = default;
  ~Transfers() override;
  Transfers(const Transfers&) = delete;
  Transfers& operator=(const Transfers&) = delete;

  /// Checks the URL and keeps what to fetch; throws std::invalid_argument when it cannot be.
  void Prepare(Transfer& transfer, const std::string& resolvedUrl, int timeoutSeconds);
  /// Queues a sent transfer; polls start at most kStartsPerPoll of them each.
  void Start(Transfer& transfer);
  /// Forgets a transfer that goes away, aborting it when it runs.
  void Release(Transfer& transfer);
  void Adopt(Transfer& transfer) { all_.push_back(&transfer); }

  /// Starts waiting transfers, finishes those the browser has ended and aborts stalled ones.
  void Poll();
  void FrameEnd() override { Poll(); }

  int InFlight() const { return inFlight_; }
  WebRequestCounters& Counters() { return counters_; }

 private:
  void Open(Transfer& transfer);
  void ReadFile(Transfer& transfer);
  void Finish(Transfer& transfer);
  void TakeBody(Transfer& transfer, const char* data, uint64_t bytes);
  void Fail(Transfer& transfer, const std::string& why);

  static constexpr int kStartsPerPoll = 4;

  std::deque<Transfer*> waiting_;
  int inFlight_ = 0;
  WebRequestCounters counters_;
  std::vector<Transfer*> all_;
};

}  // namespace rs::detail

#endif  // __EMSCRIPTEN__
