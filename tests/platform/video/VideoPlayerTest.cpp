#include "platform/video/VideoPlayer.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/ui/RawImage.h"
#include "tests/support/ErrorLog.h"
#include "tests/support/TempDir.h"

namespace rs::test {
namespace {

namespace fs = std::filesystem;

// 64x64, 20 frames at 10 fps: red, green / blue, grey quarters; the grey's luma is 16 + 10 * n.
const std::string kClip = std::string(RS_SOURCE_DIR) + "/tests/platform/video/quadrants.mp4";
constexpr int kClipFrames = 20;
constexpr float kStep = 0.125f;  // exact in binary, so playback times add up exactly

class VideoPlayerTest : public ::testing::Test {
 protected:
  /// Which frame of the clip the texture shows, read from the grey quarter.
  int ShownFrame() const {
    const float grey = player.GetTexture()->GetPixel(48, 16).g * 255.0f;
    return static_cast<int>(std::lround(grey / (10.0f * 255.0f / 219.0f)));
  }
  void Steps(int count) {
    for (int i = 0; i < count; ++i) engine.Step(kStep);
  }

  Engine engine;
  GameObject& screen = engine.CreateObject("Promo");
  RawImage& image = screen.AddComponent<RawImage>();
  VideoPlayer& player = screen.AddComponent<VideoPlayer>();
};

void ExpectColour(Color actual, Color expected, const char* where) {
  constexpr float kTolerance = 6.0f / 255.0f;  // YUV 4:2:0 and back
  EXPECT_NEAR(actual.r, expected.r, kTolerance) << where;
  EXPECT_NEAR(actual.g, expected.g, kTolerance) << where;
  EXPECT_NEAR(actual.b, expected.b, kTolerance) << where;
  EXPECT_FLOAT_EQ(actual.a, 1.0f) << where;
}

TEST_F(VideoPlayerTest, PreparesAtTheFirstFrameAndShowsTheVideosColoursInTheRawImage) {
  player.SetUrl(kClip);
  player.Play();
  EXPECT_FALSE(player.IsPrepared());  // the first picture arrives with a frame
  Steps(1);
  ASSERT_TRUE(player.IsPrepared());
  EXPECT_TRUE(player.IsPlaying());
  EXPECT_EQ(player.Width(), 64);
  EXPECT_EQ(player.Height(), 64);
  EXPECT_EQ(image.GetTexture(), player.GetTexture());
  const Texture& texture = *player.GetTexture();
  ASSERT_EQ(texture.Width(), 64);
  // GetPixel counts rows from the bottom: the video's top row is y = 63.
  ExpectColour(texture.GetPixel(8, 56), Color(1, 0, 0, 1), "top left");
  ExpectColour(texture.GetPixel(56, 56), Color(0, 1, 0, 1), "top right");
  ExpectColour(texture.GetPixel(8, 8), Color(0, 0, 1, 1), "bottom left");
  ExpectColour(texture.GetPixel(48, 16), Color(0, 0, 0, 1), "bottom right, frame 0");
  EXPECT_EQ(ShownFrame(), 0);
}

TEST_F(VideoPlayerTest, PlaybackSpeedScalesHowFastThePicturesAdvance) {
  struct Case {
    float speed;
    int frameAfterHalfASecond;
  };
  for (const Case c : {Case{1, 5}, Case{2, 10}, Case{0, 0}}) {
    SCOPED_TRACE(c.speed);
    player.Stop();
    player.SetUrl(kClip);
    player.SetPlaybackSpeed(c.speed);
    player.Play();
    Steps(1);  // prepared on frame 0
    ASSERT_TRUE(player.IsPrepared());
    Steps(4);  // half a second
    EXPECT_EQ(ShownFrame(), c.frameAfterHalfASecond);
    EXPECT_DOUBLE_EQ(player.PlaybackTime(), c.frameAfterHalfASecond * 0.1);
  }
}

TEST_F(VideoPlayerTest, AVideoThatDoesNotLoopStopsOnItsLastPictureAndPlayStartsItOver) {
  player.SetLooping(false);
  player.SetUrl(kClip);
  player.Play();
  Steps(1 + 24);  // three seconds: past the end at two
  EXPECT_TRUE(player.IsPrepared());
  EXPECT_FALSE(player.IsPlaying());
  EXPECT_EQ(ShownFrame(), kClipFrames - 1);

  player.Play();
  Steps(1);
  EXPECT_TRUE(player.IsPlaying());
  EXPECT_TRUE(player.IsPrepared());
  EXPECT_EQ(ShownFrame(), 0);
}

TEST_F(VideoPlayerTest, ALoopingVideoStartsOverAtItsEndAndKeepsPlaying) {
  ASSERT_TRUE(player.IsLooping());  // promotion videos repeat by default
  player.SetUrl(kClip);
  player.Play();
  Steps(1 + 20);  // two and a half seconds: half a second into the second pass
  EXPECT_TRUE(player.IsPlaying());
  EXPECT_EQ(ShownFrame(), 5);
  EXPECT_DOUBLE_EQ(player.PlaybackTime(), 0.5);
  EXPECT_EQ(player.FramesShown(), 1u + 20u);
}

TEST_F(VideoPlayerTest, AFileThatIsNotAVideoNeverPreparesAndLogsOneError) {
  TempDir dir;
  std::ofstream(dir / "notes.mp4") << "these are not the pictures you are looking for\n";
  std::ifstream clip(kClip, std::ios::binary);
  std::vector<char> head(300);
  clip.read(head.data(), static_cast<std::streamsize>(head.size()));
  std::ofstream(dir / "cut.mp4", std::ios::binary).write(head.data(), 300);
  std::ofstream(dir / "empty.mp4");
  fs::create_directory(dir / "folder.mp4");
  ASSERT_EQ(::mkfifo((dir / "pipe.mp4").c_str(), 0600), 0);  // opening it would block

  for (const std::string name :
       {"notes.mp4", "cut.mp4", "empty.mp4", "missing.mp4", "folder.mp4", "pipe.mp4"}) {
    SCOPED_TRACE(name);
    ErrorLog errors;
    player.SetUrl((dir / name).string());
    for (int i = 0; i < 10; ++i) {
      player.Play();  // asked again and again, as a waiting panel does
      Steps(1);
    }
    EXPECT_FALSE(player.IsPrepared());
    ASSERT_EQ(errors.lines.size(), 1u);
    EXPECT_NE(errors.lines[0].find(name), std::string::npos) << errors.lines[0];
  }
}

TEST_F(VideoPlayerTest, AnotherSourceUnpreparesAndPreparesTheNewOne) {
  TempDir dir;
  std::ofstream(dir / "bad.mp4") << "text";
  player.SetUrl(kClip);
  player.Play();
  Steps(1);
  ASSERT_TRUE(player.IsPrepared());
  player.SetUrl((dir / "bad.mp4").string());
  EXPECT_FALSE(player.IsPrepared());
  EXPECT_FALSE(player.IsPlaying());
  ErrorLog errors;
  player.Play();
  Steps(2);
  EXPECT_EQ(errors.lines.size(), 1u);
  player.SetUrl(kClip);  // a good source after a failed one plays
  player.Play();
  Steps(1);
  EXPECT_TRUE(player.IsPrepared());
}

TEST_F(VideoPlayerTest, APlayerDestroyedWhileDecodingStopsItsDecoder) {
  // Opening, and decoded ahead with the ring full: both end at once with the object.
  player.SetUrl(kClip);
  player.Play();
  engine.DestroyImmediate(screen);

  GameObject& other = engine.CreateObject("Other");
  auto& second = other.AddComponent<VideoPlayer>();
  second.SetUrl(kClip);
  second.Play();
  engine.Step(kStep);
  ASSERT_TRUE(second.IsPrepared());
  engine.Destroy(other);
  engine.Step(kStep);
  EXPECT_EQ(engine.Find("Other"), nullptr);
}

TEST_F(VideoPlayerTest, SwitchingTheObjectOffStopsDecodingAndPlayPreparesAgain) {
  player.SetUrl(kClip);
  player.Play();
  Steps(5);
  screen.SetActive(false);
  EXPECT_FALSE(player.IsPrepared());
  screen.SetActive(true);
  player.Play();
  Steps(1);
  EXPECT_TRUE(player.IsPrepared());
  EXPECT_EQ(ShownFrame(), 0);
}

}  // namespace
}  // namespace rs::test
