/*
 * Runs web requests against a local HTTP server and checks what callers see: body, status, error
 * text, counters and the number in flight. Send only starts a request; it moves on while the
 * engine it was sent under is stepped, so most tests send, call StepUntilDone and then read the
 * results. URLs that are refused up front are the exception and are done without a step. Further
 * tests call the URL helpers directly, without server or engine, to pin down which addresses are
 * accepted and how file URLs map to paths.
 */
#include "platform/net/WebRequest.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/detail/SharedLibrary.h"
#include "platform/device/Application.h"
#include "platform/net/WebAddress.h"
#include "platform/net/detail/FileUrl.h"
#include "tests/support/ErrorLog.h"
#include "tests/support/HttpTestServer.h"
#include "tests/support/TempDir.h"

namespace rs {
namespace {

using test::HttpTestServer;
using Failure = HttpTestServer::Failure;
using Clock = std::chrono::steady_clock;

constexpr float kFrame = 1.0f / 60.0f;
// Far beyond any time-out the tests set: a request still running then has hung.
constexpr auto kHangLimit = std::chrono::seconds(20);

bool Contains(std::string_view text, std::string_view part) {
  return text.find(part) != std::string_view::npos;
}

// Steps `engine` a frame at a time until every request is done; false when they hang.
bool StepUntilDone(Engine& engine, const std::vector<WebRequest*>& requests) {
  // The limit is measured in real time on a steady clock, not in engine frames, so a change of the
  // system time cannot shorten or stretch it.
  const auto deadline = Clock::now() + kHangLimit;
  // Takes the state afresh on each call and stops at the first unfinished request. An empty list
  // counts as done, so the engine is then not stepped at all.
  auto allDone = [&] {
    for (const WebRequest* request : requests)
      if (!request->IsDone()) return false;
    return true;
  };
  while (!allDone()) {
    // Checked after allDone, so requests that finish in the last step before the deadline still
    // count as a success.
    if (Clock::now() > deadline) return false;
    engine.Step(kFrame);
    // Gives the server time to answer between frames; without the pause the loop would spin
    // through frames with nothing new to read.
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

// Wraps the single request in a list. The caller keeps ownership, and the pointer is used only
// during this call.
bool StepUntilDone(Engine& engine, WebRequest& request) {
  return StepUntilDone(engine, std::vector<WebRequest*>{&request});
}

// Returns the request after it was sent, so a WebRequest has to stay valid when it is moved in
// flight. Tests that must set a limit or a sink first cannot use this helper, because those
// settings are refused after Send.
WebRequest Send(std::string url) {
  WebRequest request = WebRequest::Get(std::move(url));
  request.Send();
  return request;
}

// Gives each test a fresh server and engine. Members are destroyed in reverse order, so the engine
// goes before the server, and a test's local requests go before both.
class WebRequestTest : public ::testing::Test {
 protected:
  // The time-out belongs to the current engine, so it has to be set again for each test's new
  // engine. A small value keeps the tests with stalling servers short.
  void SetUp() override { WebRequest::SetTimeout(1); }

  HttpTestServer server;
  Engine engine;
};

TEST_F(WebRequestTest, GetsTheBodyAsTextAndAsBytes) {
  // The length is passed explicitly because the data holds a zero byte; built from the bare
  // literal, the string would end after four bytes.
  const std::string bytes("\x89PNG\0\xff\x01", 7);
  server.Serve("/hello.txt", "hello, world", "text/plain");
  server.Serve("/image.png", bytes, "image/png");
  WebRequest text = Send(server.Url("/hello.txt"));
  WebRequest image = Send(server.Url("/image.png"));
  EXPECT_TRUE(text.IsSent());
  // No frame has been stepped yet, so the request cannot have finished, however fast the server
  // answers.
  EXPECT_FALSE(text.IsDone());

  ASSERT_TRUE(StepUntilDone(engine, {&text, &image}));
  EXPECT_EQ(text.Error(), "");
  EXPECT_EQ(text.Text(), "hello, world");
  EXPECT_EQ(text.ResponseCode(), 200);
  EXPECT_EQ(text.Url(), server.Url("/hello.txt"));
  EXPECT_EQ(image.Error(), "");
  ASSERT_EQ(image.Bytes().size(), bytes.size());
  // The cast matters where char is signed: the first byte would compare as -119 against 137 and
  // look different although the bits agree.
  EXPECT_TRUE(std::equal(bytes.begin(), bytes.end(), image.Bytes().begin(),
                         [](char a, uint8_t b) { return static_cast<uint8_t>(a) == b; }));
  // Counts body bytes only: 12 for the text and 7 for the image make 19, with the response headers
  // left out.
  EXPECT_EQ(WebRequest::Counters().bytesReceived, 12u + bytes.size());
  EXPECT_EQ(WebRequest::InFlight(), 0);
}

TEST_F(WebRequestTest, ABodyLargerThanAFrameCanTakeArrivesWhole) {
  // Frames pause a transfer once their share of network time is spent; it goes on in the next.
  std::string large(24 << 20, '\0');
  // Neighbouring bytes differ, and the pattern drifts against blocks of 256: byte 0 is 0, but byte
  // 256 is 33536 >> 7 = 262, stored as 6. Pieces put together in the wrong order therefore show up
  // as well as missing ones.
  for (size_t i = 0; i < large.size(); ++i) large[i] = static_cast<char>((i * 131) >> 7);
  server.Serve("/large.bin", large);
  std::vector<WebRequest> requests;
  for (int i = 0; i < 3; ++i) requests.push_back(Send(server.Url("/large.bin")));
  // The addresses are taken only now that the vector is full; a later push_back could move the
  // requests and leave the pointers dangling.
  ASSERT_TRUE(StepUntilDone(engine, {&requests[0], &requests[1], &requests[2]}));
  for (const WebRequest& request : requests) {
    EXPECT_EQ(request.Error(), "");
    // Compared inside EXPECT_TRUE so that a failure does not print two bodies of 24 MiB.
    EXPECT_TRUE(request.Text() == large);
  }
  const WebRequestCounters counters = WebRequest::Counters();
  EXPECT_EQ(counters.bytesReceived, 3 * large.size());
  // A buffer that grew while data came in would copy earlier bytes again and push bytesCopied
  // above bytesReceived. Equality means each byte was copied once.
  EXPECT_EQ(counters.bytesCopied, counters.bytesReceived) << "reserved from Content-Length";
}

// A body beyond the request's limit is an error, whether its Content-Length says so at once or
// it just never ends; a body of exactly the limit arrives.
TEST_F(WebRequestTest, ABodyBeyondTheLimitIsAnErrorNotMemory) {
  // 1 << 20 is 1048576, the number the error text below must name. The body of "/over" is a single
  // byte longer, which tests the boundary from both sides together with "/exact".
  constexpr uint64_t kLimit = 1 << 20;
  const std::string exact(kLimit, 'x');
  server.Serve("/exact", exact);
  server.Serve("/over", exact + "y");
  server.Fail("/endless", Failure::Endless);
  server.Fail("/huge", Failure::HugeLength);
  struct Case {
    const char* path;
    bool fails;
  };
  const Case cases[] = {{"/exact", false}, {"/over", true}, {"/endless", true}, {"/huge", true}};
  std::vector<WebRequest> requests;
  for (const Case& c : cases) {
    requests.push_back(WebRequest::Get(server.Url(c.path)));
    // The limit has to be in place before Send, which is why these requests are built by hand
    // instead of through the helper.
    requests.back().SetMaxBytes(kLimit);
    requests.back().Send();
  }
  ASSERT_TRUE(StepUntilDone(engine, {&requests[0], &requests[1], &requests[2], &requests[3]}));
  for (size_t i = 0; i < requests.size(); ++i) {
    const std::string& error = requests[i].Error();
    if (!cases[i].fails) {
      EXPECT_EQ(error, "") << cases[i].path;
      EXPECT_EQ(requests[i].Text().size(), kLimit);
      continue;
    }
    EXPECT_TRUE(Contains(error, "larger than the limit of 1048576 bytes")) << error;
    // A request that failed may keep the part that arrived, but never more than the limit, even
    // when the server does not stop sending.
    EXPECT_LE(requests[i].Text().size(), kLimit) << cases[i].path;
  }
  EXPECT_EQ(WebRequest::InFlight(), 0);
}

// A body sink gets every byte in order and the request keeps none; a sink that cannot take a
// piece ends the request with an error.
TEST_F(WebRequestTest, ABodySinkTakesTheBodyInsteadOfTheRequest) {
  std::string large(3 << 20, '\0');
  for (size_t i = 0; i < large.size(); ++i) large[i] = static_cast<char>((i * 131) >> 7);
  server.Serve("/large.bin", large);
  std::string streamed;
  WebRequest request = WebRequest::Get(server.Url("/large.bin"));
  // The sink writes through a reference, so `streamed` is declared before the request and outlives
  // it. Returning true asks for the next piece.
  request.SetBodySink([&](std::span<const uint8_t> piece) {
    streamed.append(piece.begin(), piece.end());
    return true;
  });
  request.Send();
  WebRequest refused = WebRequest::Get(server.Url("/large.bin"));
  refused.SetBodySink([](std::span<const uint8_t>) { return false; });
  refused.Send();
  ASSERT_TRUE(StepUntilDone(engine, {&request, &refused}));
  EXPECT_EQ(request.Error(), "");
  EXPECT_TRUE(streamed == large);
  // The bytes went to the sink instead of the request's own buffer, so a caller cannot read them a
  // second time from here.
  EXPECT_TRUE(request.Bytes().empty());
  EXPECT_TRUE(Contains(refused.Error(), "the body could not be stored")) << refused.Error();
}

TEST_F(WebRequestTest, AStatusOf400OrMoreIsAnErrorNamingIt) {
  server.Fail("/broken", Failure::Status500);
  WebRequest missing = Send(server.Url("/missing"));
  WebRequest broken = Send(server.Url("/broken"));
  ASSERT_TRUE(StepUntilDone(engine, {&missing, &broken}));

  // The whole message is pinned: method, full URL, status code and reason phrase. The broken path
  // below is matched by its code alone.
  EXPECT_EQ(missing.Error(), "GET " + server.Url("/missing") + ": HTTP 404 Not Found");
  EXPECT_EQ(missing.ResponseCode(), 404);
  // An error status does not discard the body; what the server sent along with the 404 stays
  // readable.
  EXPECT_EQ(missing.Text(), "no such file");
  EXPECT_TRUE(Contains(broken.Error(), "HTTP 500")) << broken.Error();
}

TEST_F(WebRequestTest, EveryFailureModeEndsAsAnErrorWithinTheTimeOut) {
  // Each entry pairs a way for the server to misbehave with a fragment of the expected error, so
  // the test does not depend on the rest of the wording.
  const struct {
    Failure failure;
    const char* error;
  } cases[] = {{Failure::StallAfterHeaders, "Timeout was reached"},
               {Failure::StallSilent, "Timeout was reached"},
               {Failure::Reset, "reset"},
               {Failure::Truncate, "partial file"}};
  std::vector<WebRequest> requests;
  for (const auto& c : cases) {
    // Gives each failure a path of its own, so the requests can run side by side and the two
    // stalling ones wait for the time-out together instead of one after the other.
    const std::string path = "/mode" + std::to_string(static_cast<int>(c.failure));
    server.Serve(path, "0123456789");
    server.Fail(path, c.failure);
    requests.push_back(Send(server.Url(path)));
  }
  std::vector<WebRequest*> all;
  // Collected in a second loop, once `requests` has stopped growing and its elements no longer
  // move.
  for (WebRequest& request : requests) all.push_back(&request);
  ASSERT_TRUE(StepUntilDone(engine, all));
  for (size_t i = 0; i < requests.size(); ++i)
    EXPECT_TRUE(Contains(requests[i].Error(), cases[i].error))
        << "failure " << static_cast<int>(cases[i].failure) << ": " << requests[i].Error();
}

TEST_F(WebRequestTest, APathServesAfterItsFailuresAndEveryRequestIsCounted) {
  server.Serve("/flaky", "at last");
  // The count of 2 limits the failure to the first two requests for this path; the third gets the
  // body served above.
  server.Fail("/flaky", Failure::Reset, 2);
  std::vector<std::string> outcomes;
  for (int attempt = 0; attempt < 3; ++attempt) {
    WebRequest request = Send(server.Url("/flaky"));
    ASSERT_TRUE(StepUntilDone(engine, request));
    // The outcome is copied into a string because the request is destroyed at the end of each
    // pass.
    outcomes.push_back(request.Error().empty() ? std::string(request.Text()) : "error");
  }
  EXPECT_EQ(outcomes, (std::vector<std::string>{"error", "error", "at last"}));
  EXPECT_EQ(server.Requests("/flaky"), 3);
  EXPECT_EQ(server.Requests("/never"), 0);
}

TEST_F(WebRequestTest, FramesGoOnWhileARequestStalls) {
  // Raised above the fixture's value so that a slow machine does not reach the time-out during the
  // five frames and finish the request early.
  WebRequest::SetTimeout(5);
  server.Fail("/stall", Failure::StallSilent);
  WebRequest request = Send(server.Url("/stall"));
  // A frame that waited for the answer would have run into the time-out by now.
  for (int frame = 0; frame < 5; ++frame) engine.Step(kFrame);
  EXPECT_FALSE(request.IsDone());
  EXPECT_EQ(WebRequest::InFlight(), 1);
}

TEST_F(WebRequestTest, DestroyingARequestInFlightAbortsIt) {
  server.Fail("/stall", Failure::StallAfterHeaders);
  server.Serve("/next", "next");
  {
    // The requests in this block end in three ways: replaced by assignment, destroyed before any
    // frame ran, and destroyed at the end of the block after a frame. InFlight must drop each
    // time, because an aborted request that stayed registered would keep the count up.
    WebRequest request = Send(server.Url("/stall"));
    engine.Step(kFrame);
    WebRequest replaced = Send(server.Url("/stall"));
    engine.Step(kFrame);
    replaced = WebRequest::Get(server.Url("/next"));  // aborts the one it replaces
    // Only the first request is left. The one created by Get has not been sent, so it does not
    // count.
    EXPECT_EQ(WebRequest::InFlight(), 1);
    { WebRequest notYetStarted = Send(server.Url("/stall")); }
    EXPECT_EQ(WebRequest::InFlight(), 1);
  }
  EXPECT_EQ(WebRequest::InFlight(), 0);
  // Shows that the aborted transfers left the engine able to run a new request to its end.
  WebRequest next = Send(server.Url("/next"));
  ASSERT_TRUE(StepUntilDone(engine, next));
  EXPECT_EQ(next.Text(), "next");
}

TEST_F(WebRequestTest, EachEngineRunsItsOwnRequests) {
  server.Serve("/a", "from a");
  auto other = std::make_unique<Engine>();
  WebRequest mine, theirs;
  {
    // The scope makes this engine the current one, and a request is tied to the engine that is
    // current when it is sent.
    Engine::Scope scope(engine);
    mine = Send(server.Url("/a"));
  }
  {
    Engine::Scope scope(*other);
    WebRequest::SetTimeout(7);
    theirs = Send(server.Url("/a"));
  }
  {
    Engine::Scope scope(engine);
    // Setting 7 under the other engine must not reach this one, which still has the 1 from SetUp.
    EXPECT_EQ(WebRequest::Timeout(), 1);
    ASSERT_TRUE(StepUntilDone(engine, mine));
  }
  EXPECT_EQ(mine.Text(), "from a");
  EXPECT_FALSE(theirs.IsDone()) << "only its own engine moves a request on";

  // Destroying an engine finishes its open requests with an error. The request object belongs to
  // the test and stays readable, so a caller waiting for IsDone is not left hanging.
  other.reset();
  EXPECT_TRUE(theirs.IsDone());
  EXPECT_TRUE(Contains(theirs.Error(), "engine that ran it was destroyed")) << theirs.Error();
}

// A self-signed certificate is vouched for by no authority, so the connection must end during
// verification, before any of the body is read. The empty text proves that last part.
TEST_F(WebRequestTest, HttpsRefusesACertificateItCannotVerify) {
  const auto https = HttpTestServer::SelfSignedHttps();
  https.get()->Serve("/secret", "should not be read");
  WebRequest request = Send(https->Url("/secret"));
  ASSERT_TRUE(StepUntilDone(engine, request));
  EXPECT_TRUE(Contains(request.Error(), "certificate")) << request.Error();
  EXPECT_EQ(request.Text(), "");
}

TEST_F(WebRequestTest, FileUrlsReadAbsolutePathsAndPathsBelowTheAssetsFolder) {
  const test::TempDir assets;
  // The data path is shared by the whole process, so the old value is kept and put back once the
  // file requests are done.
  const std::string oldDataPath = Application::DataPath();
  Application::SetDataPath(assets.Path().string());
  std::filesystem::create_directories(assets / "houseads");
  // The temporary stream is closed at the end of the statement, which puts the contents in the
  // file before a request reads it.
  std::ofstream(assets / "houseads" / "ad list.txt") << "embedded";
  // Larger than a frame's share of network time, which a download would spread over frames.
  std::string video(24 << 20, '\0');
  for (size_t i = 0; i < video.size(); ++i) video[i] = static_cast<char>((i * 131) >> 7);
  std::ofstream(assets / "houseads" / "video.mp4", std::ios::binary) << video;
  // Names the same file as the next request, but in escaped form: an absolute file URL is decoded,
  // so %20 becomes the space, while the relative form takes a literal space.
  WebRequest absolute = Send("file://" + (assets / "houseads" / "ad%20list.txt").string());
  WebRequest relative = Send("file:houseads/ad list.txt");
  WebRequest missing = Send("file:houseads/none.txt");
  WebRequest climbing = Send("file:houseads/../../etc/passwd");
  WebRequest large = Send("file:houseads/video.mp4");
  // Holds without a single step. The path climbs above the assets folder, so the request is
  // refused at once and is not in the list waited for below.
  EXPECT_TRUE(climbing.IsDone()) << "refused before it is sent";
  ASSERT_TRUE(StepUntilDone(engine, {&absolute, &relative, &missing, &large}));
  Application::SetDataPath(oldDataPath);

  EXPECT_EQ(absolute.Error(), "");
  EXPECT_EQ(absolute.Text(), "embedded");
  EXPECT_EQ(relative.Error(), "");
  EXPECT_EQ(relative.Text(), "embedded");
  EXPECT_EQ(large.Error(), "");
  EXPECT_EQ(large.Bytes().size(), video.size());
  EXPECT_TRUE(large.Text() == video);
  EXPECT_TRUE(Contains(missing.Error(), "file:houseads/none.txt: Couldn't read a file"))
      << missing.Error();
  EXPECT_TRUE(Contains(climbing.Error(), "may not leave the assets folder")) << climbing.Error();
}

TEST(ResolveUrlTest, RelativeFileUrlsLandBelowTheAssetsFolder) {
  // Web addresses and absolute file URLs pass through unchanged. Relative ones get the assets
  // folder in front and are escaped, because a raw # or ? would start a fragment or query and cut
  // the path short. Dots matter only as a whole segment: "x..y" and "..z" are ordinary names.
  const struct {
    const char* url;
    const char* resolved;
  } cases[] = {{"http://host/a b", "http://host/a b"},
               {"file:///abs/x.txt", "file:///abs/x.txt"},
               {"file:/abs/x.txt", "file:/abs/x.txt"},
               {"file:houseads/", "file:///assets/houseads/"},
               {"file:a b/#1?.txt", "file:///assets/a%20b/%231%3F.txt"},
               {"file:./x..y/..z", "file:///assets/./x..y/..z"}};
  for (const auto& c : cases) EXPECT_EQ(detail::ResolveUrl(c.url, "/assets"), c.resolved);

  for (const char* refused : {"", "file:", "file:..", "file:a/../../b", "file:a\\b", "httpclip.mp4",
                              "videos/a.mp4", "127.0.0.1:8080/a", "/etc/passwd", ":x"})
    EXPECT_THROW(detail::ResolveUrl(refused, "/assets"), std::invalid_argument) << refused;
  EXPECT_THROW(detail::ResolveUrl(std::string("http://a\0b", 10), "/assets"),
               std::invalid_argument);
}

TEST(ResolveUrlTest, FilePathOfDecodesWhatResolveUrlEscapes) {
  // The space in the folder name is escaped and decoded too, so the round trip returns the folder
  // and the relative path exactly.
  EXPECT_EQ(detail::FilePathOf(detail::ResolveUrl("file:a b/#1?.txt", "/as sets")),
            "/as sets/a b/#1?.txt");
  // %41 is "A" and %2f is "/", so an escaped slash ends up as a real separator in the path.
  EXPECT_EQ(detail::FilePathOf("file:/abs/%41%2fb"), "/abs/A/b");
  // Only absolute file URLs without a host have a path here. Cut-off escapes, digits that are not
  // hexadecimal and an encoded zero byte throw instead of being passed on literally.
  for (const char* refused : {"file:houseads/a", "file://host/a", "http://host/a", "file:///a%2",
                              "file:///a%zz", "file:///a%00b"})
    EXPECT_THROW(detail::FilePathOf(refused), std::invalid_argument) << refused;
}

TEST(WebAddressTest, OnlyHttpAndHttpsAddressesWithAHostAreWebAddresses) {
  for (const char* web : {"http://host/a.mp4", "https://cdn.example/v/a.mp4?x=http", "HTTPS://h/a",
                          "http://127.0.0.1:8080/a", "http://[::1]/a"})
    EXPECT_TRUE(IsWebAddress(web)) << web;
  for (const char* other :
       {"", "file:///etc/passwd?http", "FILE:///etc/passwd?http", "file:houseads/a.mp4?http",
        "httpclip.mp4", "a/http/b.mp4", "cdn.example/http.mp4", "ftp://host/http", "http://",
        "javascript:alert('http')", "//host/http.mp4"})
    EXPECT_FALSE(IsWebAddress(other)) << other;
  EXPECT_FALSE(IsWebAddress(std::string("http://a\0b", 10)));
}

TEST_F(WebRequestTest, ANameWithoutASchemeIsDoneAtOnceAndNeverSent) {
  WebRequest request = Send("httpclip.mp4");
  EXPECT_TRUE(request.IsDone()) << "refused before it is sent";
  EXPECT_TRUE(Contains(request.Error(), "httpclip.mp4: the URL names no scheme"))
      << request.Error();
  EXPECT_EQ(WebRequest::InFlight(), 0);
}

TEST_F(WebRequestTest, MisuseIsRefusedWithAClearError) {
  std::vector<std::string> errors;
  // The sink keeps a reference to `errors`, so it is removed below, before the vector goes out of
  // scope.
  const int sink =
      Log::AddSink([&](LogLevel, std::string_view text) { errors.emplace_back(text); });
  WebRequest empty;
  empty.Send();
  WebRequest twice = Send(server.Url("/x"));
  twice.Send();
  twice.SetMaxBytes(1);
  empty.SetBodySink([](std::span<const uint8_t>) { return true; });
  WebRequest ftp = Send("ftp://127.0.0.1/file");
  // `empty` is left out of the list because it never becomes done; waiting for it would run into
  // the hang limit.
  ASSERT_TRUE(StepUntilDone(engine, {&twice, &ftp}));
  Log::RemoveSink(sink);

  // Four refused calls give four lines, in call order. The failed ftp request and the unknown path
  // "/x" report through Error() and add nothing to the log.
  ASSERT_EQ(errors.size(), 4u);
  EXPECT_TRUE(Contains(errors[0], "the request is empty")) << errors[0];
  EXPECT_TRUE(Contains(errors[1], "was sent already")) << errors[1];
  EXPECT_TRUE(Contains(errors[2], "set it before Send")) << errors[2];
  EXPECT_TRUE(Contains(errors[3], "set it before Send")) << errors[3];
  // A refused setter changes nothing, so the default limit stays. Likewise the second Send did not
  // reach the server, as the request count below shows.
  EXPECT_EQ(twice.MaxBytes(), WebRequest::kDefaultMaxBytes);
  EXPECT_FALSE(empty.IsDone());
  EXPECT_EQ(server.Requests("/x"), 1);
  EXPECT_TRUE(Contains(ftp.Error(), "ftp")) << ftp.Error();
}

// Uses no fixture, so no engine exists that could ever step the request. It has to finish inside
// Send, or a caller polling IsDone would wait forever.
TEST(WebRequestWithoutEngineTest, IsDoneAtOnceWithAnError) {
  WebRequest request = WebRequest::Get("http://127.0.0.1/");
  request.Send();
  EXPECT_TRUE(request.IsDone());
  EXPECT_TRUE(Contains(request.Error(), "no engine is running")) << request.Error();
}

// libcurl is opened with the first request: a machine without it fails every request with the
// reason, said once in the log, and nothing crashes.
TEST_F(WebRequestTest, WithoutLibcurlEveryRequestFailsWithTheReasonLoggedOnce) {
  // Makes the loader open a name that does not exist. This works only before the library is first
  // opened in the process, hence the skip.
  if (!detail::SharedLibrary::ReplaceForTesting("libcurl.so.4", "libcurl-none.so.4"))
    GTEST_SKIP() << "libcurl was opened by an earlier test of this process (ctest runs each alone)";
  server.Serve("/hello.txt", "hello, world", "text/plain");
  test::ErrorLog errors;
  WebRequest first = Send(server.Url("/hello.txt"));
  WebRequest second = Send(server.Url("/hello.txt"));
  ASSERT_TRUE(StepUntilDone(engine, {&first, &second}));
  for (const WebRequest* request : {&first, &second}) {
    EXPECT_TRUE(request->Error().starts_with("GET " + server.Url("/hello.txt") +
                                             ": cannot load libcurl.so.4: libcurl-none.so.4"))
        << request->Error();
    EXPECT_EQ(request->Text(), "");
  }
  // Without the library even a well-formed address is not recognized as a web address.
  EXPECT_FALSE(IsWebAddress("https://example.com/"));
  // Two requests failed but the log holds one line, so a program that sends many requests does not
  // flood it.
  ASSERT_EQ(errors.lines.size(), 1u);
  EXPECT_TRUE(Contains(errors.lines[0], "cannot load libcurl.so.4")) << errors.lines[0];
  EXPECT_TRUE(Contains(errors.lines[0], "web requests fail")) << errors.lines[0];
}

}  // namespace
}  // namespace rs
