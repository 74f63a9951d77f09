// WebRequest of the browser build, which has no libcurl: file: URLs are read from the files the
// program sees, as the desktop's requests read them (whole, in the frame end that starts them, at
// most kStartsPerPoll a frame, with the same errors); any other address fails with an error.
#include "platform/net/WebRequest.h"

#include <algorithm>
#include <deque>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/EngineExtension.h"
#include "platform/core/Log.h"
#include "platform/core/ServiceState.h"
#include "platform/device/Application.h"
#include "platform/net/WebAddress.h"
#include "platform/net/detail/FileUrl.h"

namespace rs {

namespace detail {

class Transfers;

// One request as the engine sees it. It starts Prepared, turns Sent when it joins the waiting
// queue and Done when it is read or fails, and never leaves Done. The engine keeps raw pointers to
// it, so it lives behind a unique_ptr and cannot be copied: moving a WebRequest leaves its address
// unchanged.
struct Transfer {
  enum class State { Prepared, Sent, Done };

  Transfer(Transfers* owner, std::string url) : owner(owner), url(std::move(url)) {}
  ~Transfer();
  Transfer(const Transfer&) = delete;
  Transfer& operator=(const Transfer&) = delete;

  // Null when no engine ran at Get or once the engine was destroyed; the transfer is Done in both
  // cases, so Send never reaches through a null owner.
  Transfers* owner;
  std::string url;
  std::string path;  // the file a file: URL names
  State state = State::Prepared;
  bool sent = false;
  std::string body;
  std::string error;
  long status = 0;
  uint64_t maxBytes = WebRequest::kDefaultMaxBytes;
  WebRequest::BodySink sink;
};

/// One engine's requests, read at the end of the frame.
class Transfers : public EngineExtension {
 public:
  Transfers() = default;
  ~Transfers() override {
    // Transfers belong to their WebRequests and may outlive the engine. Unfinished ones become
    // failed, finished ones keep their result, and clearing owner keeps ~Transfer from calling
    // Release on a destroyed object.
    for (Transfer* transfer : all_) {
      if (transfer->state != Transfer::State::Done) {
        transfer->state = Transfer::State::Done;
        transfer->error = "GET " + transfer->url + ": the engine that ran it was destroyed";
      }
      transfer->owner = nullptr;
    }
  }
  Transfers(const Transfers&) = delete;
  Transfers& operator=(const Transfers&) = delete;

  void Adopt(Transfer& transfer) { all_.push_back(&transfer); }
  void Start(Transfer& transfer) {
    transfer.state = Transfer::State::Sent;
    waiting_.push_back(&transfer);
  }
  // Runs from ~Transfer, so neither list keeps a pointer to a dead transfer; dropping a request
  // that still waits thereby cancels its read. Erasing from waiting_ does nothing when it was not
  // queued.
  void Release(Transfer& transfer) {
    std::erase(waiting_, &transfer);
    std::erase(all_, &transfer);
  }
  void FrameEnd() override {
    // Oldest first: ten requests sent in one frame are read four, four and two over three frame
    // ends.
    for (int started = 0; started < kStartsPerPoll && !waiting_.empty(); ++started) {
      Transfer& transfer = *waiting_.front();
      waiting_.pop_front();
      Read(transfer);
    }
  }
  // Counts only waiting requests, since Read finishes one within a single call.
  int InFlight() const { return static_cast<int>(waiting_.size()); }
  WebRequestCounters& Counters() { return counters_; }

 private:
  // As many as the desktop's requests hand to curl in one frame.
  static constexpr int kStartsPerPoll = 4;

