/*
 * Checks the stored player values, the experience and rank arithmetic and the publishing settings
 * through static calls that act on the current engine. The fixture adds publishing settings first,
 * because the release date stands in for dates that are missing from the store. Values written
 * through the manager are read back either through it or straight from PlayerPrefs, which pins
 * down the keys and the stored numbers. Tests with two engines choose between them with
 * Engine::Scope, and one test reopens a directory with a second engine to prove that values
 * persist.
 */
#include "framework/services/PlayerPrefsManager.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "framework/services/PublishManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/device/Application.h"
#include "platform/device/UrlHandler.h"
#include "platform/storage/PlayerPrefs.h"
#include "tests/support/TempDir.h"

namespace rs {
namespace {

/// Warnings logged while the fixture lives.
class WarningLog {
 public:
  // The sink captures this, so the object has to stay where it was built until the destructor
  // removes the sink. Members are initialised in declaration order, so lines already exists when
  // token_ registers the callback that appends to it.
  WarningLog()
      : token_(Log::AddSink([this](LogLevel level, std::string_view text) {
          if (level == LogLevel::Warning) lines.emplace_back(text);
        })) {}
  // Without this the log would go on calling a lambda whose lines vector is gone.
  ~WarningLog() { Log::RemoveSink(token_); }
  std::vector<std::string> lines;

 private:
  // Declared after lines on purpose of order: registering the sink has to be the last step of
  // construction.
  int token_;
};

/// An engine with publishing settings released 17 May 2020 at 09:00 and a memory-only store.
class PlayerPrefsManagerTest : public testing::Test {
 protected:
  // The engine member is built before this body runs, so the settings are in place before a test
  // reads its first date.
  PlayerPrefsManagerTest() { AddPublishManager(2020, 5, 17, 9); }
  // Fills in the release fields while the object is still detached and only then adds it to the
  // scene, because the settings are checked on creation and fields left at 0 are reported as an
  // error. The returned reference stays usable after the object has been handed to the engine.
  PublishManager& AddPublishManager(int year, int month, int day, int hour) {
    auto object = engine.CreateDetached("Publish");
    auto& publish = object->AddComponent<PublishManager>();
    publish.releaseYear = year;
    publish.releaseMonth = month;
    publish.releaseDay = day;
    publish.releaseHour = hour;
    engine.AddToScene(std::move(object));
    return publish;
  }
  // Stores the five parts one by one, as separate values. Seconds have no part of their own, so a
  // time such as 23:59:30 would be kept as 23:59.
  void SetLastAccess(const DateTime& at) {
    PlayerPrefsManager::SetLastAccessYear(at.Year());
    PlayerPrefsManager::SetLastAccessMonth(at.Month());
    PlayerPrefsManager::SetLastAccessDay(at.Day());
    PlayerPrefsManager::SetLastAccessHour(at.Hour());
    PlayerPrefsManager::SetLastAccessMinute(at.Minute());
  }

