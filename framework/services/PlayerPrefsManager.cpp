/*
 * Gives typed access to the player's saved progress, settings and dates in PlayerPrefs. A table of
 * constant keys pairs each stored name with its default, and small Get and Set overloads do the
 * reading and writing for most accessors; keys with an id and free properties go to PlayerPrefs
 * directly. Dates are stored as separate numbers and put together by StoredDate, with the release
 * date standing in for a damaged record. TakeExp turns experience into ranks with the totals from
 * GetTotalMainRankExp. The live component and the offline time belong to the engine.
 */
#include "framework/services/PlayerPrefsManager.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <stdexcept>

#include "framework/services/PublishManager.h"
#include "platform/core/Engine.h"
#include "platform/core/EngineExtension.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/ServiceState.h"
#include "platform/math/Mathf.h"
#include "platform/storage/PlayerPrefs.h"

namespace rs {

/// One engine's live component and its offline time.
struct PlayerPrefsManager::Registry : EngineExtension {
  // Set by Start. Once the component is destroyed the handle tests false, and another component
  // may take its place.
  Handle<PlayerPrefsManager> live;
  // Held in memory only: it is not written to PlayerPrefs, so a new engine begins with a default
  // TimeSpan.
  TimeSpan offlineTime;
};

namespace {

/// The total of a rank whose experience does not fit an int.
constexpr int kUnreachableExp = std::numeric_limits<int>::max();

/// A stored int and what it reads as when absent: a constant, or for the date parts a value
/// worked out at each read (before the store is asked, so a missing PublishManager always
/// throws).
struct IntKey {
  std::string_view name;
  int constantDefault = 0;
  // Wins over constantDefault when set. It is a function because the release data cannot be known
  // when the constexpr keys are built.
  int (*computedDefault)() = nullptr;