  void Read(Transfer& transfer) {
    // Set first so that every return below leaves the request finished, with or without an error.
    transfer.state = Transfer::State::Done;
    if (transfer.path.empty()) {
      transfer.error = "GET " + transfer.url + ": this build reads only file: URLs";
      return;
    }
    std::ifstream in(transfer.path, std::ios::binary);
    std::error_code error;
    // Opening a directory as a stream can succeed, so it is checked apart; the error_code overload
    // reports a failed check without throwing.
    if (!in || std::filesystem::is_directory(transfer.path, error)) {
      transfer.error = "GET " + transfer.url +
                       ": Couldn't read a file:// file: Couldn't open file " + transfer.path;
      return;
    }
    std::string body((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Tested once the whole file is in memory. A body of exactly maxBytes passes; a larger one
    // leaves transfer.body empty and the counters unchanged.
    if (body.size() > transfer.maxBytes) {
      transfer.error = "GET " + transfer.url + ": the body is larger than the limit of " +
                       std::to_string(transfer.maxBytes) + " bytes";
      return;
    }
    counters_.bytesReceived += body.size();
    // A sink gets the whole body in one call and transfer.body stays empty, so Bytes and Text
    // return nothing. An empty file skips the sink and still succeeds.
    if (transfer.sink) {
      if (!body.empty() &&
          !transfer.sink(std::span(reinterpret_cast<const uint8_t*>(body.data()), body.size())))
        transfer.error = "GET " + transfer.url + ": the body could not be stored";
      return;
    }
    counters_.bytesCopied += body.size();
    transfer.body = std::move(body);
  }

  std::deque<Transfer*> waiting_;
  WebRequestCounters counters_;
  std::vector<Transfer*> all_;
};

Transfer::~Transfer() {
  if (owner) owner->Release(*this);
}

}  // namespace detail

namespace {

struct NetSettings {
  int timeoutSeconds = WebRequest::kDefaultTimeoutSeconds;
};

using NetService = ServiceState<NetSettings>;

// Gives Error and Url a reference that stays valid when the request is empty.
const std::string& NoText() {
  static const std::string empty;
  return empty;
}

detail::Transfers* CurrentTransfers(const char* call) {
  Engine* engine = Engine::CurrentFor(call);
  return engine ? &engine->Extension<detail::Transfers>() : nullptr;
}

std::string AssetsFolder() {
  std::error_code error;
  const auto folder = std::filesystem::absolute(Application::DataPath(), error);
  return error ? Application::DataPath() : folder.string();
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The path of a "file:///..." (or "file://localhost/...") URL with its %XX escapes decoded;
// empty for any other URL.
std::string FilePath(std::string_view url) {
  constexpr std::string_view kPrefix = "file://";
  if (!url.starts_with(kPrefix)) return {};
  std::string_view rest = url.substr(kPrefix.size());
  if (rest.starts_with("localhost/")) rest.remove_prefix(std::string_view("localhost").size());
  if (!rest.starts_with('/')) return {};
  std::string path;
  for (size_t i = 0; i < rest.size(); ++i) {
    // Both digits must be there and valid: "%20" becomes 2 * 16 + 0 = 32, a space, while a cut-off
    // "%4" or a "%zz" is copied as written.
    const int high = rest[i] == '%' && i + 2 < rest.size() ? HexDigit(rest[i + 1]) : -1;
    const int low = high >= 0 ? HexDigit(rest[i + 2]) : -1;
    if (low >= 0) {
      path += static_cast<char>(high * 16 + low);
      i += 2;
    } else {
      path += rest[i];
    }
  }
  return path;
}

}  // namespace

bool IsWebAddress(std::string_view text) {
  for (const std::string_view scheme : {"http://", "https://"}) {
    if (text.size() <= scheme.size()) continue;
    bool same = true;
    for (size_t i = 0; i < scheme.size() && same; ++i)
      same = (text[i] | 0x20) == scheme[i] || text[i] == scheme[i];
    const char first = text[scheme.size()];
    if (same && first != '/' && first != '?' && first != '#' &&
        text.find('\0') == std::string_view::npos)
      return true;
  }
  return false;
}

// Defined here, where Transfer is complete, because the unique_ptr must be able to delete it.
WebRequest::WebRequest() noexcept = default;
WebRequest::~WebRequest() = default;
WebRequest::WebRequest(WebRequest&& other) noexcept = default;
WebRequest& WebRequest::operator=(WebRequest&& other) noexcept = default;
WebRequest::WebRequest(std::unique_ptr<detail::Transfer> transfer)
    : transfer_(std::move(transfer)) {}

// Never returns an empty request: failures before sending come back as a Done request with its
// error, and Send then only marks it sent.
WebRequest WebRequest::Get(std::string url) {
  detail::Transfers* owner = CurrentTransfers("WebRequest::Get");
  auto transfer = std::make_unique<detail::Transfer>(owner, std::move(url));
  if (!owner) {
    transfer->state = detail::Transfer::State::Done;
    transfer->error = "GET " + transfer->url + ": no engine is running to send it";
    return WebRequest(std::move(transfer));
  }
  // Also covers a request whose URL turns out bad below: it has an owner too, so the engine must
  // know it to detach it on teardown.
  owner->Adopt(*transfer);
  try {
    transfer->path = FilePath(detail::ResolveUrl(transfer->url, AssetsFolder()));
  } catch (const std::invalid_argument& e) {
    transfer->state = detail::Transfer::State::Done;
    transfer->error = e.what();
  }
  return WebRequest(std::move(transfer));
}

void WebRequest::Send() {
  if (!transfer_) {
    Log::Error("WebRequest::Send: the request is empty; make one with WebRequest::Get");
    return;
  }
  if (transfer_->sent) {
    Log::Error("WebRequest::Send: GET " + transfer_->url +
               " was sent already; make a new request to send it again");
    return;
  }
  transfer_->sent = true;
  if (transfer_->state == detail::Transfer::State::Prepared) transfer_->owner->Start(*transfer_);
}

void WebRequest::SetMaxBytes(uint64_t bytes) {
  if (!transfer_ || transfer_->sent) {
    Log::Error("WebRequest::SetMaxBytes: the request is empty or sent already; set it before Send");
    return;
  }
  // A limit of 0 is raised to 1, the smallest that can be set.
  transfer_->maxBytes = std::max<uint64_t>(bytes, 1);
}

uint64_t WebRequest::MaxBytes() const { return transfer_ ? transfer_->maxBytes : kDefaultMaxBytes; }

void WebRequest::SetBodySink(BodySink sink) {
  if (!transfer_ || transfer_->sent) {
    Log::Error("WebRequest::SetBodySink: the request is empty or sent already; set it before Send");
    return;
  }
  transfer_->sink = std::move(sink);
}

bool WebRequest::IsSent() const { return transfer_ && transfer_->sent; }

bool WebRequest::IsDone() const {
  return transfer_ && transfer_->state == detail::Transfer::State::Done;
}

const std::string& WebRequest::Error() const { return transfer_ ? transfer_->error : NoText(); }

long WebRequest::ResponseCode() const { return transfer_ ? transfer_->status : 0; }

// The view points into the request's own body: empty until Read has stored it, and gone with the
// request.
std::span<const uint8_t> WebRequest::Bytes() const {
  if (!transfer_) return {};
  return {reinterpret_cast<const uint8_t*>(transfer_->body.data()), transfer_->body.size()};
}

std::string_view WebRequest::Text() const {
  return transfer_ ? std::string_view(transfer_->body) : std::string_view();
}

const std::string& WebRequest::Url() const { return transfer_ ? transfer_->url : NoText(); }

void WebRequest::SetTimeout(int seconds) {
  if (NetSettings* settings = NetService::For("WebRequest::SetTimeout"))
    settings->timeoutSeconds = std::clamp(seconds, kMinTimeoutSeconds, kMaxTimeoutSeconds);
}

int WebRequest::Timeout() {
  static const NetSettings neutral;
  return NetService::Read("WebRequest::Timeout", neutral).timeoutSeconds;
}

WebRequestCounters WebRequest::Counters() {
  detail::Transfers* transfers = CurrentTransfers("WebRequest::Counters");
  return transfers ? transfers->Counters() : WebRequestCounters{};
}

int WebRequest::InFlight() {
  detail::Transfers* transfers = CurrentTransfers("WebRequest::InFlight");
  return transfers ? transfers->InFlight() : 0;
}

}  // namespace rs
