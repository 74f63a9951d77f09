#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/ServiceField.h"
#include "platform/device/DateTime.h"

namespace rs {

/// Progress of one character, stored as its number.
enum class CharacterState { Lock = 0, New = 1, Unlock = 2, Played = 3 };

/// The one place that names and encodes what the framework keeps between runs. Every operation
/// is static, works without an instance and goes straight to the running engine's preference
/// store: getters read the key with its default, setters write it at once (the store reaches
/// the disk at the frame's end). Booleans are stored as 1 or 0 and read either as "non-zero" or
/// as "equals one", as each getter says. The date defaults come from PublishManager, whose
/// absence makes them throw std::logic_error.
class PlayerPrefsManager : public Component {
 private:
  /// The totals GetTotalMainRankExp has worked out, kept per engine (ServiceState).
  struct RankTable {
    std::vector<int> mainRankExpSumList;
  };

 public:
  /// Experience step per main rank.
  static constexpr int expInterval = 25;
  /// Cumulative experience needed to finish each main rank, filled on demand; empty until then.
  /// The running engine's: reading it gives a copy, assigning replaces it.
  static inline ServiceField<RankTable, &RankTable::mainRankExpSumList> mainRankExpSumList{
      "PlayerPrefsManager::mainRankExpSumList"};

  /// The running engine's live component, or null before one has started.
  static PlayerPrefsManager* Instance();
  /// How long ago the last recorded access was; set once at start-up by the lifecycle manager,
  /// kept per engine and never stored. Zero until set.
  static TimeSpan OfflineTime();
  static void SetOfflineTime(TimeSpan value);

  /// Claims Instance (a duplicate switches its object off) and ends the first access: a
  /// "FirstAccess" that reads true is stored as false.
  void Start() override;
  /// Does nothing; callers may call it to make sure the class is set up.
  static void Init() {}

  /// "Name", default "Player".
  static std::string Name();
  static void SetName(std::string_view value);
  /// "CountryName", default empty.
  static std::string CountryName();
  static void SetCountryName(std::string_view value);
  /// "UsedNameMake": comma list of the made-up names' indices already used, default empty.
  static std::string UsedNameMake();
  static void SetUsedNameMake(std::string_view value);
  /// "UsedNameGenerated": the same for generated names, default empty.
  static std::string UsedNameGenerated();
  static void SetUsedNameGenerated(std::string_view value);
  /// "SelectedCharecter" (spelled so in stored files), default 0.
  static int SelectedCharacter();
  static void SetSelectedCharacter(int value);
  /// "CharacterState" + id, default Lock.
  static CharacterState GetCharacterState(int id);
  static void SetCharacterState(int id, CharacterState value);
  /// "BestScore", default 0.
  static int BestScore();
  static void SetBestScore(int value);
  /// "Exp", default 0.
  static int Exp();
  static void SetExp(int value);
  /// "MainRank", default 1.
  static int MainRank();
  static void SetMainRank(int value);
  /// "ShowAdNum" + characterId, default 0.
  static int GetShowAdNum(int characterId);
  static void SetShowAdNum(int characterId, int value);
  /// "FirstAccess", non-zero, default true.
  static bool FirstAccess();
  static void SetFirstAccess(bool value);
  /// "FinishTutorial", non-zero, default false.
  static bool FinishTutorial();
  static void SetFinishTutorial(bool value);
  /// "AccessDayNum", default 0.
  static int AccessDayNum();
  static void SetAccessDayNum(int value);
  /// "AccessDayInRowNum", default 1.
  static int AccessDayInRowNum();
  static void SetAccessDayInRowNum(int value);
  /// "LastAccessYear", "LastAccessMonth", "LastAccessDay": default the release date's parts.
  static int LastAccessYear();
  static void SetLastAccessYear(int value);
  static int LastAccessMonth();
  static void SetLastAccessMonth(int value);
  static int LastAccessDay();
  static void SetLastAccessDay(int value);
  /// "LastAccessHour", "LastAccessMinute", default 0.
  static int LastAccessHour();
  static void SetLastAccessHour(int value);
  static int LastAccessMinute();
  static void SetLastAccessMinute(int value);
  /// "SoundState", equals one, default true.
  static bool SoundState();
  static void SetSoundState(bool value);
  /// "PlayedTodayGame", non-zero, default false.
  static bool PlayedTodayGame();
  static void SetPlayedTodayGame(bool value);
  /// "RateApp", non-zero, default false.
  static bool RateApp();
  static void SetRateApp(bool value);
  /// "Social", non-zero, default false.
  static bool Social();
  static void SetSocial(bool value);
  /// "TodayRateApp", non-zero, default false.
  static bool TodayRateApp();
  static void SetTodayRateApp(bool value);
  /// "HouseAdPopupState", equals one, default true.
  static bool HouseAdPopupState();
  static void SetHouseAdPopupState(bool value);
  /// "HouseAdPopupYear" ... "Hour": default PublishManager's releaseYear ... releaseHour.
  static int LastUpdateHouseAdPopupYear();
  static void SetLastUpdateHouseAdPopupYear(int value);
  static int LastUpdateHouseAdPopupMonth();
  static void SetLastUpdateHouseAdPopupMonth(int value);
  static int LastUpdateHouseAdPopupDay();
  static void SetLastUpdateHouseAdPopupDay(int value);
  static int LastUpdateHouseAdPopupHour();
  static void SetLastUpdateHouseAdPopupHour(int value);
  /// "HouseAdNativeYear" ... "Hour": default PublishManager's releaseYear ... releaseHour.
  static int LastUpdateHouseAdNativeYear();
  static void SetLastUpdateHouseAdNativeYear(int value);
  static int LastUpdateHouseAdNativeMonth();
  static void SetLastUpdateHouseAdNativeMonth(int value);
  static int LastUpdateHouseAdNativeDay();
  static void SetLastUpdateHouseAdNativeDay(int value);
  static int LastUpdateHouseAdNativeHour();
  static void SetLastUpdateHouseAdNativeHour(int value);
  /// "NativeIndex", default 0.
  static int NativeIndex();
  static void SetNativeIndex(int value);
  /// "NativeShowNum", default 0.
  static int NativeShowNum();
  static void SetNativeShowNum(int value);
  /// "NativeClicked", non-zero, default false.
  static bool NativeClicked();
  static void SetNativeClicked(bool value);
  /// A free int property of the game under the caller's name.
  static int GetProperty(std::string_view propertyName, int defalultValue = 0);
  static void SetProperty(std::string_view propertyName, int value);

