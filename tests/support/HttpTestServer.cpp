#include "tests/support/HttpTestServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>
#include <stdexcept>
#include <thread>

#include <httplib.h>
#include <openssl/evp.h>
#include <openssl/x509.h>

namespace rs::test {

namespace {

constexpr const char* kHost = "127.0.0.1";
// A worker serves one connection at a time: enough of them that a hundred downloads in flight
// together, and stalled requests beside them, each have one.
constexpr size_t kWorkerThreads = 128;
// How often a stalled request looks whether its client went away.
constexpr auto kStallCheck = std::chrono::milliseconds(20);
// Benchmarks fetch many files over one connection.
constexpr size_t kKeepAliveRequests = 100'000;
// How long a worker keeps an idle connection open: what stopping waits for a client that
// still holds one.
constexpr time_t kKeepAliveSeconds = 1;
constexpr long kCertificateSeconds = 24 * 60 * 60;
// Connections waiting to be accepted: the library listens with a handful, which drops a burst
// of a hundred connections made at once.
constexpr int kListenBacklog = 1024;

struct Route {
  std::string body;
  std::string contentType;
  bool served = false;
  HttpTestServer::Failure failure = HttpTestServer::Failure::Status500;
  int failuresLeft = 0;
  int requests = 0;
};

// The server's own end of the connection from `remotePort`, found among the process's files.
int ServerSocketFor(int serverPort, int remotePort) {
  for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
    const int fd = std::stoi(entry.path().filename().string());
    sockaddr_in local{};
    sockaddr_in peer{};
    socklen_t length = sizeof local;
    if (getsockname(fd, reinterpret_cast<sockaddr*>(&local), &length) != 0 ||
        local.sin_family != AF_INET || ntohs(local.sin_port) != serverPort)
      continue;
    length = sizeof peer;
    if (getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &length) == 0 &&
        ntohs(peer.sin_port) == remotePort)
      return fd;
  }
  return -1;
}

// True once the client closed its end (or the socket broke).
bool PeerGone(int fd) {
  if (fd < 0) return false;
  pollfd watch{fd, POLLRDHUP, 0};
  return poll(&watch, 1, 0) > 0 && (watch.revents & (POLLRDHUP | POLLHUP | POLLERR | POLLNVAL));
}

// Closes the connection with a TCP reset under the server's feet: with a zero linger time the
// last close of a socket aborts it, and putting a fresh unconnected socket in its place leaves
// the server a valid descriptor to close later.
void ResetConnection(int serverPort, int remotePort) {
  const int fd = ServerSocketFor(serverPort, remotePort);
  if (fd < 0) throw std::runtime_error("HttpTestServer: the connection to reset is not found");
  const linger abort{1, 0};
  setsockopt(fd, SOL_SOCKET, SO_LINGER, &abort, sizeof abort);
  const int spare = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  dup2(spare, fd);
  close(spare);
}

struct SelfSignedCertificate {
  EVP_PKEY* key = nullptr;
  X509* certificate = nullptr;

  SelfSignedCertificate() {
    key = EVP_EC_gen("P-256");
    certificate = X509_new();
    if (!key || !certificate) throw std::runtime_error("HttpTestServer: cannot make a key");
    X509_set_version(certificate, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(certificate), 1);
    X509_gmtime_adj(X509_getm_notBefore(certificate), 0);
    X509_gmtime_adj(X509_getm_notAfter(certificate), kCertificateSeconds);
    X509_set_pubkey(certificate, key);
    X509_NAME* name = X509_get_subject_name(certificate);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                               reinterpret_cast<const unsigned char*>(kHost), -1, -1, 0);
    X509_set_issuer_name(certificate, name);
    if (X509_sign(certificate, key, EVP_sha256()) == 0)
      throw std::runtime_error("HttpTestServer: cannot sign the certificate");
  }
  ~SelfSignedCertificate() {
    X509_free(certificate);
    EVP_PKEY_free(key);
  }
  SelfSignedCertificate(const SelfSignedCertificate&) = delete;
  SelfSignedCertificate& operator=(const SelfSignedCertificate&) = delete;
};

}  // namespace

struct HttpTestServer::Impl {
  std::unique_ptr<httplib::Server> server;
  std::string scheme;
  int port = -1;
  std::thread thread;
  mutable std::mutex mutex;
  std::condition_variable released;
  bool stopping = false;
  std::map<std::string, Route, std::less<>> routes;

  explicit Impl(std::unique_ptr<httplib::Server> s, std::string scheme)
      : server(std::move(s)), scheme(std::move(scheme)) {
    server->new_task_queue = [] { return new httplib::ThreadPool(kWorkerThreads); };
    server->set_keep_alive_max_count(kKeepAliveRequests);
    server->set_keep_alive_timeout(kKeepAliveSeconds);
    // Headers and body go out in separate writes; without this, Nagle's algorithm holds the
    // body back until the client's delayed acknowledgement (40 ms a request).
    server->set_tcp_nodelay(true);
    server->Get(".*", [this](const httplib::Request& request, httplib::Response& response) {
      Handle(request, response);
    });
    int listening = -1;
    server->set_socket_options([&listening](socket_t fd) {
      const int yes = 1;
      setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
      listening = fd;
    });
    port = server->bind_to_any_port(kHost);
    if (port < 0) throw std::runtime_error("HttpTestServer: cannot listen on " + Origin());
    // Listening again on a listening socket only changes its backlog.
    if (listening >= 0) listen(listening, kListenBacklog);
    thread = std::thread([this] { server->listen_after_bind(); });
    // A stop before the accept loop runs would be lost and leave the thread in accept().
    while (!server->is_running()) std::this_thread::sleep_for(std::chrono::microseconds(100));
  }

