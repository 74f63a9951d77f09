#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "framework/services/EngineSingleton.h"
#include "platform/core/Component.h"
#include "platform/core/Reflection.h"

namespace rs {

class Sprite;
class SpriteAtlas;
class TextAsset;

/// Player names and countries for a game to show: random names from two English name lists
/// without repeats (the indices used are kept in the preferences, so names repeat only once a
/// whole list has been used), random countries weighted towards the favoured ones and the
/// player's own, and country flags. One manager per run; its lists are read when it is created
/// and every operation is static. Draws use the shared generator (Random).
class IoGameManager : public Component {
 public:
  /// Names of the framework's text data files.
  static constexpr const char* CharacterListFileName = "character_list";
  static constexpr const char* CharacterColorFileName = "character_color";
  static constexpr const char* CharacterOrderFileName = "character_order";
  static constexpr const char* CharacterUnlockFileName = "character_unlock";
  static constexpr const char* CountryNamesFileName = "country_names";
  static constexpr const char* CountryNamesHighFileName = "country_names_high";
  static constexpr const char* EnglishNamesMakeFileName = "english_names_make";
  static constexpr const char* EnglishNamesGeneratedFileName = "english_names_generated";
  /// The longest name GetRandomName returns, in characters.
  static constexpr size_t kMaxNameLength = 11;

  /// The live manager, or null.
  static IoGameManager* Instance() { return EngineSingleton<IoGameManager>::Get(); }

  /// Every country name, the favoured ones, and the two English name lists, as read at
  /// creation (empty before).
  static const std::vector<std::string>& CountryNames();
  static const std::vector<std::string>& CountryNamesHigh();
  static const std::vector<std::string>& EnglishNamesMake();
  static const std::vector<std::string>& EnglishNamesGenerated();

  /// Half the time GenerateRandomName(); otherwise an unused name of the first list (one draw in
  /// ten) or of the second, marked used, sometimes followed by "_" and two digits or by four
  /// digits, cut to 11 characters. Throws std::logic_error when the list drawn from is empty.
  static std::string GetRandomName();
  /// "Player" and five random lowercase letters or digits: always 11 characters.
  static std::string GenerateRandomName();
  /// Three draws in ten the player's own country ("CountryName", empty when never set), six a
  /// favoured country, one a country outside the favoured list; when every country is
  /// favoured, a favoured one. Throws std::logic_error when the list drawn from is empty.
  static std::string GetRandomCountryName();
  /// The flag of `countryName` (accented "Réunion" and "Côte d’Ivoire" find the flags named
  /// without accents), or null when there is none.
  static std::shared_ptr<Sprite> GetCountryFlag(std::string_view countryName);

  /// Indices of the first list's names not used yet, in order; built from the stored record on
  /// first use, and refilled with every index (the record cleared) when found empty later.
  static const std::vector<int>& UnusedNameMake();
  static const std::vector<int>& UnusedNameGenerated();
  /// Marks the name at `num` used: out of the unused list, onto the stored record.
  static void AddUsedNameMake(int num);
  static void AddUsedNameGenerated(int num);
  /// The stored records ("UsedNameMake", "UsedNameGenerated"): used indices in use order,
  /// joined by ",".
  static std::string UsedNameMake();
  static void SetUsedNameMake(std::string_view value);
  static std::string UsedNameGenerated();
  static void SetUsedNameGenerated(std::string_view value);

  /// Claims the manager's place (a duplicate switches its object off), reads the four lists and
  /// files the atlas's flags by name.
  void Awake() override;

  /// Editor fields: flagAtlas, CountryNamesFile, CountryNamesHighFile, EnglishNamesMakeFile,
  /// EnglishNamesGeneratedFile.
  static void Reflect(FieldList<IoGameManager>& f);

  /// Flag sprites, one per country, named by country.
  std::shared_ptr<SpriteAtlas> flagAtlas;
  std::shared_ptr<TextAsset> CountryNamesFile;
  std::shared_ptr<TextAsset> CountryNamesHighFile;
  std::shared_ptr<TextAsset> EnglishNamesMakeFile;
  std::shared_ptr<TextAsset> EnglishNamesGeneratedFile;

  /// A country list: lines split at "\n" (after "\r\n" became "\n"), empty ones kept.
  static std::vector<std::string> ParseCountryList(std::string_view text);
  /// A name list: the first tab-separated field of each line, up to the first line whose first
  /// field is empty.
  static std::vector<std::string> ParseNameList(std::string_view text);
};

}  // namespace rs