  int Default() const { return computedDefault ? computedDefault() : constantDefault; }
};

/// How a stored boolean is read back: as "not 0" or as "exactly 1".
enum class BoolReading { NonZero, EqualsOne };

/// A boolean stored as 1 or 0, with its default and its reading.
struct BoolKey {
  std::string_view name;
  bool defaultValue;
  // Matters only for numbers other than 1 and 0: a stored 2 is true as NonZero and false as
  // EqualsOne. What Set writes reads the same both ways.
  BoolReading reading;
};

// A stored text and what it reads as when absent. Both views point at string literals, which lets
// the keys be constexpr.
struct TextKey {
  std::string_view name;
  std::string_view defaultValue;
};

// The date defaults: the last access defaults to the release date, the two house-ad updates to
// PublishManager's release fields (which throw without one).
int ReleaseYear() { return PublishManager::ReleaseDate().Year(); }
int ReleaseMonth() { return PublishManager::ReleaseDate().Month(); }
int ReleaseDay() { return PublishManager::ReleaseDate().Day(); }

// The live PublishManager, whose release fields belong to the instance. The last-access defaults
// do not pass through here, since they use the static ReleaseDate.
const PublishManager& Publish() {
  const PublishManager* publish = PublishManager::Instance();
  if (!publish)
    throw std::logic_error("PlayerPrefsManager: the date defaults need a PublishManager");
  return *publish;
}

int PublishedYear() { return Publish().releaseYear; }
int PublishedMonth() { return Publish().releaseMonth; }
int PublishedDay() { return Publish().releaseDay; }
int PublishedHour() { return Publish().releaseHour; }

// Every key the framework stores, with its default. The names are those of stored files and
// never change ("SelectedCharecter" included).
constexpr TextKey kName{"Name", "Player"};
constexpr TextKey kCountryName{"CountryName", ""};
// The two used-name records hold indices joined by commas, the form StringToIntList reads; the
// empty default stands for an empty list.
constexpr TextKey kUsedNameMake{"UsedNameMake", ""};
constexpr TextKey kUsedNameGenerated{"UsedNameGenerated", ""};
constexpr IntKey kSelectedCharacter{"SelectedCharecter", 0};
constexpr IntKey kBestScore{"BestScore", 0};
constexpr IntKey kExp{"Exp", 0};
// Ranks begin at 1 because GetCurMainRankExp looks up the total of the rank before: for rank 1
// that is rank 0, whose total is 0.
constexpr IntKey kMainRank{"MainRank", 1};
constexpr BoolKey kFirstAccess{"FirstAccess", true, BoolReading::NonZero};
constexpr BoolKey kFinishTutorial{"FinishTutorial", false, BoolReading::NonZero};
constexpr IntKey kAccessDayNum{"AccessDayNum", 0};
constexpr IntKey kAccessDayInRowNum{"AccessDayInRowNum", 1};
constexpr IntKey kLastAccessYear{"LastAccessYear", 0, &ReleaseYear};
constexpr IntKey kLastAccessMonth{"LastAccessMonth", 0, &ReleaseMonth};
constexpr IntKey kLastAccessDay{"LastAccessDay", 0, &ReleaseDay};
// Hour and minute default to 0, so a record with no keys reads as the release day at 00:00, the
// same moment ReleaseDayStart builds.
constexpr IntKey kLastAccessHour{"LastAccessHour", 0};
constexpr IntKey kLastAccessMinute{"LastAccessMinute", 0};
// On when absent; once stored, any number but 1 means off.
constexpr BoolKey kSoundState{"SoundState", true, BoolReading::EqualsOne};
constexpr BoolKey kPlayedTodayGame{"PlayedTodayGame", false, BoolReading::NonZero};
constexpr BoolKey kRateApp{"RateApp", false, BoolReading::NonZero};
constexpr BoolKey kSocial{"Social", false, BoolReading::NonZero};
constexpr BoolKey kTodayRateApp{"TodayRateApp", false, BoolReading::NonZero};
constexpr BoolKey kHouseAdPopupState{"HouseAdPopupState", true, BoolReading::EqualsOne};
// The four parts of each house-ad date default to the matching release fields, the hour included,
// unlike the last access with its hour of 0.
constexpr IntKey kHouseAdPopupYear{"HouseAdPopupYear", 0, &PublishedYear};
constexpr IntKey kHouseAdPopupMonth{"HouseAdPopupMonth", 0, &PublishedMonth};
constexpr IntKey kHouseAdPopupDay{"HouseAdPopupDay", 0, &PublishedDay};
constexpr IntKey kHouseAdPopupHour{"HouseAdPopupHour", 0, &PublishedHour};
constexpr IntKey kHouseAdNativeYear{"HouseAdNativeYear", 0, &PublishedYear};
constexpr IntKey kHouseAdNativeMonth{"HouseAdNativeMonth", 0, &PublishedMonth};
constexpr IntKey kHouseAdNativeDay{"HouseAdNativeDay", 0, &PublishedDay};
constexpr IntKey kHouseAdNativeHour{"HouseAdNativeHour", 0, &PublishedHour};
constexpr IntKey kNativeIndex{"NativeIndex", 0};
constexpr IntKey kNativeShowNum{"NativeShowNum", 0};
constexpr BoolKey kNativeClicked{"NativeClicked", false, BoolReading::NonZero};
// Keys of one id each: the prefix and the decimal id ("CharacterState3").
constexpr std::string_view kCharacterStatePrefix = "CharacterState";
constexpr std::string_view kShowAdNumPrefix = "ShowAdNum";

int Get(const IntKey& key) {
  const int defaultValue = key.Default();
  return PlayerPrefs::GetInt(key.name, defaultValue);
}
void Set(const IntKey& key, int value) { PlayerPrefs::SetInt(key.name, value); }
bool Get(const BoolKey& key) {
  // The default takes the stored form first and then goes through the same reading: true becomes
  // 1, which passes both tests, and false becomes 0, which fails both.
  const int stored = PlayerPrefs::GetInt(key.name, key.defaultValue ? 1 : 0);
  return key.reading == BoolReading::EqualsOne ? stored == 1 : stored != 0;
}
void Set(const BoolKey& key, bool value) { PlayerPrefs::SetInt(key.name, value ? 1 : 0); }
std::string Get(const TextKey& key) { return PlayerPrefs::GetString(key.name, key.defaultValue); }
void Set(const TextKey& key, std::string_view value) { PlayerPrefs::SetString(key.name, value); }

/// A key made of a prefix and a decimal id, without separator ("CharacterState3").
std::string IdKey(std::string_view prefix, int id) {
  return std::string(prefix) + std::to_string(id);
}

/// The stored date records whose damage was reported in this engine: each is warned about once
/// per start, however often it is read.
struct DamagedDateWarnings : EngineExtension {
  // Holds the `what` texts given to StoredDate, so each kind of record needs a text of its own or
  // one warning would silence another.
  std::vector<std::string> reported;
};

/// The stored date, or `missing` (what the record reads as when its keys are absent) when the
/// parts form none, with one warning per record and start.
DateTime StoredDate(std::string_view what, int year, int month, int day, int hour, int minute,
                    const DateTime& missing) {
  // Parts such as month 2 and day 30 form no date and go on to the fallback below.
  if (auto date = DateTime::FromParts(year, month, day, hour, minute)) return *date;
  // Without a running engine there is nowhere to remember the report, so each such read warns
  // again.
  if (Engine* engine = Engine::Current()) {
    auto& reported = engine->Extension<DamagedDateWarnings>().reported;
    if (std::find(reported.begin(), reported.end(), what) != reported.end()) return missing;
    reported.emplace_back(what);
  }
  Log::Warning("PlayerPrefsManager: the stored " + std::string(what) + " " + std::to_string(year) +
               "-" + std::to_string(month) + "-" + std::to_string(day) + " " +
               std::to_string(hour) + ":" + std::to_string(minute) +
               " is not a valid date; reading it as a missing one, " + missing.ToString());
  return missing;
}

/// The release date at 00:00: the last access of a fresh install.
DateTime ReleaseDayStart() {
  const DateTime release = PublishManager::ReleaseDate();
  // The optional is dereferenced unchecked because year, month and day come from an existing date,
  // and 0:00 is a valid time on it.
  return *DateTime::FromParts(release.Year(), release.Month(), release.Day(), 0, 0);
}

}  // namespace

PlayerPrefsManager* PlayerPrefsManager::Instance() {
  Engine* engine = Engine::Current();
  // Looks the registry up without creating it, so asking for the instance before any Start gives
  // null and leaves the engine unchanged.
  Registry* registry = engine ? engine->FindExtension<Registry>() : nullptr;
  return registry ? registry->live.Get() : nullptr;
}

TimeSpan PlayerPrefsManager::OfflineTime() {
  Engine* engine = Engine::Current();
  Registry* registry = engine ? engine->FindExtension<Registry>() : nullptr;
  return registry ? registry->offlineTime : TimeSpan();
}

void PlayerPrefsManager::SetOfflineTime(TimeSpan value) {
  Engine* engine = Engine::CurrentFor("PlayerPrefsManager::SetOfflineTime");
  if (!engine) throw std::logic_error("PlayerPrefsManager: no engine is running");
  // Works before any component has started, since the value sits in the engine's registry and not
  // in the component.
  engine->Extension<Registry>().offlineTime = value;
}

void PlayerPrefsManager::Start() {
  Registry& registry = GetEngine().Extension<Registry>();
  // A second component switches its object off and returns before touching the stored values; the
  // first one stays live.
  if (registry.live && registry.live.Get() != this) {
    GetGameObject().SetActive(false);
    return;
  }
  registry.live = this;
  // FirstAccess reads true while its key is absent, and this stores false even during the very
  // first run. Code that needs to recognise a first run has to read it before this Start.
  if (FirstAccess()) SetFirstAccess(false);
}

std::string PlayerPrefsManager::Name() { return Get(kName); }
void PlayerPrefsManager::SetName(std::string_view value) { Set(kName, value); }
std::string PlayerPrefsManager::CountryName() { return Get(kCountryName); }
void PlayerPrefsManager::SetCountryName(std::string_view value) { Set(kCountryName, value); }
std::string PlayerPrefsManager::UsedNameMake() { return Get(kUsedNameMake); }
void PlayerPrefsManager::SetUsedNameMake(std::string_view value) { Set(kUsedNameMake, value); }
std::string PlayerPrefsManager::UsedNameGenerated() { return Get(kUsedNameGenerated); }
void PlayerPrefsManager::SetUsedNameGenerated(std::string_view value) {
  Set(kUsedNameGenerated, value);
}

int PlayerPrefsManager::SelectedCharacter() { return Get(kSelectedCharacter); }
void PlayerPrefsManager::SetSelectedCharacter(int value) { Set(kSelectedCharacter, value); }
// The stored number is cast without a range check, and an id never stored reads as the state
// numbered 0. The numeric values of CharacterState are thus part of the saved data: renumbering
// them would change what existing saves mean.
CharacterState PlayerPrefsManager::GetCharacterState(int id) {
  return static_cast<CharacterState>(PlayerPrefs::GetInt(IdKey(kCharacterStatePrefix, id), 0));
}
void PlayerPrefsManager::SetCharacterState(int id, CharacterState value) {
  PlayerPrefs::SetInt(IdKey(kCharacterStatePrefix, id), static_cast<int>(value));
}
int PlayerPrefsManager::BestScore() { return Get(kBestScore); }
void PlayerPrefsManager::SetBestScore(int value) { Set(kBestScore, value); }
int PlayerPrefsManager::Exp() { return Get(kExp); }
// Writes the experience alone and leaves the rank as it is; TakeExp is the method that moves both
// together.
void PlayerPrefsManager::SetExp(int value) { Set(kExp, value); }
int PlayerPrefsManager::MainRank() { return Get(kMainRank); }
void PlayerPrefsManager::SetMainRank(int value) { Set(kMainRank, value); }
int PlayerPrefsManager::GetShowAdNum(int characterId) {
  return PlayerPrefs::GetInt(IdKey(kShowAdNumPrefix, characterId), 0);
}
void PlayerPrefsManager::SetShowAdNum(int characterId, int value) {
  PlayerPrefs::SetInt(IdKey(kShowAdNumPrefix, characterId), value);
}

bool PlayerPrefsManager::FirstAccess() { return Get(kFirstAccess); }
void PlayerPrefsManager::SetFirstAccess(bool value) { Set(kFirstAccess, value); }
bool PlayerPrefsManager::FinishTutorial() { return Get(kFinishTutorial); }
void PlayerPrefsManager::SetFinishTutorial(bool value) { Set(kFinishTutorial, value); }
int PlayerPrefsManager::AccessDayNum() { return Get(kAccessDayNum); }
void PlayerPrefsManager::SetAccessDayNum(int value) { Set(kAccessDayNum, value); }
int PlayerPrefsManager::AccessDayInRowNum() { return Get(kAccessDayInRowNum); }
void PlayerPrefsManager::SetAccessDayInRowNum(int value) { Set(kAccessDayInRowNum, value); }

// Each part of the last access falls back on its own, so a record with only some keys stored mixes
// stored parts with those of the release date. UpdateLastAccess writes all five together.
int PlayerPrefsManager::LastAccessYear() { return Get(kLastAccessYear); }
void PlayerPrefsManager::SetLastAccessYear(int value) { Set(kLastAccessYear, value); }
int PlayerPrefsManager::LastAccessMonth() { return Get(kLastAccessMonth); }
void PlayerPrefsManager::SetLastAccessMonth(int value) { Set(kLastAccessMonth, value); }
int PlayerPrefsManager::LastAccessDay() { return Get(kLastAccessDay); }
void PlayerPrefsManager::SetLastAccessDay(int value) { Set(kLastAccessDay, value); }
int PlayerPrefsManager::LastAccessHour() { return Get(kLastAccessHour); }
void PlayerPrefsManager::SetLastAccessHour(int value) { Set(kLastAccessHour, value); }
int PlayerPrefsManager::LastAccessMinute() { return Get(kLastAccessMinute); }
void PlayerPrefsManager::SetLastAccessMinute(int value) { Set(kLastAccessMinute, value); }

bool PlayerPrefsManager::SoundState() { return Get(kSoundState); }
void PlayerPrefsManager::SetSoundState(bool value) { Set(kSoundState, value); }
bool PlayerPrefsManager::PlayedTodayGame() { return Get(kPlayedTodayGame); }
void PlayerPrefsManager::SetPlayedTodayGame(bool value) { Set(kPlayedTodayGame, value); }
bool PlayerPrefsManager::RateApp() { return Get(kRateApp); }
void PlayerPrefsManager::SetRateApp(bool value) { Set(kRateApp, value); }
bool PlayerPrefsManager::Social() { return Get(kSocial); }
void PlayerPrefsManager::SetSocial(bool value) { Set(kSocial, value); }
bool PlayerPrefsManager::TodayRateApp() { return Get(kTodayRateApp); }
void PlayerPrefsManager::SetTodayRateApp(bool value) { Set(kTodayRateApp, value); }
bool PlayerPrefsManager::HouseAdPopupState() { return Get(kHouseAdPopupState); }
void PlayerPrefsManager::SetHouseAdPopupState(bool value) { Set(kHouseAdPopupState, value); }

// The pop-up and the catalogue dates have separate keys, so updating one leaves the other alone.
// Neither keeps minutes.
int PlayerPrefsManager::LastUpdateHouseAdPopupYear() { return Get(kHouseAdPopupYear); }
void PlayerPrefsManager::SetLastUpdateHouseAdPopupYear(int value) { Set(kHouseAdPopupYear, value); }
int PlayerPrefsManager::LastUpdateHouseAdPopupMonth() { return Get(kHouseAdPopupMonth); }
void PlayerPrefsManager::SetLastUpdateHouseAdPopupMonth(int value) {
  Set(kHouseAdPopupMonth, value);
}
int PlayerPrefsManager::LastUpdateHouseAdPopupDay() { return Get(kHouseAdPopupDay); }
void PlayerPrefsManager::SetLastUpdateHouseAdPopupDay(int value) { Set(kHouseAdPopupDay, value); }
int PlayerPrefsManager::LastUpdateHouseAdPopupHour() { return Get(kHouseAdPopupHour); }
void PlayerPrefsManager::SetLastUpdateHouseAdPopupHour(int value) { Set(kHouseAdPopupHour, value); }
int PlayerPrefsManager::LastUpdateHouseAdNativeYear() { return Get(kHouseAdNativeYear); }
void PlayerPrefsManager::SetLastUpdateHouseAdNativeYear(int value) {
  Set(kHouseAdNativeYear, value);
}
int PlayerPrefsManager::LastUpdateHouseAdNativeMonth() { return Get(kHouseAdNativeMonth); }
void PlayerPrefsManager::SetLastUpdateHouseAdNativeMonth(int value) {
  Set(kHouseAdNativeMonth, value);
}
int PlayerPrefsManager::LastUpdateHouseAdNativeDay() { return Get(kHouseAdNativeDay); }
void PlayerPrefsManager::SetLastUpdateHouseAdNativeDay(int value) { Set(kHouseAdNativeDay, value); }
int PlayerPrefsManager::LastUpdateHouseAdNativeHour() { return Get(kHouseAdNativeHour); }
void PlayerPrefsManager::SetLastUpdateHouseAdNativeHour(int value) {
  Set(kHouseAdNativeHour, value);
}

int PlayerPrefsManager::NativeIndex() { return Get(kNativeIndex); }
void PlayerPrefsManager::SetNativeIndex(int value) { Set(kNativeIndex, value); }
int PlayerPrefsManager::NativeShowNum() { return Get(kNativeShowNum); }
void PlayerPrefsManager::SetNativeShowNum(int value) { Set(kNativeShowNum, value); }
bool PlayerPrefsManager::NativeClicked() { return Get(kNativeClicked); }
void PlayerPrefsManager::SetNativeClicked(bool value) { Set(kNativeClicked, value); }

// Reads any key by its raw name. Properties share one store with the keys above, so the name "Exp"
// reaches the same value as Exp(), and a new property needs a name not taken there.
int PlayerPrefsManager::GetProperty(std::string_view propertyName, int defalultValue) {
  return PlayerPrefs::GetInt(propertyName, defalultValue);
}
void PlayerPrefsManager::SetProperty(std::string_view propertyName, int value) {
  PlayerPrefs::SetInt(propertyName, value);
}

// Splits at commas and demands a decimal int in every piece: "3,17,5" gives 3, 17, 5 in that
// order, duplicates kept. An empty text is an empty list, but an empty piece, as in "3,,5" or
// "3,", throws std::invalid_argument, and so do spaces and numbers too large for an int.
std::vector<int> PlayerPrefsManager::StringToIntList(std::string_view str) {
  std::vector<int> list;
  if (str.empty()) return list;
  size_t begin = 0;
  while (true) {
    // After the last comma find returns npos; min turns that into the text's length, which also
    // ends the loop below.
    const size_t end = std::min(str.find(',', begin), str.size());
    std::string_view piece = str.substr(begin, end - begin);
    // from_chars accepts a minus sign but no plus, so a leading plus is taken off first.
    if (!piece.empty() && piece.front() == '+') piece.remove_prefix(1);
    int value = 0;
    const auto [last, error] = std::from_chars(piece.data(), piece.data() + piece.size(), value);
    // from_chars stops quietly at the first character that does not fit: "7x" would give 7 without
    // an error. Comparing `last` with the end of the piece rejects it.
    if (piece.empty() || error != std::errc() || last != piece.data() + piece.size())
      throw std::invalid_argument("StringToIntList: \"" +
                                  std::string(str.substr(begin, end - begin)) +
                                  "\" is not a decimal int");
    list.push_back(value);
    if (end == str.size()) break;
    begin = end + 1;
  }
  return list;
}

// The fallback is the release day at 00:00, so a damaged record counts as a last access on the
// release day, just like a fresh install.
DateTime PlayerPrefsManager::LastAccessDateTime() {
  return StoredDate("last access", LastAccessYear(), LastAccessMonth(), LastAccessDay(),
                    LastAccessHour(), LastAccessMinute(), ReleaseDayStart());
}

// The minute is passed as 0 because no key holds one. The fallback here is the full ReleaseDate,
// not the start of its day.
DateTime PlayerPrefsManager::LastUpdateHouseAdPopup() {
  return StoredDate("pop-up update", LastUpdateHouseAdPopupYear(), LastUpdateHouseAdPopupMonth(),
                    LastUpdateHouseAdPopupDay(), LastUpdateHouseAdPopupHour(), 0,
                    PublishManager::ReleaseDate());
}

DateTime PlayerPrefsManager::LastUpdateHouseAdNative() {
  return StoredDate("catalogue update", LastUpdateHouseAdNativeYear(),
                    LastUpdateHouseAdNativeMonth(), LastUpdateHouseAdNativeDay(),
                    LastUpdateHouseAdNativeHour(), 0, PublishManager::ReleaseDate());
}

// Only the hour is kept: an update at 14:45 reads back as 14:00, so time measured from it can come
// out up to an hour too long. All four parts must be written, as a part left out would keep its
// old value or its release default.
void PlayerPrefsManager::UpdateLastHouseAdPopupDate(const DateTime& dateTime) {
  SetLastUpdateHouseAdPopupYear(dateTime.Year());
  SetLastUpdateHouseAdPopupMonth(dateTime.Month());
  SetLastUpdateHouseAdPopupDay(dateTime.Day());
  SetLastUpdateHouseAdPopupHour(dateTime.Hour());
}

void PlayerPrefsManager::UpdateLastHouseAdNativeDate(const DateTime& dateTime) {
  SetLastUpdateHouseAdNativeYear(dateTime.Year());
  SetLastUpdateHouseAdNativeMonth(dateTime.Month());
  SetLastUpdateHouseAdNativeDay(dateTime.Day());
  SetLastUpdateHouseAdNativeHour(dateTime.Hour());
}

// The clock is read once so that the five parts describe one moment; separate reads could straddle
// midnight. The two day checks below compare with this record, so they have to be called before it
// is updated: afterwards the last access is today and both give false.
void PlayerPrefsManager::UpdateLastAccess() {
  const DateTime now = DateTime::Now();
  SetLastAccessYear(now.Year());
  SetLastAccessMonth(now.Month());
  SetLastAccessDay(now.Day());
  SetLastAccessHour(now.Hour());
  SetLastAccessMinute(now.Minute());
}

// True when the last access lies before the start of today. With a last access at 23:50 yesterday
// it is true ten minutes later; with one at 09:00 today it is false.
bool PlayerPrefsManager::CheckAfterDayAccess() { return DateTime::Today() > LastAccessDateTime(); }

// True when less than one whole day lies between the last access and the start of today. A last
// access at 10:00 yesterday is 14 hours back, 0 whole days, so true; one at 20:00 the day before
// is 28 hours back, 1 whole day, so false.
bool PlayerPrefsManager::CheckVeryNextDayAccess() {
  if (!CheckAfterDayAccess()) return false;
  return (DateTime::Today() - LastAccessDateTime()).Days() < 1;
}

// The experience at which `mainRank` is completed: the sum of the intervals of ranks 1 up to it.
// Rank 0 needs 0, rank 1 one expInterval, rank 2 three and rank 3 six (1 + 2 + 3). The table grows
// as far as the highest rank asked for, and later calls just look the total up.
int PlayerPrefsManager::GetTotalMainRankExp(int mainRank) {
  if (mainRank < 0)
    throw std::out_of_range("GetTotalMainRankExp: rank " + std::to_string(mainRank) +
                            " is negative");
  // The running engine's table; a call while several engines are alive and none is running
  // works its totals out afresh.
  RankTable* table = ServiceState<RankTable>::Find();
  std::vector<int> scratch;
  std::vector<int>& totals = table ? table->mainRankExpSumList : scratch;
  // Entry 0 is the total of rank 0. It must exist before the loop, which reads back().
  if (totals.empty()) totals.push_back(0);
  while (totals.size() <= static_cast<size_t>(mainRank)) {
    // Totals are held at the largest int; the ranks past the first such total all need it.
    if (totals.back() == kUnreachableExp) return kUnreachableExp;
    // The table's size is the next rank to fill: with totals for ranks 0 to 2 present, k is 3 and
    // three intervals are added to the total of rank 2.
    const int k = static_cast<int>(totals.size());
    totals.push_back(Mathf::SaturatingAdd(totals.back(), expInterval * k));
  }
  return totals[static_cast<size_t>(mainRank)];
}

// The experience that rank `mainRank` takes by itself: the step between the total of the rank
// before and its own, as long as the totals are below the largest int.
int PlayerPrefsManager::GetMainRankExpInterval(int mainRank) { return expInterval * mainRank; }

// Experience gathered within the current rank. At rank 3 with four intervals of experience, the
// total of rank 2 is three, so one of the three intervals rank 3 takes is done. The stored rank
// must be at least 1: with 0 the lookup of rank -1 throws std::out_of_range.
int PlayerPrefsManager::GetCurMainRankExp() { return Exp() - GetTotalMainRankExp(MainRank() - 1); }

// Falls by 5 with each place: rank 1 gives 50, rank 10 gives 5 and rank 11 gives 0. There is no
// lower bound, so ranks beyond 11 give negative values.
int PlayerPrefsManager::GetIngameRankExp(int ingameRank) { return 55 - 5 * ingameRank; }

// Adds experience and raises the rank past each total reached, several at once if need be. From
// rank 1 with no experience, a gain of three intervals meets the totals of rank 1 (one) and rank 2
// (three) but not of rank 3 (six), so the rank becomes 3. Reaching a total exactly is enough. The
// loop can only raise the rank, so a negative value lowers the experience and leaves the rank.
void PlayerPrefsManager::TakeExp(int value) {
  const int total = Mathf::SaturatingAdd(Exp(), value);
  // A rank whose total is held at the largest int is never reached, so ranks stop there.
  for (int needed;
       (needed = GetTotalMainRankExp(MainRank())) != kUnreachableExp && total >= needed;)
    SetMainRank(MainRank() + 1);
  // Stores the sum worked out before the loop, held at the largest int instead of wrapping round
  // to a negative number. The loop compares `total`, not Exp(), which still gives the old value
  // until here.
  SetExp(total);
}

}  // namespace rs
