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
#include "platform/math/Mathf.h"
#include "platform/storage/PlayerPrefs.h"

namespace rs {

std::vector<int> PlayerPrefsManager::mainRankExpSumList;
/// One engine's live component and its offline time.
struct PlayerPrefsManager::Registry : EngineExtension {
  Handle<PlayerPrefsManager> live;
  TimeSpan offlineTime;
};

namespace {

/// The total of a rank whose experience does not fit an int.
constexpr int kUnreachableExp = std::numeric_limits<int>::max();

int Int(std::string_view key, int defaultValue) { return PlayerPrefs::GetInt(key, defaultValue); }
void SetInt(std::string_view key, int value) { PlayerPrefs::SetInt(key, value); }
/// True when the stored value is not 0.
bool NonZero(std::string_view key, bool defaultValue) {
  return PlayerPrefs::GetInt(key, defaultValue ? 1 : 0) != 0;
}
/// True only when the stored value is exactly 1.
bool EqualsOne(std::string_view key, bool defaultValue) {
  return PlayerPrefs::GetInt(key, defaultValue ? 1 : 0) == 1;
}
void SetBool(std::string_view key, bool value) { PlayerPrefs::SetInt(key, value ? 1 : 0); }

/// A key made of a prefix and a decimal id, without separator ("CharacterState3").
std::string IdKey(std::string_view prefix, int id) {
  return std::string(prefix) + std::to_string(id);
}

const PublishManager& Publish() {
  const PublishManager* publish = PublishManager::Instance();
  if (!publish)
    throw std::logic_error("PlayerPrefsManager: the date defaults need a PublishManager");
  return *publish;
}

/// The stored date records whose damage was reported in this engine: each is warned about once
/// per start, however often it is read.
struct DamagedDateWarnings : EngineExtension {
  std::vector<std::string> reported;
};

/// The stored date, or `missing` (what the record reads as when its keys are absent) when the
/// parts form none, with one warning per record and start.
DateTime StoredDate(std::string_view what, int year, int month, int day, int hour, int minute,
                    const DateTime& missing) {
  if (auto date = DateTime::FromParts(year, month, day, hour, minute)) return *date;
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
  return *DateTime::FromParts(release.Year(), release.Month(), release.Day(), 0, 0);
}

}  // namespace

PlayerPrefsManager* PlayerPrefsManager::Instance() {
  Engine* engine = Engine::Current();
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
  engine->Extension<Registry>().offlineTime = value;
}

void PlayerPrefsManager::Start() {
  Registry& registry = GetEngine().Extension<Registry>();
  if (registry.live && registry.live.Get() != this) {
    GetGameObject().SetActive(false);
    return;
  }
  registry.live = this;
  if (FirstAccess()) SetFirstAccess(false);
}

std::string PlayerPrefsManager::Name() { return PlayerPrefs::GetString("Name", "Player"); }
void PlayerPrefsManager::SetName(std::string_view value) { PlayerPrefs::SetString("Name", value); }
std::string PlayerPrefsManager::CountryName() { return PlayerPrefs::GetString("CountryName"); }
void PlayerPrefsManager::SetCountryName(std::string_view value) {
  PlayerPrefs::SetString("CountryName", value);
}
std::string PlayerPrefsManager::UsedNameMake() { return PlayerPrefs::GetString("UsedNameMake"); }
void PlayerPrefsManager::SetUsedNameMake(std::string_view value) {
  PlayerPrefs::SetString("UsedNameMake", value);
}
std::string PlayerPrefsManager::UsedNameGenerated() {
  return PlayerPrefs::GetString("UsedNameGenerated");
}
void PlayerPrefsManager::SetUsedNameGenerated(std::string_view value) {
  PlayerPrefs::SetString("UsedNameGenerated", value);
}

int PlayerPrefsManager::SelectedCharacter() { return Int("SelectedCharecter", 0); }
void PlayerPrefsManager::SetSelectedCharacter(int value) { SetInt("SelectedCharecter", value); }
CharacterState PlayerPrefsManager::GetCharacterState(int id) {
  return static_cast<CharacterState>(Int(IdKey("CharacterState", id), 0));
}
void PlayerPrefsManager::SetCharacterState(int id, CharacterState value) {
  SetInt(IdKey("CharacterState", id), static_cast<int>(value));
}
int PlayerPrefsManager::BestScore() { return Int("BestScore", 0); }
void PlayerPrefsManager::SetBestScore(int value) { SetInt("BestScore", value); }
int PlayerPrefsManager::Exp() { return Int("Exp", 0); }
void PlayerPrefsManager::SetExp(int value) { SetInt("Exp", value); }
int PlayerPrefsManager::MainRank() { return Int("MainRank", 1); }
void PlayerPrefsManager::SetMainRank(int value) { SetInt("MainRank", value); }
int PlayerPrefsManager::GetShowAdNum(int characterId) {
  return Int(IdKey("ShowAdNum", characterId), 0);
}
void PlayerPrefsManager::SetShowAdNum(int characterId, int value) {
  SetInt(IdKey("ShowAdNum", characterId), value);
}

bool PlayerPrefsManager::FirstAccess() { return NonZero("FirstAccess", true); }
void PlayerPrefsManager::SetFirstAccess(bool value) { SetBool("FirstAccess", value); }
bool PlayerPrefsManager::FinishTutorial() { return NonZero("FinishTutorial", false); }
void PlayerPrefsManager::SetFinishTutorial(bool value) { SetBool("FinishTutorial", value); }
int PlayerPrefsManager::AccessDayNum() { return Int("AccessDayNum", 0); }
void PlayerPrefsManager::SetAccessDayNum(int value) { SetInt("AccessDayNum", value); }
int PlayerPrefsManager::AccessDayInRowNum() { return Int("AccessDayInRowNum", 1); }
void PlayerPrefsManager::SetAccessDayInRowNum(int value) { SetInt("AccessDayInRowNum", value); }

int PlayerPrefsManager::LastAccessYear() {
  return Int("LastAccessYear", PublishManager::ReleaseDate().Year());
}
void PlayerPrefsManager::SetLastAccessYear(int value) { SetInt("LastAccessYear", value); }
int PlayerPrefsManager::LastAccessMonth() {
  return Int("LastAccessMonth", PublishManager::ReleaseDate().Month());
}
void PlayerPrefsManager::SetLastAccessMonth(int value) { SetInt("LastAccessMonth", value); }
int PlayerPrefsManager::LastAccessDay() {
  return Int("LastAccessDay", PublishManager::ReleaseDate().Day());
}
void PlayerPrefsManager::SetLastAccessDay(int value) { SetInt("LastAccessDay", value); }
int PlayerPrefsManager::LastAccessHour() { return Int("LastAccessHour", 0); }
void PlayerPrefsManager::SetLastAccessHour(int value) { SetInt("LastAccessHour", value); }
int PlayerPrefsManager::LastAccessMinute() { return Int("LastAccessMinute", 0); }
void PlayerPrefsManager::SetLastAccessMinute(int value) { SetInt("LastAccessMinute", value); }

bool PlayerPrefsManager::SoundState() { return EqualsOne("SoundState", true); }
void PlayerPrefsManager::SetSoundState(bool value) { SetBool("SoundState", value); }
bool PlayerPrefsManager::PlayedTodayGame() { return NonZero("PlayedTodayGame", false); }
void PlayerPrefsManager::SetPlayedTodayGame(bool value) { SetBool("PlayedTodayGame", value); }
bool PlayerPrefsManager::RateApp() { return NonZero("RateApp", false); }
void PlayerPrefsManager::SetRateApp(bool value) { SetBool("RateApp", value); }
bool PlayerPrefsManager::Social() { return NonZero("Social", false); }
void PlayerPrefsManager::SetSocial(bool value) { SetBool("Social", value); }
bool PlayerPrefsManager::TodayRateApp() { return NonZero("TodayRateApp", false); }
void PlayerPrefsManager::SetTodayRateApp(bool value) { SetBool("TodayRateApp", value); }
bool PlayerPrefsManager::HouseAdPopupState() { return EqualsOne("HouseAdPopupState", true); }
void PlayerPrefsManager::SetHouseAdPopupState(bool value) { SetBool("HouseAdPopupState", value); }

int PlayerPrefsManager::LastUpdateHouseAdPopupYear() {
  return Int("HouseAdPopupYear", Publish().releaseYear);
}
void PlayerPrefsManager::SetLastUpdateHouseAdPopupYear(int value) {
  SetInt("HouseAdPopupYear", value);
}
int PlayerPrefsManager::LastUpdateHouseAdPopupMonth() {
  return Int("HouseAdPopupMonth", Publish().releaseMonth);
}
void PlayerPrefsManager::SetLastUpdateHouseAdPopupMonth(int value) {
  SetInt("HouseAdPopupMonth", value);
}
int PlayerPrefsManager::LastUpdateHouseAdPopupDay() {
  return Int("HouseAdPopupDay", Publish().releaseDay);
}
void PlayerPrefsManager::SetLastUpdateHouseAdPopupDay(int value) {
  SetInt("HouseAdPopupDay", value);
}
int PlayerPrefsManager::LastUpdateHouseAdPopupHour() {
  return Int("HouseAdPopupHour", Publish().releaseHour);
}
void PlayerPrefsManager::SetLastUpdateHouseAdPopupHour(int value) {
  SetInt("HouseAdPopupHour", value);
}
int PlayerPrefsManager::LastUpdateHouseAdNativeYear() {
  return Int("HouseAdNativeYear", Publish().releaseYear);
}
void PlayerPrefsManager::SetLastUpdateHouseAdNativeYear(int value) {
  SetInt("HouseAdNativeYear", value);
}
int PlayerPrefsManager::LastUpdateHouseAdNativeMonth() {
  return Int("HouseAdNativeMonth", Publish().releaseMonth);
}
void PlayerPrefsManager::SetLastUpdateHouseAdNativeMonth(int value) {
  SetInt("HouseAdNativeMonth", value);
}
int PlayerPrefsManager::LastUpdateHouseAdNativeDay() {
  return Int("HouseAdNativeDay", Publish().releaseDay);
}
void PlayerPrefsManager::SetLastUpdateHouseAdNativeDay(int value) {
  SetInt("HouseAdNativeDay", value);
}
int PlayerPrefsManager::LastUpdateHouseAdNativeHour() {
  return Int("HouseAdNativeHour", Publish().releaseHour);
}
void PlayerPrefsManager::SetLastUpdateHouseAdNativeHour(int value) {
  SetInt("HouseAdNativeHour", value);
}

int PlayerPrefsManager::NativeIndex() { return Int("NativeIndex", 0); }
void PlayerPrefsManager::SetNativeIndex(int value) { SetInt("NativeIndex", value); }
int PlayerPrefsManager::NativeShowNum() { return Int("NativeShowNum", 0); }
void PlayerPrefsManager::SetNativeShowNum(int value) { SetInt("NativeShowNum", value); }
bool PlayerPrefsManager::NativeClicked() { return NonZero("NativeClicked", false); }
void PlayerPrefsManager::SetNativeClicked(bool value) { SetBool("NativeClicked", value); }

int PlayerPrefsManager::GetProperty(std::string_view propertyName, int defalultValue) {
  return Int(propertyName, defalultValue);
}
void PlayerPrefsManager::SetProperty(std::string_view propertyName, int value) {
  SetInt(propertyName, value);
}

std::vector<int> PlayerPrefsManager::StringToIntList(std::string_view str) {
  std::vector<int> list;
  if (str.empty()) return list;
  size_t begin = 0;
  while (true) {
    const size_t end = std::min(str.find(',', begin), str.size());
    std::string_view piece = str.substr(begin, end - begin);
    if (!piece.empty() && piece.front() == '+') piece.remove_prefix(1);
    int value = 0;
    const auto [last, error] = std::from_chars(piece.data(), piece.data() + piece.size(), value);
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

DateTime PlayerPrefsManager::LastAccessDateTime() {
  return StoredDate("last access", LastAccessYear(), LastAccessMonth(), LastAccessDay(),
                    LastAccessHour(), LastAccessMinute(), ReleaseDayStart());
}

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

void PlayerPrefsManager::UpdateLastAccess() {
  const DateTime now = DateTime::Now();
  SetLastAccessYear(now.Year());
  SetLastAccessMonth(now.Month());
  SetLastAccessDay(now.Day());
  SetLastAccessHour(now.Hour());
  SetLastAccessMinute(now.Minute());
}

bool PlayerPrefsManager::CheckAfterDayAccess() { return DateTime::Today() > LastAccessDateTime(); }

bool PlayerPrefsManager::CheckVeryNextDayAccess() {
  if (!CheckAfterDayAccess()) return false;
  return (DateTime::Today() - LastAccessDateTime()).Days() < 1;
}

int PlayerPrefsManager::GetTotalMainRankExp(int mainRank) {
  if (mainRank < 0)
    throw std::out_of_range("GetTotalMainRankExp: rank " + std::to_string(mainRank) +
                            " is negative");
  if (mainRankExpSumList.empty()) mainRankExpSumList.push_back(0);
  while (mainRankExpSumList.size() <= static_cast<size_t>(mainRank)) {
    // Totals are held at the largest int; the ranks past the first such total all need it.
    if (mainRankExpSumList.back() == kUnreachableExp) return kUnreachableExp;
    const int k = static_cast<int>(mainRankExpSumList.size());
    mainRankExpSumList.push_back(Mathf::SaturatingAdd(mainRankExpSumList.back(), expInterval * k));
  }
  return mainRankExpSumList[static_cast<size_t>(mainRank)];
}

int PlayerPrefsManager::GetMainRankExpInterval(int mainRank) { return expInterval * mainRank; }

int PlayerPrefsManager::GetCurMainRankExp() { return Exp() - GetTotalMainRankExp(MainRank() - 1); }

int PlayerPrefsManager::GetIngameRankExp(int ingameRank) { return 55 - 5 * ingameRank; }

void PlayerPrefsManager::TakeExp(int value) {
  const int total = Mathf::SaturatingAdd(Exp(), value);
  // A rank whose total is held at the largest int is never reached, so ranks stop there.
  for (int needed;
       (needed = GetTotalMainRankExp(MainRank())) != kUnreachableExp && total >= needed;)
    SetMainRank(MainRank() + 1);
  SetExp(total);
}

}  // namespace rs
