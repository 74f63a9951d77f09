/*
 * Pins down how a sound pool hands out its streams and ids, using the silent pool, which records
 * calls instead of sounding them. Most tests load a packaged file, play it on a pool with few
 * streams and ask which stream ids still play. Time stands still unless a test sets the fixture's
 * clock, so the end of a sound can be checked to the millisecond. The factory tests at the end
 * cover how a pool is created and what replaces a backend that can't be opened.
 */
#include "platform/audio/SoundPool.h"

#include <gtest/gtest.h>

#include <ostream>

#include "platform/audio/SilentSoundPool.h"
#include "tests/platform/audio/AudioTestSupport.h"

namespace rs::test {
namespace {

using Kind = SoundPoolCall::Kind;

// The bookkeeping every backend shares, seen through the silent pool with a clock the test sets.
class SoundPoolTest : public ::testing::Test {
 protected:
  // The pool keeps a function that reads `now` through the fixture, so a later change of `now`
  // moves time for a pool already made. Such a pool must not outlive the fixture.
  SilentSoundPool MakePool(int streams) {
    return SilentSoundPool(streams, [this] { return now; });
  }
  double now = 0;
};

TEST_F(SoundPoolTest, SilentPoolRecordsEveryCallWithItsArguments) {
  SilentSoundPool pool = MakePool(6);
  const std::string path = SoundFile("1_Button.wav");
  const int sound = pool.Load(path);
  const int stream = pool.Play(sound, 0.25f, 0.75f, 3, 2, 1.5f);
  pool.SetVolume(stream, 0.1f, 0.4f);
  pool.Stop(stream);
  EXPECT_TRUE(pool.Unload(sound));
  // The sound is already gone, so this returns false, yet the call is still recorded, with `ok`
  // false. That makes seven records for the seven calls.
  EXPECT_FALSE(pool.Unload(sound));
  pool.Release();

  ASSERT_GT(sound, 0);
  ASSERT_GT(stream, 0);
  const auto& calls = pool.Calls();
  ASSERT_EQ(calls.size(), 7u);
  EXPECT_EQ(calls[0].kind, Kind::Load);
  EXPECT_EQ(calls[0].path, path);
  EXPECT_EQ(calls[0].soundId, sound);

  EXPECT_EQ(calls[1].kind, Kind::Play);
  EXPECT_EQ(calls[1].soundId, sound);
  EXPECT_EQ(calls[1].streamId, stream);
  EXPECT_FLOAT_EQ(calls[1].leftVolume, 0.25f);
  EXPECT_FLOAT_EQ(calls[1].rightVolume, 0.75f);
  EXPECT_EQ(calls[1].priority, 3);
  EXPECT_EQ(calls[1].loop, 2);
  EXPECT_FLOAT_EQ(calls[1].rate, 1.5f);

  EXPECT_EQ(calls[2].kind, Kind::SetVolume);
  EXPECT_EQ(calls[2].streamId, stream);
  EXPECT_FLOAT_EQ(calls[2].leftVolume, 0.1f);
  EXPECT_FLOAT_EQ(calls[2].rightVolume, 0.4f);

  EXPECT_EQ(calls[3].kind, Kind::Stop);
  EXPECT_EQ(calls[3].streamId, stream);
  EXPECT_EQ(calls[4].kind, Kind::Unload);
  EXPECT_TRUE(calls[4].ok);
  EXPECT_EQ(calls[5].kind, Kind::Unload);
  EXPECT_FALSE(calls[5].ok);
  EXPECT_EQ(calls[6].kind, Kind::Release);
}

TEST_F(SoundPoolTest, RecordKeepsOnlyTheLatestCalls) {
  SilentSoundPool pool = MakePool(1);
  // Stops for streams that don't exist are recorded too. The ids run from 0 to kMaxCalls + 4, so
  // dropping the five oldest, 0 to 4, leaves 5 at the front.
  for (size_t i = 0; i < SilentSoundPool::kMaxCalls + 5; ++i) pool.Stop(static_cast<int>(i));
  ASSERT_EQ(pool.Calls().size(), SilentSoundPool::kMaxCalls);
  EXPECT_EQ(pool.Calls().front().streamId, 5);
}

struct FullPoolCase {
  const char* name;
  int firstPriority, secondPriority, newPriority;
  int taken;  // 0: the first stream, 1: the second, -1: the play is refused
};
// GoogleTest finds this by its name and argument types and prints the case's name instead of its
// raw bytes.
void PrintTo(const FullPoolCase& c, std::ostream* os) { *os << c.name; }

class FullPoolTest : public SoundPoolTest, public ::testing::WithParamInterface<FullPoolCase> {};

// Two busy streams; a third play takes the lowest-priority, oldest one if it ranks at least as
// high.
TEST_P(FullPoolTest, NewPlayTakesLowestPriorityOldestStreamOrIsRefused) {
  const FullPoolCase& c = GetParam();
  SilentSoundPool pool = MakePool(2);
  const int sound = pool.Load(SoundFile("3_Ring.wav"));
  // A braced list is evaluated from left to right, so streams[0] is the older one. Both loop
  // without end, so neither can free its slot by finishing.
  const int streams[2] = {pool.Play(sound, 1, 1, c.firstPriority, -1, 1),
                          pool.Play(sound, 1, 1, c.secondPriority, -1, 1)};
  const int added = pool.Play(sound, 1, 1, c.newPriority, -1, 1);

  EXPECT_EQ(added != 0, c.taken >= 0);
  // A refused play returns 0, and 0 never names a playing stream, so this line holds for refusals
  // as well.
  EXPECT_EQ(pool.IsPlaying(added), c.taken >= 0);
  // With `taken` at -1 no index matches, so both old streams must still be playing.
  for (int i = 0; i < 2; ++i) EXPECT_EQ(pool.IsPlaying(streams[i]), i != c.taken) << i;
}

// Priority is compared first and age only breaks ties. With 2 and 1 busy, a new 1 takes the second
// stream although it is newer; with 1 and 2 busy, a new 0 ranks below the lowest and is refused.
INSTANTIATE_TEST_SUITE_P(
    Cases, FullPoolTest,
    ::testing::Values(FullPoolCase{"EqualTakesOldest", 1, 1, 1, 0},
                      FullPoolCase{"HigherTakesOldestOfEquals", 1, 1, 2, 0},
                      FullPoolCase{"LowestPriorityGoesFirstEvenIfNewer", 2, 1, 1, 1},
                      FullPoolCase{"LowerThanEveryStreamIsRefused", 2, 2, 1, -1},
                      FullPoolCase{"LowerThanTheLowestIsRefused", 1, 2, 0, -1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SoundPoolTest, StreamThatEndedFreesItsSlotBeforeAnyIsTaken) {
  SilentSoundPool pool = MakePool(2);
  const int shortSound = pool.Load(SoundFile("1_Button.wav"));  // 0.1 s
  const int looped = pool.Play(shortSound, 1, 1, 9, -1, 1);
  const int once = pool.Play(shortSound, 1, 1, 9, 0, 1);
  now = 0.2;
  // Priority 0 could not push out either stream of priority 9. The play succeeds only because the
  // one-shot ended at 0.1 s and its slot is free by 0.2 s.
  const int added = pool.Play(shortSound, 1, 1, 0, 0, 1);
  EXPECT_NE(added, 0);
  EXPECT_TRUE(pool.IsPlaying(looped));
  EXPECT_FALSE(pool.IsPlaying(once));
}

// Ids of streams that were stopped, ended or taken name nothing, even once a slot is reused.
TEST_F(SoundPoolTest, OldStreamIdsNeverReachANewerStream) {
  SilentSoundPool pool = MakePool(1);
  const int sound = pool.Load(SoundFile("3_Ring.wav"));
  const int first = pool.Play(sound, 1, 1, 1, -1, 1);
  // With a single slot and equal priority, this play takes the slot from the first stream. The
  // first id is stale from here on, and stopping it must leave the second stream alone.
  const int second = pool.Play(sound, 1, 1, 1, -1, 1);
  EXPECT_NE(first, second);
  pool.Stop(first);
  EXPECT_TRUE(pool.IsPlaying(second));
  pool.Stop(second);
  EXPECT_FALSE(pool.IsPlaying(second));
  const int third = pool.Play(sound, 1, 1, 1, -1, 1);
  EXPECT_NE(third, first);
  EXPECT_NE(third, second);
  pool.Stop(second);
  EXPECT_TRUE(pool.IsPlaying(third));
}

struct LengthCase {
  int loop;
  float rate;
  double seconds;  // how long a 0.1 s sound sounds; < 0: until stopped
};
void PrintTo(const LengthCase& c, std::ostream* os) {
  *os << "loop_" << c.loop << "_rate_" << c.rate;
}

class StreamLengthTest : public SoundPoolTest, public ::testing::WithParamInterface<LengthCase> {};

TEST_P(StreamLengthTest, SilentStreamSoundsAsLongAsTheFileWouldPlay) {
  const LengthCase& c = GetParam();
  SilentSoundPool pool = MakePool(1);
  const int stream = pool.Play(pool.Load(SoundFile("1_Button.wav")), 1, 1, 0, c.loop, c.rate);
  // An endless stream has no end to test around, so it is looked at after 1000 s, ten thousand
  // times the length of the sound.
  const double probe = c.seconds < 0 ? 1000.0 : c.seconds;
  // One millisecond either side of the expected end brackets it: the stream must play just before
  // and be silent just after, unless it is endless.
  now = probe - 0.001;
  EXPECT_TRUE(pool.IsPlaying(stream));
  now = probe + 0.001;
  EXPECT_EQ(pool.IsPlaying(stream), c.seconds < 0);
}

// The length is 0.1 s times (loop + 1), divided by the rate. A loop of 2 plays three times, 0.3 s;
// a rate of 0.5 doubles the length to 0.2 s; a rate of 8 counts as 2 and gives 0.05 s. A loop of
// -7 is as endless as -1.
INSTANTIATE_TEST_SUITE_P(Cases, StreamLengthTest,
                         ::testing::Values(LengthCase{0, 1, 0.1}, LengthCase{2, 1, 0.3},
                                           LengthCase{0, 2, 0.05}, LengthCase{0, 0.5f, 0.2},
                                           LengthCase{0, 8, 0.05},  // rates are clamped to 0.5..2
                                           LengthCase{-1, 1, -1}, LengthCase{-7, 1, -1}));

TEST_F(SoundPoolTest, MissingFileLoadsToZeroWithAWarning) {
  SilentSoundPool pool = MakePool(2);
  for (const std::string path : {"/no/such/dir/boom.wav", ""}) {
    // A new log for each path keeps the count of one warning separate for each load.
    WarningLog warnings;
    EXPECT_EQ(pool.Load(path), 0) << path;
    EXPECT_EQ(warnings.Lines().size(), 1u) << path;
    if (!path.empty()) {
      EXPECT_TRUE(warnings.OneMentioning(path));
    }
  }
  // Ids that name nothing are answered with 0 / false and change nothing.
  EXPECT_EQ(pool.Play(0, 1, 1, 1, 0, 1), 0);
  EXPECT_EQ(pool.Play(42, 1, 1, 1, 0, 1), 0);
  EXPECT_FALSE(pool.Unload(-3));
  pool.Stop(17);
  pool.SetVolume(17, 1, 1);
  EXPECT_FALSE(pool.IsPlaying(0));
  // A later good load still gets the first id.
  EXPECT_EQ(pool.Load(SoundFile("1_Button.wav")), 1);
}

TEST_F(SoundPoolTest, UnloadAndReleaseStopTheSoundsStreams) {
  SilentSoundPool pool = MakePool(3);
  const int ring = pool.Load(SoundFile("3_Ring.wav"));
  const int wall = pool.Load(SoundFile("5_Wall.wav"));
  const int ringStream = pool.Play(ring, 1, 1, 0, -1, 1);
  const int wallStream = pool.Play(wall, 1, 1, 0, -1, 1);
  pool.Unload(ring);
  EXPECT_FALSE(pool.IsPlaying(ringStream));
  EXPECT_TRUE(pool.IsPlaying(wallStream));
  // The id of an unloaded sound is refused like one that was never loaded, although the pool has
  // free streams.
  EXPECT_EQ(pool.Play(ring, 1, 1, 0, 0, 1), 0);
  pool.Release();
  EXPECT_FALSE(pool.IsPlaying(wallStream));
  EXPECT_EQ(pool.Play(wall, 1, 1, 0, 0, 1), 0);
  // Release drops the loaded sounds, so the file has to be loaded again before it can play.
  EXPECT_GT(pool.Play(pool.Load(SoundFile("5_Wall.wav")), 1, 1, 0, 0, 1), 0);  // still usable
}

TEST(SoundPoolFactoryTest, SilentBackendAndAtLeastOneStream) {
  WarningLog warnings;
  auto pool = SoundPool::Create(AudioBackend::Silent, 0);
  EXPECT_EQ(pool->Backend(), AudioBackend::Silent);
  EXPECT_EQ(pool->MaxStreams(), 1);
  // Asking for 0 streams is raised to 1 and warned about once. The valid request for 6 comes after
  // this check, so it isn't part of the count.
  EXPECT_EQ(warnings.Lines().size(), 1u);
  EXPECT_EQ(SoundPool::Create(AudioBackend::Silent, 6)->MaxStreams(), 6);
}

TEST(SoundPoolFactoryTest, MixerPoolWithoutTheDesktopBackendIsSilentWithAWarning) {
  // This program links no desktop backend, so nothing has said how to open SDL_mixer.
  SoundPool::UseBackend(AudioBackend::Sdl);
  // The log opens after the backend is chosen, so the one warning it holds comes from creating the
  // pool.
  WarningLog warnings;
  auto pool = SoundPool::Create(AudioBackend::Sdl, 2);
  EXPECT_EQ(pool->Backend(), AudioBackend::Silent);
  EXPECT_TRUE(warnings.OneMentioning("SDL_mixer could not be opened"));
  // Falling back also changes the current backend, which no longer reads as the Sdl chosen above.
  EXPECT_EQ(SoundPool::CurrentBackend(), AudioBackend::Silent);
}

}  // namespace
}  // namespace rs::test
