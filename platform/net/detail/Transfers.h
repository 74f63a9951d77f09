#pragma once

// The browser has no curl: its requests go through the browser's own fetch.
#ifdef __EMSCRIPTEN__
#include "platform/net/detail/FetchTransfers.h"
#else

#include <curl/curl.h>

#include <array>
#include <chrono>
#include <deque>
#include <string>
#include <vector>

#include "platform/core/EngineExtension.h"
#include "platform/net/WebRequest.h"

namespace rs::detail {

class Transfers;

/// One request's transfer: its easy handle while it is prepared or running, the body and the
/// outcome. Registered with the engine's Transfers for as long as both live.
struct Transfer {
  enum class State { Prepared, Sent, Done };

  Transfer(Transfers* owner, std::string url) : owner(owner), url(std::move(url)) {}
  ~Transfer();
  Transfer(const Transfer&) = delete;
  Transfer& operator=(const Transfer&) = delete;

  /// Null when no engine ran at Get, or once the engine was destroyed.
  Transfers* owner;
  std::string url;
  CURL* easy = nullptr;
  State state = State::Prepared;
  bool sent = false;
  bool paused = false;
  // curl's file protocol cannot pause: a local file is read whole in the poll that starts it.
  bool pausable = true;
  bool inMulti = false;
  std::string body;
  std::string error;
  std::string reason;  // the reason phrase of the last status line
  long status = 0;
  bool sizeKnown = false;
  uint64_t maxBytes = WebRequest::kDefaultMaxBytes;
  uint64_t received = 0;
  WebRequest::BodySink sink;
  // Why the body callback stopped the transfer (a body over maxBytes, a sink that failed).
  std::string bodyError;
  std::array<char, CURL_ERROR_SIZE> curlError{};
};

/// One engine's requests: the curl multi handle that runs them, driven once a frame at the end
/// of the frame with no waiting.
class Transfers : public EngineExtension {
 public:
  Transfers();
  ~Transfers() override;
  Transfers(const Transfers&) = delete;
  Transfers& operator=(const Transfers&) = delete;

  /// Makes the easy handle of a new transfer; throws std::invalid_argument when it cannot be.
  /// Without libcurl the transfer is done at once, failed.
  void Prepare(Transfer& transfer, const std::string& curlUrl, int timeoutSeconds);
  /// Queues a sent transfer; polls hand at most kStartsPerPoll of them to curl each.
  void Start(Transfer& transfer);
  /// Forgets a transfer that goes away, aborting it when it runs.
  void Release(Transfer& transfer);
  void Adopt(Transfer& transfer) { all_.push_back(&transfer); }

  /// Moves every running transfer on as far as it goes without waiting, within about
  /// kPollBudget: a transfer that receives more once the budget is spent is paused (curl keeps
  /// the bytes) and goes on in the next poll.
  void Poll();
  /// True when the running poll has spent its budget; a paused transfer is listed to resume.
  bool PauseWhenOverBudget(Transfer& transfer);
  void FrameEnd() override { Poll(); }

  int InFlight() const { return inFlight_; }
  WebRequestCounters& Counters() { return counters_; }

 private:
  void HandOverWaiting();
  void Finish(Transfer& transfer, CURLcode result);
  void DropHandle(Transfer& transfer);

  using Clock = std::chrono::steady_clock;
  static constexpr Clock::duration kPollBudget = std::chrono::microseconds(500);
  // Opening a connection costs about a tenth of a millisecond: a burst of requests opens its
  // connections over several frames.
  static constexpr int kStartsPerPoll = 4;

  // Null when libcurl could not be loaded: every request then fails with loadError_.
  CURLM* multi_ = nullptr;
  std::string loadError_;
  Clock::time_point pollDeadline_ = Clock::time_point::max();
  std::vector<Transfer*> paused_;
  std::vector<Transfer*> resuming_;
  // Sent, not yet handed to curl, oldest first.
  std::deque<Transfer*> waiting_;
  int inFlight_ = 0;
  WebRequestCounters counters_;
  // Every transfer of this engine still alive, to detach when the engine goes first.
  std::vector<Transfer*> all_;
};

}  // namespace rs::detail

#endif  // __EMSCRIPTEN__
