/*
 * Checks an audio source component by playing packaged sound files on the silent backend and
 * reading back the calls it made on its pool. Each test starts with a fresh engine and one speaker
 * object, acts on the source, then looks at its state, the recorded calls or the logged warnings.
 * Stepping the engine moves the clock that ends one-shot clips, so no test waits in real time. The
 * last tests take the source through the component registry, copying and a scene file.
 */
#include "platform/audio/AudioSource.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "platform/audio/AudioComponents.h"
#include "platform/audio/SilentSoundPool.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Engine.h"
#include "platform/scene/EngineComponents.h"
#include "platform/scene/SceneLoader.h"
#include "tests/platform/audio/AudioTestSupport.h"
#include "tests/support/Fields.h"

namespace rs::test {
namespace {

using Kind = SoundPoolCall::Kind;

class AudioSourceTest : public ::testing::Test {
 protected:
  // The engine member is already built when SetUp runs, so the choice reaches this test's own
  // engine. It still comes in time for the source, which has no pool until it first plays a clip.
  void SetUp() override { SoundPool::UseBackend(AudioBackend::Silent); }

  /// The calls the source made on its pool, of the given kinds only.
  std::vector<SoundPoolCall> CallsOf(const AudioSource& source, std::vector<Kind> kinds) const {
    std::vector<SoundPoolCall> out;
    // The cast gives null while the source has no pool or has one of another kind. The list is
    // then empty, so a size assertion fails instead of a null being read.
    auto* pool = dynamic_cast<const SilentSoundPool*>(source.Pool());
    if (!pool) return out;
    for (auto& call : pool->Calls())
      if (std::find(kinds.begin(), kinds.end(), call.kind) != kinds.end()) out.push_back(call);
    return out;
  }

