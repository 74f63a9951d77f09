#pragma once

#include <cstdint>
#include <filesystem>
#include <limits>
#include <memory>
#include <string>
#include <string_view>

namespace rs::test {

/// A real HTTP (or HTTPS) server on 127.0.0.1, on a free port, served by threads of the test
/// process, for tests and benchmarks of code that downloads. It serves the bodies registered
/// per path (a GET of any other path is a 404), counts the requests of every path, and can make
/// a path fail in the ways real networks fail. Link `rs_test_http_server` to use it
/// (tests/CMakeLists.txt: `rs_test_links(folder/NameTest rs_test_http_server)`).
///
///   HttpTestServer server;
///   server.Serve("/catalogue.txt", "24.01.02\tname\n", "text/plain");
///   server.Fail("/catalogue.txt", HttpTestServer::Failure::Reset, 2);  // the first 2 reset
///   auto request = WebRequest::Get(server.Url("/catalogue.txt"));
///   ...
///   EXPECT_EQ(server.Requests("/catalogue.txt"), 3);
///
/// Destroying the server releases every stalled request and stops it. Make it before the
/// engines that download from it, so that they (and their idle connections) go first;
/// otherwise stopping waits a second for each connection a client still holds.
class HttpTestServer {
 public:
  /// How the first requests of a path fail (Fail).
  enum class Failure {
    /// Status 500 with a short text body.
    Status500,
    /// The status line and headers (with the body's Content-Length), then nothing.
    StallAfterHeaders,
    /// Nothing at all: the connection stays open and silent.
    StallSilent,
    /// The connection is reset (TCP RST) before any answer.
    Reset,
    /// Headers with the whole body's Content-Length, then half the body and the connection
    /// closed. A body shorter than 2 bytes is announced as kTruncatedMinimumLength bytes.
    Truncate,
    /// A chunked body that never ends: kEndlessChunk bytes at a time, as fast as the client
    /// takes them, until it goes away.
    Endless,
    /// A Content-Length of kHugeLength bytes, then bytes as for Endless.
    HugeLength,
  };
  static constexpr int kAlways = std::numeric_limits<int>::max();
  static constexpr size_t kTruncatedMinimumLength = 16;
  static constexpr size_t kEndlessChunk = 64 * 1024;
  static constexpr uint64_t kHugeLength = 1ull << 40;

  /// Starts a plain HTTP server.
  HttpTestServer();
  /// Starts an HTTPS server with a freshly made self-signed certificate for 127.0.0.1, which a
  /// client that verifies certificates refuses.
  static std::unique_ptr<HttpTestServer> SelfSignedHttps();
  ~HttpTestServer();
  HttpTestServer(const HttpTestServer&) = delete;
  HttpTestServer& operator=(const HttpTestServer&) = delete;

  /// "http://127.0.0.1:PORT" + path (https for SelfSignedHttps); path starts with "/".
  std::string Url(std::string_view path) const;
  int Port() const;

  /// Serves `body` at `path` with the content type; replaces what was there.
  void Serve(const std::string& path, std::string body,
             std::string contentType = "application/octet-stream");
  /// Serves the bytes of `file` as read now; throws std::runtime_error when it cannot be read.
  void ServeFile(const std::string& path, const std::filesystem::path& file,
                 std::string contentType = "application/octet-stream");
  /// The next `times` requests of `path` fail with `failure`; the ones after get what Serve
  /// registered (a 404 when nothing was).
  void Fail(const std::string& path, Failure failure, int times = kAlways);
  /// Requests received for `path` so far, failed ones included.
  int Requests(const std::string& path) const;

 private:
  struct Impl;
  explicit HttpTestServer(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace rs::test