  // The one engine of the test, so the static calls reach it without a Scope.
  Engine engine;
};

// Each getter is asked with nothing stored, so these values are the fallbacks a new player sees.
// The rank and the days in a row start at 1, the other counters at 0.
TEST_F(PlayerPrefsManagerTest, AFreshInstallReadsTheTableDefaults) {
  EXPECT_EQ(PlayerPrefsManager::Name(), "Player");
  EXPECT_EQ(PlayerPrefsManager::CountryName(), "");
  EXPECT_EQ(PlayerPrefsManager::UsedNameMake(), "");
  EXPECT_EQ(PlayerPrefsManager::SelectedCharacter(), 0);
  EXPECT_EQ(PlayerPrefsManager::GetCharacterState(3), CharacterState::Lock);
  EXPECT_EQ(PlayerPrefsManager::MainRank(), 1);
  EXPECT_EQ(PlayerPrefsManager::Exp(), 0);
  EXPECT_TRUE(PlayerPrefsManager::FirstAccess());
  EXPECT_FALSE(PlayerPrefsManager::FinishTutorial());
  EXPECT_EQ(PlayerPrefsManager::AccessDayNum(), 0);
  EXPECT_EQ(PlayerPrefsManager::AccessDayInRowNum(), 1);
  EXPECT_TRUE(PlayerPrefsManager::SoundState());
  EXPECT_TRUE(PlayerPrefsManager::HouseAdPopupState());
  EXPECT_FALSE(PlayerPrefsManager::RateApp());
  EXPECT_FALSE(PlayerPrefsManager::TodayRateApp());
  EXPECT_EQ(PlayerPrefsManager::GetProperty("Coins"), 0);
  // The second argument is returned because the key is still missing; had the read before it
  // stored its 0, this would give 0.
  EXPECT_EQ(PlayerPrefsManager::GetProperty("Coins", 5), 5);
  EXPECT_EQ(PlayerPrefsManager::LastAccessDateTime(), DateTime(2020, 5, 17, 0, 0));
  EXPECT_EQ(PlayerPrefsManager::LastUpdateHouseAdPopup(), DateTime(2020, 5, 17, 9));
  EXPECT_EQ(PlayerPrefsManager::LastUpdateHouseAdNative(), DateTime(2020, 5, 17, 9));
  EXPECT_FALSE(PlayerPrefs::HasKey("Name"));  // reading writes nothing
}

// Writes through the manager and reads the raw store. A renamed key would still pass a round trip
// through the manager, but would lose the values that players have already saved.
TEST_F(PlayerPrefsManagerTest, KeysAreStoredUnderTheirExactNames) {
  PlayerPrefsManager::SetSelectedCharacter(2);
  PlayerPrefsManager::SetCharacterState(3, CharacterState::Played);
  PlayerPrefsManager::SetShowAdNum(12, 4);
  PlayerPrefsManager::SetFinishTutorial(true);
  PlayerPrefsManager::UpdateLastHouseAdNativeDate(DateTime(2026, 12, 31, 23, 45));
  PlayerPrefsManager::SetProperty("Coins", 9);
  EXPECT_EQ(PlayerPrefs::GetInt("SelectedCharecter"), 2);
  // The 3 in the key is the character's index, while the stored 3 is the number of the Played
  // state. Reordering the CharacterState values would change what saved numbers mean.
  EXPECT_EQ(PlayerPrefs::GetInt("CharacterState3"), 3);
  EXPECT_EQ(PlayerPrefs::GetInt("ShowAdNum12"), 4);
  EXPECT_EQ(PlayerPrefs::GetInt("FinishTutorial"), 1);
  EXPECT_EQ(PlayerPrefs::GetInt("HouseAdNativeYear"), 2026);
  EXPECT_EQ(PlayerPrefs::GetInt("HouseAdNativeHour"), 23);
  EXPECT_EQ(PlayerPrefsManager::LastUpdateHouseAdNative(),
            DateTime(2026, 12, 31, 23));  // minutes dropped
  EXPECT_EQ(PlayerPrefs::GetInt("Coins"), 9);
}

// One raw number under a key and the bool its getter must make of it. The number is written
// straight to PlayerPrefs, past the setters, so that values other than 0 and 1 can be tried.
struct BoolCase {
  const char* key;
  int stored;
  std::function<bool()> read;
  bool expected;
};

// Two reading rules exist, and they differ only for numbers other than 0 and 1. A stored 2 is
// false for SoundState, which wants exactly one, and true for RateApp, which wants anything but
// zero.
TEST_F(PlayerPrefsManagerTest, BoolsReadNonZeroOrEqualsOneAsEachKeySays) {
  const std::vector<BoolCase> cases = {
      {"SoundState", 2, PlayerPrefsManager::SoundState, false},  // equals one
      {"SoundState", 1, PlayerPrefsManager::SoundState, true},
      {"SoundState", 0, PlayerPrefsManager::SoundState, false},
      {"HouseAdPopupState", -1, PlayerPrefsManager::HouseAdPopupState, false},
      {"RateApp", 2, PlayerPrefsManager::RateApp, true},  // non-zero
      {"RateApp", -1, PlayerPrefsManager::RateApp, true},
      {"RateApp", 0, PlayerPrefsManager::RateApp, false},
      {"FirstAccess", 0, PlayerPrefsManager::FirstAccess, false},
      {"NativeClicked", 7, PlayerPrefsManager::NativeClicked, true},
  };
  for (const auto& c : cases) {
    PlayerPrefs::SetInt(c.key, c.stored);
    EXPECT_EQ(c.read(), c.expected) << c.key << " holding " << c.stored;
  }
  // The setters write 1 or 0, the two numbers on which both reading rules agree.
  PlayerPrefsManager::SetSocial(true);
  EXPECT_EQ(PlayerPrefs::GetInt("Social"), 1);
  PlayerPrefsManager::SetSoundState(false);
  EXPECT_EQ(PlayerPrefs::GetInt("SoundState"), 0);
}

// Empty text is an empty list. Otherwise each piece between commas has to be a whole int: "4,"
// fails on the empty last piece, "1.5" on the text after the 1, and 99999999999 because it does
// not fit an int. A leading plus or minus sign is accepted.
TEST(StringToIntListTest, DecodesTheCommaListAndRefusesOtherText) {
  EXPECT_EQ(PlayerPrefsManager::StringToIntList(""), std::vector<int>{});
  EXPECT_EQ(PlayerPrefsManager::StringToIntList("4,0,12"), (std::vector<int>{4, 0, 12}));
  EXPECT_EQ(PlayerPrefsManager::StringToIntList("7"), std::vector<int>{7});
  EXPECT_EQ(PlayerPrefsManager::StringToIntList("-3,+5"), (std::vector<int>{-3, 5}));
  for (const char* bad : {"4,", ",4", "4,,5", "a", "4;5", "1.5", "99999999999"})
    EXPECT_THROW(PlayerPrefsManager::StringToIntList(bad), std::invalid_argument) << bad;
}

// A last access and the answers expected from CheckAfterDayAccess (after) and
// CheckVeryNextDayAccess (veryNext).
struct DayCase {
  const char* lastAccess;
  bool after;
  bool veryNext;
};

// Both checks measure from today's midnight, not from the current 10:00. Any last access before
// that midnight counts as a past day. The very next day also needs the gap to be under 24 hours:
// 00:01 yesterday is 23 h 59 min away and passes, while 00:00 yesterday is exactly 24 hours away
// and does not.
TEST_F(PlayerPrefsManagerTest, DayAccessChecksAtTheDayBoundaries) {
  SetAppClock(engine, DateTime(2027, 1, 2, 10, 0));
  const std::vector<DayCase> cases = {
      {"2027-01-01T23:59:00", true, true},    // yesterday, late
      {"2027-01-01T00:01:00", true, true},    // yesterday, early
      {"2027-01-01T00:00:00", true, false},   // exactly one day before today's midnight
      {"2026-12-31T23:59:00", true, false},   // two days back
      {"2027-01-02T00:00:00", false, false},  // today at midnight
      {"2027-01-02T09:59:00", false, false},
      {"2027-01-03T08:00:00", false, false},  // a clock set back
  };
  for (const auto& c : cases) {
    // The parse result is dereferenced without a test, so each text in the table has to be a valid
    // date.
    SetLastAccess(*DateTime::Parse(c.lastAccess));
    EXPECT_EQ(PlayerPrefsManager::CheckAfterDayAccess(), c.after) << c.lastAccess;
    EXPECT_EQ(PlayerPrefsManager::CheckVeryNextDayAccess(), c.veryNext) << c.lastAccess;
  }
}

// Forty steps of one second take the clock from 23:59:30 to 00:00:10 on 3 January. The stored
// parts end at the minute, so the last access reads back as 00:00.
TEST_F(PlayerPrefsManagerTest, UpdateLastAccessReadsTheAppClockAsFramesAdvanceIt) {
  SetAppClock(engine, DateTime(2027, 1, 2, 23, 59, 30));
  engine.Time().SetTimeScale(0);  // a paused game still sees the day change
  for (int i = 0; i < 40; ++i) engine.Step(1.0f);
  PlayerPrefsManager::UpdateLastAccess();
  EXPECT_EQ(PlayerPrefsManager::LastAccessDateTime(), DateTime(2027, 1, 3, 0, 0));
  // The access just stored lies on the new day, so the same clock no longer reports a day change.
  EXPECT_FALSE(PlayerPrefsManager::CheckAfterDayAccess());
}

// A starting rank and experience, the amounts taken in order, and the state expected after the
// last one.
struct ExpCase {
  int rank;
  int exp;
  std::vector<int> takes;
  int expectedRank;
  int expectedExp;
};

// Rank r is left once the experience reaches the total for r, which is 25, 75, 150 and 250 for
// ranks 1 to 4. Taking 80 from rank 1 passes 25 and 75 but not 150, so one call goes up two ranks,
// to 3. Reaching a total exactly is enough: 24 stays at rank 1, and one more point gives rank 2.
TEST_F(PlayerPrefsManagerTest, TakeExpRaisesOneRankPerTotalReached) {
  const std::vector<ExpCase> cases =
      {
          {1, 0, {24}, 1, 24},     {1, 0, {24, 1}, 2, 25}, {1, 0, {80}, 3, 80},
          {1, 0, {250}, 5, 250},   {3, 80, {70}, 4, 150},  {2, 30, {0}, 2, 30},
          {4, 200, {-60}, 4, 140},  // a loss never lowers the rank
      };
  for (const auto& c : cases) {
    // The cases share one store, so both values are set again to keep the previous case from
    // leaking in.
    PlayerPrefsManager::SetMainRank(c.rank);
    PlayerPrefsManager::SetExp(c.exp);
    for (int take : c.takes) PlayerPrefsManager::TakeExp(take);
    EXPECT_EQ(PlayerPrefsManager::MainRank(), c.expectedRank)
        << "from rank " << c.rank << ", exp " << c.exp;
    EXPECT_EQ(PlayerPrefsManager::Exp(), c.expectedExp)
        << "from rank " << c.rank << ", exp " << c.exp;
  }
  PlayerPrefsManager::SetMainRank(3);
  PlayerPrefsManager::SetExp(80);
  // Counts from the start of the current rank: rank 3 begins at the total for rank 2, which is 75,
  // so 80 points leave 5.
  EXPECT_EQ(PlayerPrefsManager::GetCurMainRankExp(), 80 - 75);
}

TEST_F(PlayerPrefsManagerTest, ExperienceAndRanksStopAtTheLargestIntInsteadOfWrapping) {
  constexpr int kMax = std::numeric_limits<int>::max();
  constexpr int kMin = std::numeric_limits<int>::min();
  // 13107 is the first rank whose total, 2,147,581,950, does not fit an int.
  constexpr int kLastRank = 13107;
  // Only 10 points of room are left, so taking 100 would pass the largest int; the sum has to stop
  // there. The rank then climbs from 1 to 13107 in a single call.
  PlayerPrefsManager::SetMainRank(1);
  PlayerPrefsManager::SetExp(kMax - 10);
  PlayerPrefsManager::TakeExp(100);
  EXPECT_EQ(PlayerPrefsManager::Exp(), kMax);
  EXPECT_EQ(PlayerPrefsManager::MainRank(), kLastRank);
  // At the limit the experience equals the capped total of rank 13107. That must not count as
  // reaching it, or the rank would go on rising with each call.
  PlayerPrefsManager::TakeExp(1);
  EXPECT_EQ(PlayerPrefsManager::Exp(), kMax);
  EXPECT_EQ(PlayerPrefsManager::MainRank(), kLastRank);
  // The lower end is held as well: five above the smallest int minus ten stops at the smallest
  // int.
  PlayerPrefsManager::SetExp(kMin + 5);
  PlayerPrefsManager::TakeExp(-10);
  EXPECT_EQ(PlayerPrefsManager::Exp(), kMin);
  // The last total that still fits: 25 * 13106 * 13107 / 2.
  EXPECT_EQ(PlayerPrefsManager::GetTotalMainRankExp(kLastRank - 1), 2'147'254'275);
  EXPECT_EQ(PlayerPrefsManager::GetTotalMainRankExp(kLastRank), kMax);
  EXPECT_EQ(PlayerPrefsManager::GetTotalMainRankExp(kMax),
            kMax);  // without a table of 2^31 entries
}

// The table grows on demand and belongs to the engine in scope. Asking for rank 3 fills entries 0
// to 3 of the first engine, and the second engine must still find its own table empty.
TEST(ExperienceTableTest, EachEngineFillsATableOfItsOwn) {
  Engine game;
  Engine preview;
  {
    // Directs the static calls to this engine until the block ends.
    const Engine::Scope scope(game);
    EXPECT_EQ(PlayerPrefsManager::GetTotalMainRankExp(3), 150);
    EXPECT_EQ(std::vector<int>(PlayerPrefsManager::mainRankExpSumList),
              (std::vector<int>{0, 25, 75, 150}));
  }
  const Engine::Scope scope(preview);
  EXPECT_TRUE(std::vector<int>(PlayerPrefsManager::mainRankExpSumList).empty());
  EXPECT_EQ(PlayerPrefsManager::GetTotalMainRankExp(1), 25);
  // Two entries, for ranks 0 and 1: the table grows just as far as the rank asked for.
  EXPECT_EQ(std::vector<int>(PlayerPrefsManager::mainRankExpSumList).size(), 2u);
}

// The total for rank r is 25 * r * (r + 1) / 2, and a negative rank is refused. No engine is
// created here, so the totals must also work without one.
TEST(ExperienceTableTest, TotalsIntervalsAndInGameRanks) {
  const std::vector<int> totals = {0, 25, 75, 150, 250, 375};
  // Counts down so that the first call asks for the highest rank and the later ones for ranks
  // below it, which must not depend on being asked in rising order.
  for (int r = 5; r >= 0; --r)
    EXPECT_EQ(PlayerPrefsManager::GetTotalMainRankExp(r), totals[r]) << r;
  EXPECT_EQ(PlayerPrefsManager::GetTotalMainRankExp(40), 25 * 40 * 41 / 2);
  EXPECT_THROW(PlayerPrefsManager::GetTotalMainRankExp(-1), std::out_of_range);
  // The interval is the difference of neighbouring totals: 250 - 150 for rank 4.
  EXPECT_EQ(PlayerPrefsManager::GetMainRankExpInterval(4), 100);
  EXPECT_EQ(PlayerPrefsManager::GetIngameRankExp(1), 50);
  EXPECT_EQ(PlayerPrefsManager::GetIngameRankExp(11), 0);
  EXPECT_EQ(PlayerPrefsManager::GetIngameRankExp(13), -10);
}

// A damaged date reads as a missing one: the last access as the release date at 00:00, the
// catalogue dates as the release date and hour. Each is reported once, however often it is read.
TEST_F(PlayerPrefsManagerTest, StoredDatesThatFormNoDateReadAsMissingOnesWithOneWarningEach) {
  // Installed before the first read, so the count below also proves that a date that is merely
  // missing logs nothing.
  WarningLog log;
  EXPECT_EQ(PlayerPrefsManager::LastAccessDateTime(), DateTime(2020, 5, 17, 0));  // missing
  // Only the month is stored, so year and day come from the release date and the parts form
  // 2020-13-17, the text looked for in the first warning.
  PlayerPrefsManager::SetLastAccessMonth(13);
  for (int read = 0; read < 4; ++read)
    EXPECT_EQ(PlayerPrefsManager::LastAccessDateTime(), DateTime(2020, 5, 17, 0));
  PlayerPrefsManager::SetLastUpdateHouseAdPopupMonth(2);
  // Month 2 and day 30 are each in range alone; only the combined date is impossible. No read
  // happens between the two setters, so just one damaged date is seen.
  PlayerPrefsManager::SetLastUpdateHouseAdPopupDay(30);
  EXPECT_EQ(PlayerPrefsManager::LastUpdateHouseAdPopup(), DateTime(2020, 5, 17, 9));
  PlayerPrefsManager::SetLastUpdateHouseAdNativeHour(24);
  EXPECT_EQ(PlayerPrefsManager::LastUpdateHouseAdNative(), DateTime(2020, 5, 17, 9));
  EXPECT_EQ(PlayerPrefsManager::LastUpdateHouseAdNative(), DateTime(2020, 5, 17, 9));
  // Seven reads of damaged dates, four, one and two, give three warnings, one for each date.
  ASSERT_EQ(log.lines.size(), 3u);
  EXPECT_NE(log.lines[0].find("2020-13-17"), std::string::npos) << log.lines[0];
  // The next-day check goes on: the last access counts as the release date.
  SetAppClock(engine, DateTime(2027, 1, 2, 10, 0));
  EXPECT_TRUE(PlayerPrefsManager::CheckAfterDayAccess());
}

// The first-access flag stays true after the component is added and is cleared in the first frame,
// so code that needs the flag has to read it before then.
TEST_F(PlayerPrefsManagerTest, StartEndsTheFirstAccessAndADuplicateSwitchesItselfOff) {
  GameObject& first = engine.CreateObject("Prefs");
  first.AddComponent<PlayerPrefsManager>();
  EXPECT_TRUE(PlayerPrefsManager::FirstAccess());
  engine.Step(0.02f);
  EXPECT_EQ(PlayerPrefsManager::Instance(), first.GetComponent<PlayerPrefsManager>());
  EXPECT_FALSE(PlayerPrefsManager::FirstAccess());
  // The fallback of -1 tells a stored 0 from a key that was never written.
  EXPECT_EQ(PlayerPrefs::GetInt("FirstAccess", -1), 0);
  GameObject& second = engine.CreateObject("Prefs2");
  second.AddComponent<PlayerPrefsManager>();
  engine.Step(0.02f);
  // The duplicate turns off its whole game object, and the first component remains the instance.
  EXPECT_FALSE(second.ActiveSelf());
  EXPECT_EQ(PlayerPrefsManager::Instance(), first.GetComponent<PlayerPrefsManager>());
}

// Each pass of the loop is one run of the app. The directory is declared outside the loop so that
// it outlives both engines. No save is requested, so the values must be on disk by the time the
// first engine is gone.
TEST(PlayerPrefsManagerFileTest, ValuesSurviveARestartOfTheApp) {
  test::TempDir dir;
  for (int start = 0; start < 2; ++start) {
    Engine engine;
    // Comes before any read or write, since this is what ties the engine's store to the directory.
    PlayerPrefs::Open(engine, dir.Path());
    if (start == 0) {
      PlayerPrefsManager::SetName("Ana");
      PlayerPrefsManager::TakeExp(80);
      PlayerPrefsManager::SetUsedNameMake("4,0,12");
    } else {
      EXPECT_EQ(PlayerPrefsManager::Name(), "Ana");
      // The 80 points taken in the first run had raised the rank to 3, and that rank is stored
      // too.
      EXPECT_EQ(PlayerPrefsManager::MainRank(), 3);
      EXPECT_EQ(PlayerPrefsManager::StringToIntList(PlayerPrefsManager::UsedNameMake()),
                (std::vector<int>{4, 0, 12}));
    }
  }
}

// Covers the values read from the component and the constants beside them, then adds a second
// component to show that the first keeps its place.
TEST(PublishManagerTest, ReleaseDateEndpointsAndADuplicate) {
  Engine engine;
  auto object = engine.CreateDetached("Publish");
  auto& publish = object->AddComponent<PublishManager>();
  publish.releaseYear = 2020;
  publish.releaseMonth = 5;
  publish.releaseDay = 17;
  publish.releaseHour = 9;
  publish.controllerFolder = "houseads";
  engine.AddToScene(std::move(object));
  EXPECT_EQ(PublishManager::ReleaseDate().ToString(), "2020-05-17T09:00:00");
  EXPECT_EQ(PublishManager::ControllerFolder(), "houseads");
  EXPECT_EQ(PublishManager::Domain(), "https://www.railstrike.example");
  // Compares just the last three characters, so the rest of the prefix may change without failing
  // here.
  EXPECT_EQ(std::string(PublishManager::AndroidStorePrefix)
                .substr(std::string(PublishManager::AndroidStorePrefix).size() - 3),
            "id=");
  GameObject& second = engine.CreateObject("Publish2");
  second.AddComponent<PublishManager>();
  // No frame runs in between: the duplicate is already off when AddComponent returns.
  EXPECT_FALSE(second.ActiveSelf());
  EXPECT_EQ(PublishManager::Instance(), &publish);
}

// The release fields stay at 0 here, which opening the store pages does not depend on.
TEST(PublishManagerTest, StorePagesGoToTheUrlHandler) {
  Engine engine;
  auto& publish = engine.CreateObject("Publish").AddComponent<PublishManager>();
  publish.androidProductPage = "https://play.google.com/store/apps/details?id=rail.strike";
  auto recorder = std::make_shared<RecordingUrlHandler>();
  Application::SetUrlHandler(recorder);
  PublishManager::OpenProductPage();
  PublishManager::OpenDeveloperStore();
  // The handler is set through a static call, so the recorder is taken out again before the test
  // ends. The shared pointer keeps its list readable afterwards.
  Application::SetUrlHandler(nullptr);
  EXPECT_EQ(recorder->urls, (std::vector<std::string>{publish.androidProductPage,
                                                      PublishManager::AndroidDeveloperStore}));
}

// A bad release date does not throw out of AddComponent; it is logged as one error that names the
// field. The exception comes later, when ReleaseDate is asked for.
TEST(PublishManagerTest, ReleaseFieldsThatFormNoDateFailTheCreationStepByName) {
  Engine engine;
  std::vector<std::string> errors;
  // The lambda writes to a local vector by reference, so the sink has to be removed before that
  // vector goes away.
  const int sink = Log::AddSink([&](LogLevel level, std::string_view text) {
    if (level == LogLevel::Error) errors.emplace_back(text);
  });
  engine.CreateObject("Publish").AddComponent<PublishManager>();  // fields left at 0
  Log::RemoveSink(sink);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("releaseYear 0 is not a year"), std::string::npos) << errors[0];
  EXPECT_THROW(PublishManager::ReleaseDate(), std::logic_error);
}

// An empty text means that the fields form a date. With all fields at 0 the year is named first,
// although month and day are wrong as well. The limit for the day depends on year and month: 29
// February passes in 2024 and fails in 2027, where the month ends at 28.
TEST(PublishManagerTest, TheReleaseFieldsProblemNamesTheFirstFieldAtFault) {
  struct Case {
    int year, month, day, hour;
    const char* problem;
  };
  const Case cases[] = {
      {2020, 5, 17, 9, ""},
      {2024, 2, 29, 23, ""},
      {0, 0, 0, 0, "releaseYear 0 is not a year from 1 to 9999"},
      {2027, 13, 1, 0, "releaseMonth 13 is not a month from 1 to 12"},
      {2027, 1, 1, 24, "releaseHour 24 is not an hour from 0 to 23"},
      {2027, 2, 29, 0, "releaseDay 29 is not a day of 2027-02 (1 to 28)"},
      {2027, 4, 0, 0, "releaseDay 0 is not a day of 2027-04 (1 to 30)"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(PublishManager::ReleaseFieldsProblem(c.year, c.month, c.day, c.hour), c.problem);
}

}  // namespace
}  // namespace rs

namespace rs {
namespace {

// Fills the first engine with a name and an offline time, then checks that the second sees
// defaults and its own release year.
TEST(PlayerPrefsManagerEnginesTest, EachEngineHasItsOwnStoreSettingsAndOfflineTime) {
  Engine a;
  Engine b;
  // Adds settings to the engine it is given, while the static calls go to the engine in scope, so
  // both have to be the same one.
  auto publish = [](Engine& engine, int year) {
    auto object = engine.CreateDetached("Publish");
    auto& p = object->AddComponent<PublishManager>();
    p.releaseYear = year;
    p.releaseMonth = 1;
    p.releaseDay = 1;
    engine.AddToScene(std::move(object));
  };
  {
    Engine::Scope scope(a);
    publish(a, 2020);
    PlayerPrefsManager::SetName("A");
    PlayerPrefsManager::SetOfflineTime(TimeSpan::FromDays(2));
  }
  // Opened after the first scope has closed, so the calls from here on reach the second engine.
  Engine::Scope scope(b);
  publish(b, 2021);
  EXPECT_EQ(PlayerPrefsManager::Name(), "Player");
  EXPECT_EQ(PlayerPrefsManager::OfflineTime(), TimeSpan());
  // Nothing is stored in this engine, so the year falls back to its own release year, 2021, not
  // the 2020 of the other.
  EXPECT_EQ(PlayerPrefsManager::LastAccessYear(), 2021);
}

}  // namespace
}  // namespace rs
