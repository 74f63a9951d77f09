/*
 * Drives the sound manager over a silent backend that records each pool call, so playback can be
 * checked without audio output. One-shots go through the pool and loops through an audio source of
 * their own, which is why the two are checked in different ways. The start-up mute holds until
 * RestoreSoundState is called, so tests that expect sound call it right after Make. Delays and
 * timed stops are reached by stepping the engine in small frames.
 */
#include "framework/services/SoundManager.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "framework/services/PlayerPrefsManager.h"
#include "platform/audio/SilentSoundPool.h"
#include "platform/core/Engine.h"
#include "platform/device/Application.h"
#include "platform/storage/PlayerPrefs.h"
#include "tests/platform/audio/AudioTestSupport.h"

namespace rs::test {
namespace {

using Kind = SoundPoolCall::Kind;
// Length of one frame in seconds; the waits in the tests leave at least half a second or a frame
// of margin around a due time.
constexpr float kDt = 0.1f;

// The position in this list is the number of the sound type: Ring, for example, is entry 3. The
// tests index file ids and clips by it, so the order matters.
const std::vector<std::string> kFiles = {"0_TickTock.wav", "1_Button.wav", "2_Flap.wav",
                                         "3_Ring.wav",     "4_Slide.wav",  "5_Wall.wav"};

/// A sound manager as the default scene authors it: six files and clips, the two audio
/// sources on their children, created in a fresh engine.
class SoundManagerTest : public ::testing::Test {
 protected:
  // The silent backend is chosen before Make creates the pool. The switch is stored as on, so that
  // silence in a test comes from the manager and not from a missing value.
  void SetUp() override {
    SoundPool::UseBackend(AudioBackend::Silent);
    Application::SetDataPath(std::string(RS_SOURCE_DIR) + "/assets");
    PlayerPrefsManager::SetSoundState(true);
  }

  // Sets paths, clips and loop source before the first frame, because that frame runs Start, which
  // reads them. All six clips are added even when fewer paths are given, so loops can play in the
  // tests that cut the pool's list short.
  SoundManager& Make(std::vector<std::string> paths = kFiles) {
    GameObject& object = engine.CreateObject("SoundManager");
    GameObject& loopObject = engine.CreateObject("LoopAudio", &object.GetTransform());
    SoundManager& manager = object.AddComponent<SoundManager>();
    manager.loopAudioSource = loopObject.AddComponent<AudioSource>();
    manager.audioClipsPaths = std::move(paths);
    for (const std::string& file : kFiles) manager.audioClips.push_back({SoundFile(file)});
    engine.Step(kDt);  // Start: the pool and its files
    return manager;
  }
  /// Runs frames for `seconds` of real time.
  void Run(float seconds) {
    // The small tolerance absorbs rounding in the summed frame times, so that 0.6 seconds is six
    // frames and not a seventh when the sum falls just short.
    for (float t = 0; t < seconds - 1e-4f; t += kDt) engine.Step(kDt);
  }
  // Copies the recorded calls of one kind, in order. The cast gives null when there is no pool,
  // and the result is then an empty list.
  static std::vector<SoundPoolCall> Calls(const SoundManager& manager, Kind kind) {
    std::vector<SoundPoolCall> out;
    if (auto* pool = dynamic_cast<const SilentSoundPool*>(manager.Pool()))
      for (auto& call : pool->Calls())
        if (call.kind == kind) out.push_back(call);
    return out;
  }
  static const AudioSource& Loop(const SoundManager& manager) { return *manager.loopAudioSource; }

