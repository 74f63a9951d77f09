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
#include "platform/video/detail/VideoDecoder.h"
#include "tests/support/ErrorLog.h"
#include "tests/support/TempDir.h"

namespace rs::test {
namespace {

namespace fs = std::filesystem;

// 64x64, 20 frames at 10 fps: red, green / blue, grey quarters; the grey's luma is 16 + 10 * n.
const std::string kClip = std::string(RS_SOURCE_DIR) + "/tests/platform/video/quadrants.mp4";
constexpr int kClipFrames = 20;
constexpr float kStep = 0.125f;  // exact in binary, so playback times add up exactly

/// What a player shows after a frame.
struct Seen {
  int frame;  // of the clip, read from the texture
  double time;
  uint64_t shown;
  bool prepared;
  bool playing;
  int width;
  int height;
  bool operator==(const Seen&) const = default;
};

class VideoPlayerTest : public ::testing::Test {
 protected:
  VideoPlayerTest() { detail::DecoderPark::Clear(); }

  /// Which frame of the clip the texture shows, read from the grey quarter.
  static int ShownFrame(const VideoPlayer& p) {
    const float grey = p.GetTexture()->GetPixel(48, 16).g * 255.0f;
    return static_cast<int>(std::lround(grey / (10.0f * 255.0f / 219.0f)));
  }
  int ShownFrame() const { return ShownFrame(player); }
  void Steps(int count) {
    for (int i = 0; i < count; ++i) engine.Step(kStep);
  }
  /// What `p` shows over `count` frames (without pictures drawn, the texture is left out).
  std::vector<Seen> Watch(const VideoPlayer& p, int count) {
    std::vector<Seen> seen;
    for (int i = 0; i < count; ++i) {
      engine.Step(kStep);
      seen.push_back({VideoPlayer::PicturesDrawn() ? ShownFrame(p) : 0, p.PlaybackTime(),
                      p.FramesShown(), p.IsPrepared(), p.IsPlaying(), p.Width(), p.Height()});
    }
    return seen;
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
  ExpectColour(texture.GetPixel(8, 56), Color{1, 0, 0, 1}, "top left");
  ExpectColour(texture.GetPixel(56, 56), Color{0, 1, 0, 1}, "top right");
  ExpectColour(texture.GetPixel(8, 8), Color{0, 0, 1, 1}, "bottom left");
  ExpectColour(texture.GetPixel(48, 16), Color{0, 0, 0, 1}, "bottom right, frame 0");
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

TEST_F(VideoPlayerTest, AFailedSourceSetAgainIsTriedAgainOnItsNewFile) {
  TempDir dir;
  const std::string path = (dir / "clip.mp4").string();
  std::ofstream(path) << "text";
  ErrorLog errors;
  player.SetUrl(path);
  player.Play();
  Steps(2);
  ASSERT_TRUE(player.HasFailed());
  player.SetUrl(path);  // the same bytes, asked for again: tried once more, failing again
  player.Play();
  Steps(2);
  EXPECT_TRUE(player.HasFailed());
  EXPECT_EQ(errors.lines.size(), 2u);
  std::filesystem::copy_file(kClip, path, std::filesystem::copy_options::overwrite_existing);
  player.Play();
  Steps(1);
  EXPECT_FALSE(player.IsPrepared()) << "a failed source is not tried again by Play alone";
  player.SetUrl(path);
  EXPECT_FALSE(player.HasFailed());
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

TEST_F(VideoPlayerTest, AVideoStartedAgainShowsThePicturesOfAFreshStartAtTheSameFrames) {
  struct Restore {
    ~Restore() { VideoPlayer::SetPicturesDrawn(true); }
  } restore;
  for (const bool drawn : {true, false}) {
    SCOPED_TRACE(drawn ? "pictures drawn" : "no picture drawn");
    VideoPlayer::SetPicturesDrawn(drawn);
    player.Stop();
    detail::DecoderPark::Clear();
    player.SetUrl(kClip);
    player.Play();
    const std::vector<Seen> fresh = Watch(player, 24);  // into the second pass
    ASSERT_TRUE(fresh.back().playing);

    // Stopped mid-play, just after the start, or while the first picture is still decoding; then
    // played again by the same player or by another one.
    for (const int playedFrames : {24, 1, 0}) {
      for (const bool samePlayer : {true, false}) {
        SCOPED_TRACE(std::to_string(playedFrames) +
                     (samePlayer ? " same player" : " other player"));
        Watch(player, playedFrames);
        player.Stop();
        // Waiting for the next start once it opened its file (a new one is made otherwise).
        if (playedFrames > 0) {
          EXPECT_EQ(detail::DecoderPark::Count(), 1u);
        }
        GameObject& object = engine.CreateObject("Other");
        object.AddComponent<RawImage>();
        VideoPlayer& other = object.AddComponent<VideoPlayer>();
        VideoPlayer& next = samePlayer ? player : other;
        next.SetUrl(kClip);
        next.Play();
        EXPECT_EQ(detail::DecoderPark::Count(), 0u);  // taken over
        EXPECT_EQ(Watch(next, 24), fresh);
        next.Stop();
        player.Play();
        engine.DestroyImmediate(object);
      }
    }
    // Started again early in the first pass (without pictures: from the frames it kept).
    player.Stop();
    player.Play();
    const std::vector<Seen> early = Watch(player, 6);
    player.Stop();
    player.Play();
    EXPECT_EQ(Watch(player, 24), fresh);
    EXPECT_EQ(early, std::vector<Seen>(fresh.begin(), fresh.begin() + 6));
  }
}

TEST_F(VideoPlayerTest, AFileChangedAfterItsPlayerStoppedIsPlayedAsItIsNow) {
  const std::string promo = std::string(RS_SOURCE_DIR) + "/assets/houseads/videos/skyhopper.mp4";
  enum Change { kReplaced, kRewrittenInPlace, kRemoved };
  for (const Change change : {kReplaced, kRewrittenInPlace, kRemoved}) {
    SCOPED_TRACE(change);
    TempDir dir;
    const fs::path file = dir / "promo.mp4";
    fs::copy_file(kClip, file);
    player.SetUrl(file.string());
    player.Play();
    Steps(3);
    ASSERT_EQ(player.Width(), 64);
    player.Stop();
    detail::DecoderPark::AwaitFirstPictures();  // it opened the file again before the change
    switch (change) {
      case kReplaced:  // as a download is stored: written beside it, then renamed over it
        fs::copy_file(promo, dir / "promo.part");
        fs::rename(dir / "promo.part", file);
        break;
      case kRewrittenInPlace: {
        const auto modified = fs::last_write_time(file);
        std::ofstream(file, std::ios::binary) << std::string(fs::file_size(kClip), 'x');
        fs::last_write_time(file, modified + std::chrono::seconds(1));  // the size is the same
        break;
      }
      case kRemoved:
        fs::remove(file);
        break;
    }
    ErrorLog errors;
    player.Play();
    Steps(1);
    if (change == kReplaced) {
      EXPECT_TRUE(player.IsPrepared());
      EXPECT_EQ(player.Width(), 320);
      EXPECT_TRUE(errors.lines.empty());
    } else {
      EXPECT_FALSE(player.IsPrepared());
      ASSERT_EQ(errors.lines.size(), 1u);
      EXPECT_NE(errors.lines[0].find(change == kRemoved ? "no such file" : "promo.mp4"),
                std::string::npos)
          << errors.lines[0];
    }
    player.Stop();
    player.SetUrl("");
  }
}

TEST_F(VideoPlayerTest, WithoutPicturesDrawnAPlayerShowsTheSameFramesAndErrorsWithoutPixels) {
  struct Restore {
    ~Restore() { VideoPlayer::SetPicturesDrawn(true); }
  } restore;
  TempDir dir;
  std::ofstream(dir / "notes.mp4") << "not a video\n";
  const std::string files[] = {kClip, (dir / "notes.mp4").string(), (dir / "none.mp4").string()};
  struct Run {
    std::vector<Seen> seen;  // frame, read from the texture, left out
    std::vector<std::string> errors;
  };
  auto play = [&](bool drawn) {
    VideoPlayer::SetPicturesDrawn(drawn);
    std::vector<Run> runs;
    for (const std::string& file : files) {
      detail::DecoderPark::Clear();
      ErrorLog errors;
      GameObject& object = engine.CreateObject("Shown");
      object.AddComponent<RawImage>();
      VideoPlayer& p = object.AddComponent<VideoPlayer>();
      p.SetLooping(false);
      p.SetUrl(file);
      p.Play();
      std::vector<Seen> seen = Watch(p, 24);  // past the end
      p.Stop();
      p.Play();  // started over, from the parked decoder
      for (const Seen& s : Watch(p, 3)) seen.push_back(s);
      if (!drawn) {
        // The texture has the video's size and keeps its pixels.
        EXPECT_EQ(p.GetTexture()->GetPixel(8, 56), (Color{0, 0, 0, 0})) << file;
      }
      if (drawn) {
        for (Seen& s : seen) s.frame = 0;
      }
      runs.push_back({seen, errors.lines});
      engine.DestroyImmediate(object);
    }
    return runs;
  };
  const std::vector<Run> drawn = play(true);
  const std::vector<Run> timesOnly = play(false);
  for (size_t i = 0; i < std::size(files); ++i) {
    SCOPED_TRACE(files[i]);
    EXPECT_EQ(drawn[i].seen, timesOnly[i].seen);
    EXPECT_EQ(drawn[i].errors, timesOnly[i].errors);
  }
  EXPECT_DOUBLE_EQ(drawn[0].seen[23].time, 1.9);  // the last picture
  EXPECT_EQ(drawn[0].seen[23].width, 64);
  EXPECT_EQ(drawn[1].errors.size(), 1u);
}

}  // namespace
}  // namespace rs::test
