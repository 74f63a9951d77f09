#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <thread>

// The test reads the mixer's own output, so it looks below the pool at SDL_mixer itself.
#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>

#include "platform/audio/SoundPool.h"
#include "platform/backends/sdl/SdlMixer.h"
#include "platform/backends/sdl/SdlSoundPool.h"
#include "platform/core/detail/SharedLibrary.h"
#include "tests/platform/audio/AudioTestSupport.h"

namespace rs::test {
namespace {

using Clock = std::chrono::steady_clock;

// What the mixer hands to the (dummy) device: the loudest sample per side since the last reset.
class MixedOutput {
 public:
  MixedOutput() { Mix_SetPostMix(&MixedOutput::Measure, this); }
  ~MixedOutput() { Mix_SetPostMix(nullptr, nullptr); }

  struct Peaks {
    int left, right;
  };
  /// Peaks over at least three mixed buffers mixed wholly after this call.
  Peaks Listen() {
    left_ = 0;
    right_ = 0;
    const int start = buffers_.load();
    const auto deadline = Clock::now() + std::chrono::seconds(5);
    while (buffers_.load() < start + 4 && Clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    EXPECT_GE(buffers_.load(), start + 4) << "the mixer stopped mixing";
    return {left_.load(), right_.load()};
  }

 private:
  static void Measure(void* self, Uint8* stream, int bytes) {
    auto& out = *static_cast<MixedOutput*>(self);
    int frequency = 0, channels = 0;
    Uint16 format = 0;
    Mix_QuerySpec(&frequency, &format, &channels);
    const auto* samples = reinterpret_cast<const int16_t*>(stream);
    const int count = bytes / 2;
    int left = 0, right = 0;
    for (int i = 0; i < count; ++i) {
      const int v = std::abs(static_cast<int>(samples[i]));
      int& side = (channels == 2 && i % 2 == 1) ? right : left;
      if (v > side) side = v;
    }
    if (channels == 1) right = left;
    if (left > out.left_) out.left_ = left;
    if (right > out.right_) out.right_ = right;
    ++out.buffers_;
  }

  std::atomic<int> left_{0}, right_{0}, buffers_{0};
};

bool WaitUntilSilent(const SoundPool& pool, int stream) {
  const auto deadline = Clock::now() + std::chrono::seconds(3);
  while (pool.IsPlaying(stream) && Clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  return !pool.IsPlaying(stream);
}

constexpr int kLoud = 2000;  // the steady tone peaks near 26000 at full volume

class SdlSoundPoolTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    detail::SdlSoundPool::RegisterOpener();
  }
  void SetUp() override {
    pool = SoundPool::Create(AudioBackend::Sdl, 4);
    ASSERT_EQ(pool->Backend(), AudioBackend::Sdl) << "SDL_mixer did not open with the dummy driver";
    tone = pool->Load(SoundFile("4_Slide.wav"));  // a steady level, so any window of it is loud
    ASSERT_GT(tone, 0);
  }
  std::unique_ptr<SoundPool> pool;
  int tone = 0;
};

TEST_F(SdlSoundPoolTest, PlaysSetsVolumeAndStopsThroughTheMixer) {
  const int stream = pool->Play(tone, 1, 1, 1, -1, 1);
  ASSERT_GT(stream, 0);
  EXPECT_TRUE(pool->IsPlaying(stream));
  {
    MixedOutput output;
    auto full = output.Listen();
    EXPECT_GT(full.left, kLoud);
    EXPECT_GT(full.right, kLoud);

    pool->SetVolume(stream, 1, 0);
    auto leftOnly = output.Listen();
    EXPECT_GT(leftOnly.left, kLoud);
    EXPECT_EQ(leftOnly.right, 0);

    pool->SetVolume(stream, 0.25f, 0.25f);
    auto quarter = output.Listen();
    EXPECT_GT(quarter.left, 0);
    EXPECT_LT(quarter.left, full.left / 2);

    pool->Stop(stream);
    EXPECT_FALSE(pool->IsPlaying(stream));
    auto stopped = output.Listen();
    EXPECT_EQ(stopped.left, 0);
    EXPECT_EQ(stopped.right, 0);
  }
}

TEST_F(SdlSoundPoolTest, OneShotEndsOnItsOwnAndRepeatsPlayLonger) {
  const int button = pool->Load(SoundFile("1_Button.wav"));  // 0.1 s
  const int once = pool->Play(button, 1, 1, 1, 0, 1);
  const int looped = pool->Play(button, 1, 1, 1, -1, 1);
  EXPECT_TRUE(WaitUntilSilent(*pool, once));
  EXPECT_TRUE(pool->IsPlaying(looped));
}

// The bytes of the one chunk the mixer is playing now.
Uint32 PlayingChunkBytes() {
  Uint32 bytes = 0;
  int playing = 0;
  for (int channel = 0; channel < Mix_AllocateChannels(-1); ++channel)
    if (Mix_Playing(channel)) {
      ++playing;
      bytes = Mix_GetChunk(channel)->alen;
    }
  EXPECT_EQ(playing, 1);
  return bytes;
}

// SDL_mixer has no rate of its own; another rate plays a resampled copy, audibly.
TEST_F(SdlSoundPoolTest, OtherRatesPlayAResampledCopy) {
  int stream = pool->Play(tone, 1, 1, 1, -1, 1);
  const double normalBytes = PlayingChunkBytes();
  pool->Stop(stream);
  for (float rate : {0.5f, 1.37f, 2.0f, 3.0f}) {
    stream = pool->Play(tone, 1, 1, 1, -1, rate);
    ASSERT_GT(stream, 0) << rate;
    const float played = std::min(rate, 2.0f);
    EXPECT_NEAR(PlayingChunkBytes() / normalBytes, 1 / played, 0.001) << rate;
    MixedOutput output;
    EXPECT_GT(output.Listen().left, kLoud) << rate;
    pool->Stop(stream);
  }
}

// Each stream is a mixer channel of its own: a full pool takes its own oldest stream and never
// one of another pool.
TEST_F(SdlSoundPoolTest, FullPoolTakesItsOwnOldestStream) {
  auto other = SoundPool::Create(AudioBackend::Sdl, 1);
  const int otherStream = other->Play(other->Load(SoundFile("3_Ring.wav")), 1, 1, 5, -1, 1);
  int streams[5];
  for (int& s : streams) s = pool->Play(tone, 1, 1, 1, -1, 1);
  EXPECT_FALSE(pool->IsPlaying(streams[0]));
  for (int i = 1; i < 5; ++i) EXPECT_TRUE(pool->IsPlaying(streams[i])) << i;
  EXPECT_TRUE(other->IsPlaying(otherStream));
  EXPECT_EQ(pool->Play(tone, 1, 1, 0, 0, 1), 0);  // below every busy stream's priority
}

TEST_F(SdlSoundPoolTest, UnreadableFilesLoadToZeroWithAWarning) {
  const auto garbage = TempPath("rs_sdl_pool_garbage.wav");
  std::ofstream(garbage) << "this is no sound file";
  for (const std::string& path : {std::string("/no/such/dir/boom.wav"), garbage.string()}) {
    WarningLog warnings;
    EXPECT_EQ(pool->Load(path), 0) << path;
    EXPECT_TRUE(warnings.OneMentioning(path)) << path;
  }
  std::filesystem::remove(garbage);
  EXPECT_GT(pool->Play(tone, 1, 1, 1, 0, 1), 0);  // the pool is unharmed
}

TEST(SdlSoundPoolFallbackTest, MixerThatCannotOpenFallsBackToSilentWithAWarning) {
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  detail::SdlSoundPool::RegisterOpener();
  SoundPool::UseBackend(AudioBackend::Sdl);
  WarningLog warnings;
  auto pool = SoundPool::Create(AudioBackend::Sdl, 2);
  EXPECT_EQ(pool->Backend(), AudioBackend::Silent);
  EXPECT_TRUE(warnings.OneMentioning("SDL_mixer"));
  EXPECT_EQ(SoundPool::CurrentBackend(), AudioBackend::Silent);
  EXPECT_GT(pool->Play(pool->Load(SoundFile("1_Button.wav")), 1, 1, 1, 0, 1), 0);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
}

// SDL_mixer is opened with the audio device: a machine without it falls back to silence as one
// whose device cannot open does.
TEST(SdlSoundPoolFallbackTest, WithoutSdlMixerThePoolIsSilentWithTheReason) {
  if (!detail::SharedLibrary::ReplaceForTesting("libSDL2_mixer-2.0.so.0", "libSDL2_mixer-none.so"))
    GTEST_SKIP()
        << "SDL_mixer was opened by an earlier test of this process (ctest runs each alone)";
  detail::SdlSoundPool::RegisterOpener();
  SoundPool::UseBackend(AudioBackend::Sdl);
  WarningLog warnings;
  auto pool = SoundPool::Create(AudioBackend::Sdl, 2);
  EXPECT_EQ(pool->Backend(), AudioBackend::Silent);
  EXPECT_TRUE(warnings.OneMentioning("cannot load libSDL2_mixer-2.0.so.0: libSDL2_mixer-none.so"));
  EXPECT_GT(pool->Play(pool->Load(SoundFile("1_Button.wav")), 1, 1, 1, 0, 1), 0);
}

struct OpenAheadCase {
  const char* driver;
  AudioBackend pool;
};
void PrintTo(const OpenAheadCase& c, std::ostream* os) { *os << "driver_" << c.driver; }

class SdlMixerOpenAheadTest : public ::testing::TestWithParam<OpenAheadCase> {
 protected:
  void SetUp() override {
    setenv("SDL_AUDIODRIVER", GetParam().driver, 1);
    detail::SdlSoundPool::RegisterOpener();
  }
  void TearDown() override { setenv("SDL_AUDIODRIVER", "dummy", 1); }
};

// The first pool takes the device opened ahead: playing through it, or, when it failed, silent
// with the warning it would have given opening the device itself.
TEST_P(SdlMixerOpenAheadTest, FirstPoolTakesTheDeviceOpenedAhead) {
  detail::SdlMixer::OpenAhead();
  WarningLog warnings;
  auto pool = SoundPool::Create(AudioBackend::Sdl, 2);
  EXPECT_EQ(pool->Backend(), GetParam().pool);
  EXPECT_EQ(warnings.OneMentioning("SDL_mixer could not be opened"),
            GetParam().pool == AudioBackend::Silent);
  EXPECT_GT(pool->Play(pool->Load(SoundFile("1_Button.wav")), 1, 1, 1, 0, 1), 0);
  // Taken: nothing is left to discard, and a second pool shares the open device.
  detail::SdlMixer::DiscardOpenedAhead();
  EXPECT_EQ(SoundPool::Create(AudioBackend::Sdl, 2)->Backend(), GetParam().pool);
}

// A device opened ahead that no pool took is closed, and the next pool opens one afresh.
TEST_P(SdlMixerOpenAheadTest, UntakenDeviceIsClosedAndOpenedAgainLater) {
  detail::SdlMixer::OpenAhead();
  detail::SdlMixer::DiscardOpenedAhead();
  EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
  WarningLog warnings;
  auto pool = SoundPool::Create(AudioBackend::Sdl, 2);
  EXPECT_EQ(pool->Backend(), GetParam().pool);
}

INSTANTIATE_TEST_SUITE_P(Drivers, SdlMixerOpenAheadTest,
                         ::testing::Values(OpenAheadCase{"dummy", AudioBackend::Sdl},
                                           OpenAheadCase{"no-such-driver", AudioBackend::Silent}),
                         [](const auto& info) {
                           return std::string(info.param.pool == AudioBackend::Sdl ? "Opens"
                                                                                   : "Fails");
                         });

}  // namespace
}  // namespace rs::test
