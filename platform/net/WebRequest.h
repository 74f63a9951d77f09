#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>

namespace rs {

namespace detail {
struct Transfer;
}

/// Body bytes one engine's requests received and the bytes written into their buffers to keep
/// them (growing a buffer counts the bytes it moves), since the engine was made.
struct WebRequestCounters {
  uint64_t bytesReceived = 0;
  uint64_t bytesCopied = 0;
};

/// One HTTP GET (http, https or file URL), run by the engine it was made in: the engine drives
/// every sent request once a frame, at the end of the frame, without waiting, so no request
/// blocks a frame. Move-only; destroying it aborts a request still in flight. A request made
/// when no engine runs, or kept after its engine was destroyed, is done with an error.
///
/// URLs: "http://", "https://" (certificates and host names verified), "file:///absolute/path"
/// and "file:folder/name" (no slash after the colon), read below Application::DataPath(), the
/// packaged assets folder; such a relative path may not climb out of it with "..".
/// Redirects between http and https are followed (at most kMaxRedirects).
///
/// A body is bounded: a request whose Content-Length, or whose body as it arrives, goes beyond
/// MaxBytes() (kDefaultMaxBytes unless SetMaxBytes said otherwise) fails with an error saying
/// so, so a server that never ends a body cannot fill the memory. A request given a body sink
/// hands the body to it piece by piece instead of keeping it (a download streamed to a file).
///
/// A request fails when it cannot connect within Timeout() seconds, or when it receives less
/// than a byte a second for Timeout() seconds (a server that answers nothing, or stops sending
/// in the middle of a body). A reset connection or a body shorter than its Content-Length is
/// an error too, never a success.
class WebRequest {
 public:
  static constexpr int kDefaultTimeoutSeconds = 30;
  static constexpr int kMinTimeoutSeconds = 1;
  static constexpr int kMaxTimeoutSeconds = 3600;
  static constexpr long kMaxRedirects = 10;
  /// The largest body a request takes unless SetMaxBytes says otherwise.
  static constexpr uint64_t kDefaultMaxBytes = 64ull * 1024 * 1024;

  /// Receives a body piece by piece, in order; false when it cannot take a piece, which ends
  /// the request with an error.
  using BodySink = std::function<bool(std::span<const uint8_t>)>;

  /// An empty request: not valid, never done, sends nothing.
  WebRequest() noexcept;
  ~WebRequest();
  WebRequest(WebRequest&& other) noexcept;
  WebRequest& operator=(WebRequest&& other) noexcept;
  WebRequest(const WebRequest&) = delete;
  WebRequest& operator=(const WebRequest&) = delete;

  /// Prepares a GET of `url` in the current engine; nothing goes out before Send. A URL that
  /// cannot be requested (empty, without a scheme, a scheme other than http, https and file, a
  /// relative file URL climbing out of the assets folder) gives a request that is done at once
  /// with the reason; a name without a scheme is never looked up as a host.
  static WebRequest Get(std::string url);
  /// Starts loading the library requests run on in the background, for a program that will
  /// soon send one: the first Get then finds it loaded instead of loading it.
  static void LoadLibraryAhead();

  /// Hands the request to its engine, which starts it at the end of this frame. A second Send,
  /// or a Send of an empty request, logs an error and does nothing.
  void Send();

  /// The largest body this request takes, from the Content-Length or as it arrives; set before
  /// Send (later calls log an error and change nothing). At least 1.
  void SetMaxBytes(uint64_t bytes);
  uint64_t MaxBytes() const;
  /// Hands the body to `sink` as it arrives instead of keeping it: Bytes() and Text() then stay
  /// empty, whatever the status. Set before Send, as SetMaxBytes.
  void SetBodySink(BodySink sink);

  /// False for an empty (default-made or moved-from) request.
  bool IsValid() const { return transfer_ != nullptr; }
  /// True once Send was called.
  bool IsSent() const;
  /// True once the request ended, with or without an error.
  bool IsDone() const;
  /// Empty while the request runs and after a success; else one line saying what failed,
  /// "HTTP 404 Not Found" and the like for a status of 400 or more, which counts as a failure.
  const std::string& Error() const;
  /// The last HTTP status received (after redirects); 0 for file URLs and before an answer.
  long ResponseCode() const;
  /// The body received so far (all of it once done), as bytes or as text. Kept when the
  /// status is an error status, so that the server's explanation can be read.
  std::span<const uint8_t> Bytes() const;
  std::string_view Text() const;
  /// The URL as given to Get.
  const std::string& Url() const;

  /// Seconds without progress after which the current engine's requests sent from now on fail
  /// (see above); clamped to [kMinTimeoutSeconds, kMaxTimeoutSeconds].
  static void SetTimeout(int seconds);
  static int Timeout();
  /// The current engine's counters (zero without an engine).
  static WebRequestCounters Counters();
  /// The current engine's requests sent and not yet done.
  static int InFlight();

 private:
  explicit WebRequest(std::unique_ptr<detail::Transfer> transfer);
  std::unique_ptr<detail::Transfer> transfer_;
};

}  // namespace rs