  Engine engine;
};

TEST_F(SoundManagerTest, LoadsTheSixFilesInSoundTypeOrderIntoASixStreamPool) {
  SoundManager& manager = Make();
  ASSERT_NE(manager.Pool(), nullptr);
  EXPECT_EQ(manager.Pool()->MaxStreams(), 6);
  const auto loads = Calls(manager, Kind::Load);
  // Stops the test here on a wrong count, since the loop below indexes six entries.
  ASSERT_EQ(loads.size(), 6u);
  for (size_t i = 0; i < 6; ++i) {
    EXPECT_EQ(loads[i].path, SoundFile(kFiles[i]));
    EXPECT_EQ(manager.FileIds()[i], loads[i].soundId);
    EXPECT_NE(loads[i].soundId, 0);
  }
}

// The mute at start-up is held apart from the stored switch: Mute is true while the store still
// holds 1. InitSoundState reports the user's choice, and RestoreSoundState puts it back into
// effect.
TEST_F(SoundManagerTest, TheStartUpMuteSilencesEverythingAndLeavesTheStoredSwitchAlone) {
  SoundManager& manager = Make();
  EXPECT_TRUE(manager.InitSoundState());
  // The app may be closed during the logo: what is stored must still be the user's choice.
  EXPECT_EQ(PlayerPrefs::GetInt("SoundState", -1), 1);
  EXPECT_TRUE(SoundManager::Mute());
  SoundManager::PlayOneShot(SoundType::Button);
  SoundManager::PlayLoop(0, SoundType::Ring);
  EXPECT_TRUE(Calls(manager, Kind::Play).empty());
  EXPECT_FALSE(Loop(manager).IsPlaying());

  SoundManager::RestoreSoundState();
  EXPECT_FALSE(SoundManager::Mute());
  // The pool starts the stream at full volume, and the 0.8 follows in a separate SetVolume call on
  // the same stream.
  SoundManager::PlayOneShot(SoundType::Wall, 0.8f);
  const auto plays = Calls(manager, Kind::Play);
  ASSERT_EQ(plays.size(), 1u);
  EXPECT_EQ(plays[0].soundId, manager.FileIds()[5]);
  EXPECT_EQ(std::vector<float>({plays[0].leftVolume, plays[0].rightVolume, plays[0].rate}),
            std::vector<float>({1, 1, 1}));
  EXPECT_EQ(plays[0].priority, 1);
  EXPECT_EQ(plays[0].loop, 0);
  const auto volumes = Calls(manager, Kind::SetVolume);
  ASSERT_EQ(volumes.size(), 1u);
  EXPECT_EQ(volumes[0].streamId, plays[0].streamId);
  EXPECT_FLOAT_EQ(volumes[0].leftVolume, 0.8f);
  EXPECT_FLOAT_EQ(volumes[0].rightVolume, 0.8f);
}

// Restoring brings back the stored choice rather than switching sound on, so a player who turned
// it off hears nothing after the logo.
TEST_F(SoundManagerTest, AStoredOffSwitchStaysOffAfterTheLogoAndIsNeverRewritten) {
  PlayerPrefsManager::SetSoundState(false);
  SoundManager& manager = Make();
  EXPECT_FALSE(manager.InitSoundState());
  SoundManager::RestoreSoundState();
  EXPECT_TRUE(SoundManager::Mute());
  SoundManager::PlayOneShot(SoundType::Button);
  EXPECT_TRUE(Calls(manager, Kind::Play).empty());
  EXPECT_EQ(PlayerPrefs::GetInt("SoundState", -1), 0);
}

// The store is changed directly after the restore, and each call to Mute has to see the new
// number. A stored 2 counts as muted because only 1 means on.
TEST_F(SoundManagerTest, MuteFollowsTheEqualsOneRuleOfTheStoredSwitch) {
  Make();
  SoundManager::RestoreSoundState();
  for (auto [stored, mute] : std::vector<std::pair<int, bool>>{{1, false}, {0, true}, {2, true}}) {
    PlayerPrefs::SetInt("SoundState", stored);
    EXPECT_EQ(SoundManager::Mute(), mute) << stored;
  }
}

TEST_F(SoundManagerTest, TheSwitchIsReadWhenADelayedOneShotComesDueAndOnlyTheLastOnePlays) {
  SoundManager& manager = Make();
  SoundManager::RestoreSoundState();
  SoundManager::DelayPlayOneShot(0.5f, SoundType::Flap);
  SoundManager::DelayPlayOneShot(0.5f, SoundType::Ring);  // replaces the first
  engine.Time().SetTimeScale(0);                          // real time goes on while paused
  Run(0.6f);
  auto plays = Calls(manager, Kind::Play);
  ASSERT_EQ(plays.size(), 1u);
  EXPECT_EQ(plays[0].soundId, manager.FileIds()[3]);

  SoundManager::DelayPlayOneShot(0.5f, SoundType::Flap);
  PlayerPrefsManager::SetSoundState(false);
  // The delay runs out with the switch now off, so the count stays at the one play from before.
  Run(0.6f);
  EXPECT_EQ(Calls(manager, Kind::Play).size(), 1u);
}

// The first loop would stop at 2 s. The second starts at 1 s and is due to stop at 6 s. The check
// at about 5.5 s finds it playing, so the first stop was dropped, and the one at about 6.1 s finds
// it stopped.
TEST_F(SoundManagerTest, ATimedLoopStopsInRealTimeAndALaterCallReplacesThePendingStop) {
  SoundManager& manager = Make();
  SoundManager::RestoreSoundState();
  engine.Time().SetTimeScale(0);
  SoundManager::PlayLoop(2, SoundType::TickTock);
  EXPECT_TRUE(Loop(manager).IsPlaying());
  EXPECT_TRUE(Loop(manager).Loop());
  EXPECT_EQ(Loop(manager).Clip().path, SoundFile(kFiles[0]));
  Run(1);
  SoundManager::PlayLoop(5, SoundType::Slide);
  Run(4.5f);  // past the first stop's time, before the second's
  EXPECT_TRUE(Loop(manager).IsPlaying());
  EXPECT_EQ(Loop(manager).Clip().path, SoundFile(kFiles[4]));
  Run(0.6f);
  EXPECT_FALSE(Loop(manager).IsPlaying());

  // A duration of 0 means no timed stop, so the loop plays on until StopLoop.
  SoundManager::PlayLoop(0, SoundType::Ring);  // no stop of its own
  Run(10);
  EXPECT_TRUE(Loop(manager).IsPlaying());
  SoundManager::StopLoop();
  EXPECT_FALSE(Loop(manager).IsPlaying());
  EXPECT_FALSE(Loop(manager).Loop());
}

TEST_F(SoundManagerTest, StopCancelsPendingDelayedStartsAndTheLastOneShot) {
  SoundManager& manager = Make();
  SoundManager::RestoreSoundState();
  SoundManager::PlayOneShot(SoundType::Button);
  const int stream = Calls(manager, Kind::Play).at(0).streamId;
  SoundManager::DelayPlayOneShot(0.3f, SoundType::Flap);
  // With three arguments the first is the delay before the loop starts and the second its
  // duration.
  SoundManager::PlayLoop(0.3f, 0, SoundType::Ring);
  SoundManager::Stop();
  // Runs past both delays of 0.3 s, so a start that had survived Stop would show up here.
  Run(0.5f);
  EXPECT_EQ(Calls(manager, Kind::Play).size(), 1u);
  EXPECT_FALSE(Loop(manager).IsPlaying());
  EXPECT_FALSE(manager.Pool()->IsPlaying(stream));
}

// An empty path list creates no pool, and the one-shot calls have to accept that quietly.
TEST_F(SoundManagerTest, WithoutPathsThereIsNoPoolAndOneShotsDoNothing) {
  SoundManager& manager = Make({});
  SoundManager::RestoreSoundState();
  EXPECT_EQ(manager.Pool(), nullptr);
  SoundManager::PlayOneShot(SoundType::Button);
  SoundManager::StopOneShot();
  SoundManager::SetVolumeOneShot(0.2f);
  SoundManager::PlayLoop(0, SoundType::Ring);  // the loop does not need the pool
  EXPECT_TRUE(Loop(manager).IsPlaying());
}

TEST_F(SoundManagerTest, AShortPathListLoadsWhatItHasAndLogsTheMissingEntry) {
  WarningLog warnings;
  std::vector<std::string> errors;
  const int sink = Log::AddSink([&](LogLevel level, std::string_view text) {
    if (level == LogLevel::Error) errors.emplace_back(text);
  });
  SoundManager& manager = Make({kFiles[0], kFiles[1]});
  Log::RemoveSink(sink);
  EXPECT_EQ(Calls(manager, Kind::Load).size(), 2u);
  // An id of 0 marks a sound that was not loaded.
  EXPECT_EQ(manager.FileIds()[2], 0);
  // Entries 2 to 5 are all missing, but only the first gap is logged.
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("entry 2 is missing"), std::string::npos) << errors[0];
}

// Make is not called, so no instance exists. Playing and stopping are then ignored, while setting
// a volume is treated as a logic error.
TEST_F(SoundManagerTest, WithoutAManagerPlaysAndStopsDoNothingAndTheVolumeSettersThrow) {
  EXPECT_EQ(SoundManager::Instance(), nullptr);
  SoundManager::PlayOneShot(SoundType::Button);
  SoundManager::PlayLoop(1, SoundType::Ring);
  SoundManager::PlayLoop(1, 1, SoundType::Ring);
  SoundManager::DelayPlayOneShot(1, SoundType::Ring);
  SoundManager::Stop();
  EXPECT_THROW(SoundManager::SetVolumeOneShot(0.5f), std::logic_error);
  EXPECT_THROW(SoundManager::SetVolumeLoop(0.5f), std::logic_error);
}

TEST_F(SoundManagerTest, ASecondManagerSwitchesItselfOff) {
  SoundManager& first = Make();
  GameObject& other = engine.CreateObject("Other");
  other.AddComponent<SoundManager>();
  // The second object is off as soon as its component is added, without a frame in between.
  EXPECT_FALSE(other.ActiveSelf());
  EXPECT_EQ(SoundManager::Instance(), &first);
}

}  // namespace
}  // namespace rs::test