  ~Impl() {
    {
      std::lock_guard lock(mutex);
      stopping = true;
    }
    released.notify_all();
    server->stop();
    thread.join();
  }

  std::string Origin() const {
    return scheme + "://" + kHost + ":" + (port < 0 ? "?" : std::to_string(port));
  }

  // Holds a stalled request until the server stops or its client goes away, so that stalls
  // abandoned by their clients do not keep workers from the requests after them.
  void Stall(int remotePort) {
    const int fd = ServerSocketFor(port, remotePort);
    std::unique_lock lock(mutex);
    while (!released.wait_for(lock, kStallCheck, [this] { return stopping; }))
      if (PeerGone(fd)) return;
  }

  // One more piece of a body that never ends; false once the client or the server went.
  bool SendEndlessChunk(httplib::DataSink& sink) {
    static const std::string chunk(kEndlessChunk, 'e');
    {
      std::lock_guard lock(mutex);
      if (stopping) return false;
    }
    return sink.is_writable() && sink.write(chunk.data(), chunk.size());
  }

  void Handle(const httplib::Request& request, httplib::Response& response) {
    std::unique_lock lock(mutex);
    Route& route = routes[request.path];
    ++route.requests;
    if (route.failuresLeft > 0) {
      if (route.failuresLeft != kAlways) --route.failuresLeft;
      const Failure failure = route.failure;
      const std::string body = route.body;
      const std::string type = route.contentType;
      lock.unlock();
      Fail(failure, body, type, request, response);
    } else if (!route.served) {
      response.status = 404;
      response.set_content("no such file", "text/plain");
    } else {
      response.set_content(route.body, route.contentType);
    }
  }

  void Fail(Failure failure, const std::string& body, const std::string& type,
            const httplib::Request& request, httplib::Response& response) {
    switch (failure) {
      case Failure::Status500:
        response.status = 500;
        response.set_content("failed on purpose", "text/plain");
        return;
      case Failure::StallSilent:
        Stall(request.remote_port);
        response.status = 503;
        return;
      case Failure::StallAfterHeaders:
        response.set_content_provider(
            std::max<size_t>(body.size(), 1), type,
            [this, peer = request.remote_port](size_t, size_t, httplib::DataSink&) {
              Stall(peer);
              return false;
            });
        return;
      case Failure::Reset:
        ResetConnection(port, request.remote_port);
        response.status = 500;
        return;
      case Failure::Endless:
        response.set_chunked_content_provider(
            type, [this](size_t, httplib::DataSink& sink) { return SendEndlessChunk(sink); });
        return;
      case Failure::HugeLength:
        response.set_content_provider(
            kHugeLength, type,
            [this](size_t, size_t, httplib::DataSink& sink) { return SendEndlessChunk(sink); });
        return;
      case Failure::Truncate: {
        const size_t announced = body.size() < 2 ? kTruncatedMinimumLength : body.size();
        const std::string half = body.substr(0, body.size() / 2);
        response.set_content_provider(announced, type,
                                      [half](size_t, size_t, httplib::DataSink& sink) {
                                        if (!half.empty()) sink.write(half.data(), half.size());
                                        return false;
                                      });
        return;
      }
    }
  }
};

HttpTestServer::HttpTestServer()
    : impl_(std::make_unique<Impl>(std::make_unique<httplib::Server>(), "http")) {}

HttpTestServer::HttpTestServer(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

std::unique_ptr<HttpTestServer> HttpTestServer::SelfSignedHttps() {
  const SelfSignedCertificate certificate;
  auto server = std::make_unique<httplib::SSLServer>(certificate.certificate, certificate.key);
  if (!server->is_valid()) throw std::runtime_error("HttpTestServer: cannot start TLS");
  return std::unique_ptr<HttpTestServer>(
      new HttpTestServer(std::make_unique<Impl>(std::move(server), "https")));
}

HttpTestServer::~HttpTestServer() = default;

std::string HttpTestServer::Url(std::string_view path) const {
  return impl_->Origin() + std::string(path);
}

int HttpTestServer::Port() const { return impl_->port; }

void HttpTestServer::Serve(const std::string& path, std::string body, std::string contentType) {
  std::lock_guard lock(impl_->mutex);
  Route& route = impl_->routes[path];
  route.body = std::move(body);
  route.contentType = std::move(contentType);
  route.served = true;
}

void HttpTestServer::ServeFile(const std::string& path, const std::filesystem::path& file,
                               std::string contentType) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  if (!in) throw std::runtime_error("HttpTestServer: cannot read " + file.string());
  Serve(path, std::move(bytes).str(), std::move(contentType));
}

void HttpTestServer::Fail(const std::string& path, Failure failure, int times) {
  std::lock_guard lock(impl_->mutex);
  Route& route = impl_->routes[path];
  route.failure = failure;
  route.failuresLeft = times;
}

int HttpTestServer::Requests(const std::string& path) const {
  std::lock_guard lock(impl_->mutex);
  const auto found = impl_->routes.find(path);
  return found == impl_->routes.end() ? 0 : found->second.requests;
}

}  // namespace rs::test