  /// The decimal ints of a comma list, in order; empty for "". Throws std::invalid_argument
  /// when a piece is not a decimal int.
  static std::vector<int> StringToIntList(std::string_view str);

  /// The last access (the five last-access keys, second 0). Stored parts that form no date (a
  /// damaged store) read as missing keys do, the release date at 00:00, with one logged warning
  /// per start.
  static DateTime LastAccessDateTime();
  /// The pop-up's and the panel catalogue's last update (four keys each, minute 0); parts that
  /// form no date read as missing keys do, the release date and hour, with one warning per start.
  static DateTime LastUpdateHouseAdPopup();
  static DateTime LastUpdateHouseAdNative();
  /// Stores year, month, day and hour of `dateTime` under the four keys; minutes are dropped.
  static void UpdateLastHouseAdPopupDate(const DateTime& dateTime);
  static void UpdateLastHouseAdNativeDate(const DateTime& dateTime);
  /// Stores the app clock's present year, month, day, hour and minute (one reading) as the last
  /// access.
  static void UpdateLastAccess();
  /// True when the last access lies on an earlier calendar day than today.
  static bool CheckAfterDayAccess();
  /// True when the last access lies on an earlier day and less than one whole day before today's
  /// midnight: yesterday, as opposed to two or more days back.
  static bool CheckVeryNextDayAccess();

  /// Raises "Exp" by `value` and "MainRank" by one for every rank total the new experience
  /// reaches (one write per rank). Experience is held at the largest or smallest int instead of
  /// wrapping, and ranks stop at the first whose total does not fit an int.
  static void TakeExp(int value);
  /// Experience needed to finish `mainRank` ranks: 25 r (r + 1) / 2, held at the largest int
  /// from the first rank beyond it on. Throws std::out_of_range for a negative rank.
  static int GetTotalMainRankExp(int mainRank);
  /// Experience gained within the current main rank.
  static int GetCurMainRankExp();
  /// The experience span of `mainRank`: 25 times the rank.
  static int GetMainRankExpInterval(int mainRank);
  /// Experience an in-game rank gives: 55 - 5 r, without lower bound.
  static int GetIngameRankExp(int ingameRank);

 private:
  struct Registry;
};

}  // namespace rs