  // Order matters: the engine makes the object and the object makes the source, and both
  // references hold only while the engine lives.
  Engine engine;
  GameObject& speaker = engine.CreateObject("Speaker");
  AudioSource& source = speaker.AddComponent<AudioSource>();
};

TEST_F(AudioSourceTest, PlayLoadsTheClipOnceAndPlaysWithTheSourcesSettings) {
  source.SetClip({SoundFile("3_Ring.wav")});
  source.SetLoop(true);
  source.SetVolume(0.5f);
  source.Play();
  EXPECT_TRUE(source.IsPlaying());
  source.SetLoop(false);
  source.Play();  // restarts from the start, no second load

  auto loads = CallsOf(source, {Kind::Load});
  ASSERT_EQ(loads.size(), 1u);
  EXPECT_EQ(loads[0].path, SoundFile("3_Ring.wav"));
  auto plays = CallsOf(source, {Kind::Play});
  ASSERT_EQ(plays.size(), 2u);
  EXPECT_EQ(plays[0].soundId, loads[0].soundId);
  EXPECT_FLOAT_EQ(plays[0].leftVolume, 0.5f);
  EXPECT_FLOAT_EQ(plays[0].rightVolume, 0.5f);
  EXPECT_EQ(plays[0].loop, -1);
  EXPECT_FLOAT_EQ(plays[0].rate, 1);
  EXPECT_EQ(plays[1].loop, 0);
  // The second Play has to end the first stream, or the endless loop (-1) would go on sounding
  // under the new one. The single stop carries the first play's stream id.
  auto stops = CallsOf(source, {Kind::Stop});
  ASSERT_EQ(stops.size(), 1u);
  EXPECT_EQ(stops[0].streamId, plays[0].streamId);
}

TEST_F(AudioSourceTest, VolumeIsClampedAndReachesThePlayingClip) {
  source.SetClip({SoundFile("3_Ring.wav")});
  source.SetLoop(true);
  source.Play();
  source.SetVolume(2.5f);
  EXPECT_FLOAT_EQ(source.Volume(), 1);
  source.SetVolume(-1);
  EXPECT_FLOAT_EQ(source.Volume(), 0);
  // Both settings reach the pool already clamped: 2.5 arrives as 1 and -1 as 0. The first is
  // recorded although the volume was 1 to begin with.
  auto volumes = CallsOf(source, {Kind::SetVolume});
  ASSERT_EQ(volumes.size(), 2u);
  EXPECT_FLOAT_EQ(volumes[0].leftVolume, 1);
  EXPECT_FLOAT_EQ(volumes[1].rightVolume, 0);
}

// The silent backend times a one-shot by the engine's real clock, so headless runs see it end.
TEST_F(AudioSourceTest, OneShotStopsPlayingWhenItsClipEnds) {
  source.SetClip({SoundFile("1_Button.wav")});  // 0.1 s
  source.Play();
  engine.Step(0.05f);
  EXPECT_TRUE(source.IsPlaying());
  // The steps add up to 0.11 s, just past the clip's 0.1 s.
  engine.Step(0.06f);
  EXPECT_FALSE(source.IsPlaying());
}

TEST_F(AudioSourceTest, StopDisablingAndANewClipEndThePlayingClip) {
  source.SetClip({SoundFile("3_Ring.wav")});
  source.SetLoop(true);
  // Each part below starts from a playing source, so the silence checked afterwards comes from the
  // step under test. The loop keeps the clip from ending by itself.
  const auto playing = [&] {
    source.Play();
    return source.IsPlaying();
  };
  ASSERT_TRUE(playing());
  source.Stop();
  EXPECT_FALSE(source.IsPlaying());

  ASSERT_TRUE(playing());
  speaker.SetActive(false);
  EXPECT_FALSE(source.IsPlaying());
  speaker.SetActive(true);
  EXPECT_FALSE(source.IsPlaying());  // playOnAwake is off

  ASSERT_TRUE(playing());
  source.SetClip(source.Clip());  // the same clip changes nothing
  EXPECT_TRUE(source.IsPlaying());
  source.SetClip({SoundFile("5_Wall.wav")});
  EXPECT_FALSE(source.IsPlaying());
}

TEST_F(AudioSourceTest, PlayOnAwakePlaysWheneverTheSourceIsEnabled) {
  // The tree is built outside the scene so that its clip, loop and playOnAwake are set before the
  // source is first enabled. AddToScene then starts it without a call to Play.
  auto tree = engine.CreateDetached("Jingle");
  AudioSource& jingle = tree->AddComponent<AudioSource>();
  jingle.SetClip({SoundFile("3_Ring.wav")});
  jingle.SetLoop(true);
  jingle.SetPlayOnAwake(true);
  GameObject& object = engine.AddToScene(std::move(tree));
  EXPECT_TRUE(jingle.IsPlaying());
  object.SetActive(false);
  EXPECT_FALSE(jingle.IsPlaying());
  object.SetActive(true);
  EXPECT_TRUE(jingle.IsPlaying());
}

TEST_F(AudioSourceTest, NothingToPlayIsQuietAndAMissingFileWarnsOnce) {
  {
    WarningLog warnings;
    source.Play();  // no clip
    EXPECT_EQ(source.Pool(), nullptr);
    EXPECT_TRUE(warnings.Lines().empty());
  }
  source.SetClip({"/no/such/dir/boom.wav"});
  // This log starts empty, and the two plays must leave one warning between them: OneMentioning
  // fails on two.
  WarningLog warnings;
  source.Play();
  source.Play();
  EXPECT_FALSE(source.IsPlaying());
  EXPECT_TRUE(warnings.OneMentioning("/no/such/dir/boom.wav"));
}

TEST_F(AudioSourceTest, PlayOnAnInactiveSourceWarnsAndPlaysNothing) {
  source.SetClip({SoundFile("3_Ring.wav")});
  source.SetEnabled(false);
  WarningLog warnings;
  source.Play();
  EXPECT_FALSE(source.IsPlaying());
  EXPECT_TRUE(warnings.OneMentioning("Speaker"));
}

TEST_F(AudioSourceTest, SceneFieldsHaveTheirDefaultsAndReadAnAssetClip) {
  RegisterAudioComponents();
  const ComponentType* type = ComponentRegistry::Find("AudioSource");
  ASSERT_NE(type, nullptr);
  // The fixture's speaker already holds a source, so this is its second. The cast is valid because
  // the type was looked up under the name AudioSource.
  AudioSource& authored = static_cast<AudioSource&>(speaker.AddComponent(*type));
  EXPECT_FALSE(authored.Clip());
  EXPECT_FALSE(authored.Loop());
  EXPECT_FLOAT_EQ(authored.Volume(), 1);
  EXPECT_FALSE(authored.PlayOnAwake());

  const std::string clip = SoundFile("4_Slide.wav");
  SetFields(authored,
            {{"clip", {{"asset", clip}}}, {"loop", true}, {"volume", 0.25}, {"playOnAwake", true}});
  EXPECT_EQ(authored.Clip().path, clip);
  EXPECT_TRUE(authored.Loop());
  EXPECT_FLOAT_EQ(authored.Volume(), 0.25f);
  EXPECT_TRUE(authored.PlayOnAwake());

  // A copy carries the authored fields and plays on a pool of its own.
  authored.Play();
  std::vector<AudioSource*> copies;
  engine.Instantiate(speaker).GetComponents(copies);
  // The copy has both of the speaker's sources, in order, so the last one is the copy of the
  // authored source.
  ASSERT_EQ(copies.size(), 2u);
  AudioSource& copied = *copies.back();
  EXPECT_EQ(copied.Clip().path, clip);
  EXPECT_FLOAT_EQ(copied.Volume(), 0.25f);
  EXPECT_TRUE(copied.IsPlaying());  // playOnAwake
  EXPECT_NE(copied.Pool(), authored.Pool());
  EXPECT_TRUE(authored.IsPlaying());

  SetFields(authored, {{"clip", nullptr}});
  EXPECT_FALSE(authored.Clip());
  EXPECT_THROW(SetFields(authored, {{"volume", "loud"}}), std::runtime_error);
}

// A scene file's asset clip resolves below the assets folder to a file the backend plays.
TEST_F(AudioSourceTest, SceneFileSourcePlaysItsAssetClipOnLoad) {
  RegisterEngineComponents();
  const auto file = TempPath("rs_audio_source_scene.json");
  // The temporary stream closes at the end of this statement, so the whole text is written before
  // the loader opens the file.
  std::ofstream(file) << R"json({"objects": [{"name": "Jingle", "components": [
      {"type": "AudioSource", "clip": {"asset": "Sounds/3_Ring.wav"}, "loop": true,
       "playOnAwake": true}]}]})json";
  SceneLoader::Load(engine, file, std::filesystem::path(RS_SOURCE_DIR) / "assets",
                    ApplySceneSettings);
  // Removing the file before the assertions matters because a failed ASSERT leaves the test at
  // once.
  std::filesystem::remove(file);

  AudioSource* jingle = engine.Find("Jingle")->GetComponent<AudioSource>();
  ASSERT_NE(jingle, nullptr);
  EXPECT_TRUE(jingle->IsPlaying());
  auto loads = CallsOf(*jingle, {Kind::Load});
  ASSERT_EQ(loads.size(), 1u);
  // This compares the files themselves, so a path spelled another way still matches.
  EXPECT_TRUE(std::filesystem::equivalent(loads[0].path, SoundFile("3_Ring.wav")));
}

}  // namespace
}  // namespace rs::test
