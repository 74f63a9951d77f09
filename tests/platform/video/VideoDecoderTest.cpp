#include "platform/video/detail/VideoDecoder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "tests/support/TempDir.h"

namespace rs::test {
namespace {

using detail::DecodedFrame;
using detail::VideoDecoder;

// 64x64, 20 frames at 10 fps (see VideoPlayerTest).
const std::string kClip = std::string(RS_SOURCE_DIR) + "/tests/platform/video/quadrants.mp4";
// The promotion video: 320x180, 90 frames at 30 fps, B-frames, its index before its pictures.
const std::string kPromo = std::string(RS_SOURCE_DIR) + "/assets/houseads/videos/skyhopper.mp4";

/// Everything a player can learn from a decoder over one pass of a file that does not loop.
struct Pass {
  std::vector<double> times;
  std::vector<double> fileTimes;
  std::vector<size_t> pixelBytes;
  std::vector<size_t> pixelHashes;
  VideoDecoder::State state = VideoDecoder::State::Opening;
  std::string error;
  int width = 0;
  int height = 0;
  bool finished = false;
};

size_t Hash(const std::vector<uint8_t>& bytes) {
  return std::hash<std::string_view>()({reinterpret_cast<const char*>(bytes.data()), bytes.size()});
}

/// Takes every frame the decoder delivers until it ends or fails.
Pass TakeAll(VideoDecoder& decoder) {
  Pass pass;
  while (DecodedFrame* frame = decoder.Peek(0, true)) {
    pass.times.push_back(frame->time);
    pass.fileTimes.push_back(frame->fileTime);
    pass.pixelBytes.push_back(frame->pixels.size());
    pass.pixelHashes.push_back(Hash(frame->pixels));
    pass.width = decoder.Width();
    pass.height = decoder.Height();
    decoder.Pop();
  }
  pass.state = decoder.GetState();
  pass.error = decoder.Error();
  pass.finished = decoder.Finished();
  return pass;
}

Pass Decode(const std::string& path, bool pictures) {
  VideoDecoder decoder(path, false, pictures);
  return TakeAll(decoder);
}

void ExpectSame(const Pass& a, const Pass& b, bool samePixels = true) {
  EXPECT_EQ(a.times, b.times);
  EXPECT_EQ(a.fileTimes, b.fileTimes);
  if (samePixels) {
    EXPECT_EQ(a.pixelBytes, b.pixelBytes);
    EXPECT_EQ(a.pixelHashes, b.pixelHashes);
  }
  EXPECT_EQ(a.state, b.state);
  EXPECT_EQ(a.error, b.error);
  EXPECT_EQ(a.width, b.width);
  EXPECT_EQ(a.height, b.height);
  EXPECT_EQ(a.finished, b.finished);
}

std::vector<char> ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

void WriteAll(const std::string& path, const std::vector<char>& bytes) {
  std::ofstream(path, std::ios::binary)
      .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

/// The two videos, and copies of them with damaged pictures (some lose frames) or cut short (some
/// end early, some have no picture left), written into `dir`.
std::vector<std::string> VideosAndDamagedCopies(const TempDir& dir) {
  std::vector<std::string> files = {kClip, kPromo};
  auto variant = [&](const std::string& name, const std::vector<char>& bytes) {
    files.push_back((dir / name).string());
    WriteAll(files.back(), bytes);
  };
  const std::vector<char> clip = ReadAll(kClip);    // pictures in bytes 48 to 3076
  const std::vector<char> video = ReadAll(kPromo);  // pictures from byte 1523 on
  for (size_t at = 60; at < 3076; at += 300) {
    std::vector<char> bytes = clip;
    for (size_t i = at; i < at + 4; ++i) bytes[i] = static_cast<char>(bytes[i] ^ 0x5a);
    variant("damaged-clip-" + std::to_string(at) + ".mp4", bytes);
  }
  for (size_t at = 1530; at < video.size(); at += 400) {
    std::vector<char> bytes = video;
    for (size_t i = at; i < at + 4; ++i) bytes[i] = static_cast<char>(bytes[i] ^ 0x5a);
    variant("damaged-video-" + std::to_string(at) + ".mp4", bytes);
  }
  for (size_t size : {1600u, 3000u, 4500u, 6000u})
    variant("cut-" + std::to_string(size) + ".mp4", {video.begin(), video.begin() + size});
  return files;
}

TEST(VideoDecoderTest, WithoutPicturesTheFramesTimesAndErrorsAreThoseOfADecoderWithPictures) {
  TempDir dir;
  for (const std::string& file : VideosAndDamagedCopies(dir)) {
    SCOPED_TRACE(file);
    const Pass drawn = Decode(file, true);
    const Pass timesOnly = Decode(file, false);
    ExpectSame(drawn, timesOnly, false);
    for (size_t bytes : timesOnly.pixelBytes) EXPECT_EQ(bytes, 0u);
  }
  const Pass clipPass = Decode(kClip, false);
  EXPECT_EQ(clipPass.times.size(), 20u);
  EXPECT_TRUE(clipPass.finished);
}

TEST(VideoDecoderTest, ADecoderStartedOverDeliversThePassOfANewOne) {
  // Started over while opening, mid-file with frames waiting, after the end, and in a looping
  // decoder's second pass; held or not; with pictures, and without them (where a start over
  // mid-file delivers the frames it kept).
  struct Case {
    int framesTaken;
    bool looping;
    bool held;
  };
  TempDir dir;
  for (const std::string& file : VideosAndDamagedCopies(dir)) {
    for (const bool pictures : {true, false}) {
      const Pass fresh = Decode(file, pictures);
      if (fresh.times.empty()) continue;  // a decoder that fails is never parked
      const int frames = static_cast<int>(fresh.times.size());
      for (const Case c : {Case{0, false, false}, Case{0, false, true}, Case{7, false, false},
                           Case{7, false, true}, Case{frames, false, true},
                           Case{frames + 5, true, false}, Case{frames + 5, true, true}}) {
        SCOPED_TRACE(file + " after " + std::to_string(c.framesTaken) + " frames" +
                     (c.looping ? ", looping" : "") + (c.held ? ", held" : "") +
                     (pictures ? "" : ", without pictures"));
        VideoDecoder decoder(file, c.looping, pictures);
        for (int i = 0; i < c.framesTaken; ++i) {
          ASSERT_NE(decoder.Peek(0, true), nullptr);
          decoder.Pop();
        }
        decoder.Restart(c.held);
        if (c.held) {
          // Decoded ahead while held, as far as its ring goes.
          ASSERT_NE(decoder.Peek(VideoDecoder::kRingSize - 1, true), nullptr);
          decoder.Release(false);
        } else {
          decoder.SetLooping(false);
        }
        ExpectSame(TakeAll(decoder), fresh);
      }
    }
  }
}

TEST(VideoDecoderTest, AHeldDecoderWaitsAtTheEndOfAShortFileUntilReleased) {
  // Looping or ending is up to the player that takes a parked decoder over.
  for (const bool looping : {false, true}) {
    SCOPED_TRACE(looping);
    VideoDecoder decoder(kClip, !looping, false);
    decoder.Restart(true);
    const Pass fresh = Decode(kClip, false);
    for (int i = 0; i < static_cast<int>(fresh.times.size()); ++i) {
      ASSERT_NE(decoder.Peek(0, true), nullptr);
      decoder.Pop();
    }
    EXPECT_FALSE(decoder.Finished());
    decoder.Release(looping);
    DecodedFrame* next = decoder.Peek(0, true);
    EXPECT_EQ(next != nullptr, looping);
    if (next) {
      EXPECT_DOUBLE_EQ(next->time, fresh.times.back() + 0.1);  // the second pass
    }
    EXPECT_EQ(decoder.Finished(), !looping);
  }
}

TEST(VideoDecoderTest, APeekAtTheLastLookAheadFrameAfterOnePopIsAnsweredAtOnce) {
  // As a player peeks ahead: the ring full, one frame taken, then a wait for the frame that
  // fills it again, while the decoding thread waits for room.
  for (const bool pictures : {false, true}) {
    SCOPED_TRACE(pictures);
    VideoDecoder decoder(kPromo, false, pictures);
    const int last = VideoDecoder::kRingSize - 1;
    int taken = 0;
    while (decoder.Peek(last, true)) {
      std::this_thread::sleep_for(std::chrono::milliseconds(2));  // the thread meets a full ring
      decoder.Pop();
      ++taken;
    }
    EXPECT_EQ(taken + last, static_cast<int>(Decode(kPromo, pictures).times.size()));
  }
}

}  // namespace
}  // namespace rs::test
