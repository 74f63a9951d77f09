/*
 * Each request is a handle owning one transfer record, and the transfer set belonging to the
 * current engine does the network work. Get builds the record and has the engine prepare it, the
 * setters adjust it until Send, and Send passes it on to be started. The accessors then read
 * state, status, error and body straight from the record. A handle without a record is the empty
 * request, so the instance methods test for it before touching anything. The timeout lives apart,
 * in a settings service.
 */
#include "platform/net/WebRequest.h"

#include <algorithm>
#include <filesystem>
#include <stdexcept>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/ServiceState.h"
#include "platform/device/Application.h"
#include "platform/net/detail/FileUrl.h"
#include "platform/net/detail/Transfers.h"
#ifndef __EMSCRIPTEN__
#include "platform/net/detail/CurlLibrary.h"
#endif

namespace rs {

namespace {

struct NetSettings {
  int timeoutSeconds = WebRequest::kDefaultTimeoutSeconds;
};

using NetService = ServiceState<NetSettings>;

// Error() and Url() return references, so an empty request needs a string that outlives the call.
const std::string& NoText() {
  static const std::string empty;
  return empty;
}

// Null when no engine is current, which callers must check before use.
detail::Transfers* CurrentTransfers(const char* call) {
  Engine* engine = Engine::CurrentFor(call);
  return engine ? &engine->Extension<detail::Transfers>() : nullptr;
}

// The error_code overload reports failure without throwing; the data path is then used as it
// stands.
std::string AssetsFolder() {
  std::error_code error;
  const auto folder = std::filesystem::absolute(Application::DataPath(), error);
  return error ? Application::DataPath() : folder.string();
}

}  // namespace

// Defaulted here rather than in the header, where Transfer is only declared: unique_ptr needs the
// complete type to delete it. Moving leaves the source's pointer null, making it an empty request.
WebRequest::WebRequest() noexcept = default;
WebRequest::~WebRequest() = default;
WebRequest::WebRequest(WebRequest&& other) noexcept = default;
WebRequest& WebRequest::operator=(WebRequest&& other) noexcept = default;
WebRequest::WebRequest(std::unique_ptr<detail::Transfer> transfer)
    : transfer_(std::move(transfer)) {}

WebRequest WebRequest::Get(std::string url) {
  detail::Transfers* owner = CurrentTransfers("WebRequest::Get");
  auto transfer = std::make_unique<detail::Transfer>(owner, std::move(url));
  if (!owner) {
    transfer->state = detail::Transfer::State::Done;
    transfer->error = "GET " + transfer->url + ": no engine is running to send it";
    return WebRequest(std::move(transfer));
  }
  // From here the URL is read from the record, since the parameter was moved into it.
  owner->Adopt(*transfer);
  try {
    // The timeout handed over is the one in force now, at Get. Only invalid_argument becomes a
    // request error; other exceptions leave Get.
    owner->Prepare(*transfer, detail::ResolveUrl(transfer->url, AssetsFolder()), Timeout());
  } catch (const std::invalid_argument& e) {
    transfer->state = detail::Transfer::State::Done;
    transfer->error = e.what();
  }
  return WebRequest(std::move(transfer));
}

void WebRequest::LoadLibraryAhead() {
  // The browser's fetch needs no library.
#ifndef __EMSCRIPTEN__
  detail::LoadCurlAhead();
#endif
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
  // Set even for a request that is already done, so a second Send is still reported.
  transfer_->sent = true;
  // A request refused when prepared, or whose engine went, is done already.
  if (transfer_->state == detail::Transfer::State::Prepared) transfer_->owner->Start(*transfer_);
}

void WebRequest::SetMaxBytes(uint64_t bytes) {
  if (!transfer_ || transfer_->sent) {
    Log::Error("WebRequest::SetMaxBytes: the request is empty or sent already; set it before Send");
    return;
  }
  // A limit of 0 becomes 1.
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

// Independent of IsSent: a refused request is done before Send.
bool WebRequest::IsDone() const {
  return transfer_ && transfer_->state == detail::Transfer::State::Done;
}

const std::string& WebRequest::Error() const { return transfer_ ? transfer_->error : NoText(); }

long WebRequest::ResponseCode() const { return transfer_ ? transfer_->status : 0; }

// The span points into the record's own body and copies nothing, so it must not outlive the
// request.
std::span<const uint8_t> WebRequest::Bytes() const {
  if (!transfer_) return {};
  return {reinterpret_cast<const uint8_t*>(transfer_->body.data()), transfer_->body.size()};
}

std::string_view WebRequest::Text() const {
  return transfer_ ? std::string_view(transfer_->body) : std::string_view();
}

const std::string& WebRequest::Url() const { return transfer_ ? transfer_->url : NoText(); }

// Out-of-range values are pulled in, not refused: 0 gives 1 and 5000 gives 3600.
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
