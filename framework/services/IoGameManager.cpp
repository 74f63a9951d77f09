/*
 * Supplies random player names, random countries and country flags from text lists and a sprite
 * atlas. Awake parses the assets into a NameLists kept per engine, and the static functions read
 * that state through Lists(). Each English name list also has a record of used indices in
 * PlayerPrefs, from which Unused() builds the indices still free, so a name doesn't come up again
 * until its list is used up. Drawing from a list therefore changes stored data as well as memory.
 */
#include "framework/services/IoGameManager.h"

#include <algorithm>
#include <optional>
#include <stdexcept>
#include <unordered_map>

#include "framework/services/PlayerPrefsManager.h"
#include "platform/core/ServiceState.h"
#include "platform/device/PhoneBridge.h"
#include "platform/device/Region.h"
#include "platform/math/Random.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/storage/TextAsset.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/SpriteAtlas.h"

namespace rs {

namespace {

constexpr std::string_view kCloneSuffix = "(Clone)";
constexpr const char* kUsedNameMakeKey = "UsedNameMake";
constexpr const char* kUsedNameGeneratedKey = "UsedNameGenerated";
// Draws out of 100 that choose a branch.
constexpr int kGeneratedNameDraws = 50;
constexpr int kMakeNameDraws = 60;  // 50 to 59: the first list
// Draws 0 to 9 add an underscore and two digits, 10 to 39 add four digits, and 40 to 99 leave the
// name as it is.
constexpr int kUnderscoreSuffixDraws = 10;
constexpr int kFourDigitSuffixDraws = 40;  // 10 to 39
constexpr int kOwnCountryDraws = 30;
// The remaining draws, 90 to 99, go to countries outside the favoured list.
constexpr int kFavouredCountryDraws = 90;  // 30 to 89
constexpr int kGeneratedNameCharacters = 5;
// The flags filed under their unaccented names; the apostrophe is U+2019.
constexpr const char* kReunion = "Reunion";
constexpr const char* kCoteDIvoire = "Cote d\u2019Ivoire";

// For the two optionals, "no value" means not yet built from the stored record, while an empty
// vector means every name is used. Unused() treats the two differently.
struct NameLists {
  std::vector<std::string> countryNames;
  std::vector<std::string> countryNamesHigh;
  std::vector<std::string> englishNamesMake;
  std::vector<std::string> englishNamesGenerated;
  std::unordered_map<std::string, std::shared_ptr<Sprite>> flagList;
  std::optional<std::vector<int>> unusedNameMake;
  std::optional<std::vector<int>> unusedNameGenerated;
};

using NameService = ServiceState<NameLists>;

// Turns a null state into an exception that names the calling operation, so the callers can work
// with a plain reference.
NameLists& Lists(const char* call) {
  if (NameLists* lists = NameService::For(call)) return *lists;
  throw std::logic_error(std::string(call) + ": several engines are alive and none is running");
}

/// One of the two English name lists with its unused indices and stored record.
struct NameList {
  // Member pointers and not pointers to data, so that one constant serves every engine: they are
  // applied to the NameLists that Lists() returns at the time of the call.
  std::vector<std::string> NameLists::*names;
  std::optional<std::vector<int>> NameLists::*unused;
  const char* key;
  const char* operation;
};

constexpr NameList kMake{&NameLists::englishNamesMake, &NameLists::unusedNameMake, kUsedNameMakeKey,
                         "IoGameManager::UnusedNameMake"};
constexpr NameList kGenerated{&NameLists::englishNamesGenerated, &NameLists::unusedNameGenerated,
                              kUsedNameGeneratedKey, "IoGameManager::UnusedNameGenerated"};

std::vector<int> AllIndices(size_t count) {
  std::vector<int> indices(count);
  for (size_t i = 0; i < count; ++i) indices[i] = static_cast<int>(i);
  return indices;
}

// On first use the free indices are rebuilt from the record: five names with "1,3" stored give 0,
// 2, 4. A list found empty on a later call starts a new round, which clears the record as well,
// since otherwise the next rebuild would count the old names as used. A list just built from a
// full record is returned empty and refilled by the next call.
std::vector<int>& Unused(const NameList& list) {
  NameLists& lists = Lists(list.operation);
  std::optional<std::vector<int>>& unused = lists.*list.unused;
  const size_t count = (lists.*list.names).size();
  if (!unused) {
    // Each index stored as used cancels one occurrence of itself; an index beyond the list
    // matches nothing.
    std::vector<int> used = PlayerPrefsManager::StringToIntList(PlayerPrefs::GetString(list.key));
    unused.emplace();
    for (int i = 0; i < static_cast<int>(count); ++i) {
      if (auto it = std::find(used.begin(), used.end(), i); it != used.end())
        used.erase(it);
      else
        unused->push_back(i);
    }
  } else if (unused->empty()) {
    // The whole list has been used: start over.
    PlayerPrefs::SetString(list.key, "");
    *unused = AllIndices(count);
  }
  return *unused;
}

// Unused() has to run before the record is read, because it may clear the record for a new round.
// With "1,3" stored, adding 4 writes "1,3,4"; an index that isn't free is still appended.
void AddUsed(const NameList& list, int num) {
  std::vector<int>& unused = Unused(list);
  if (auto it = std::find(unused.begin(), unused.end(), num); it != unused.end()) unused.erase(it);
  const std::string record = PlayerPrefs::GetString(list.key);
  PlayerPrefs::SetString(list.key,
                         record.empty() ? std::to_string(num) : record + "," + std::to_string(num));
}

// The upper bound of Random::Range is treated as excluded throughout, so this gives one character
// from 0 to 9.
std::string Digit() { return std::to_string(Random::Range(0, 10)); }

// Cuts `text` to its first `count` characters, never inside one.
std::string FirstCharacters(const std::string& text, size_t count) {
  size_t pos = 0;
  for (size_t n = 0; n < count && pos < text.size(); ++n) {
    // Steps over the first byte of a character, then over its UTF-8 continuation bytes, whose top
    // bits are 10. The two-byte "é" therefore counts as one character.
    ++pos;
    while (pos < text.size() && (static_cast<unsigned char>(text[pos]) & 0xC0) == 0x80) ++pos;
  }
  return text.substr(0, pos);
}

// Turns "France(Clone)" into "France", the form flags are looked up by. The search starts from the
// beginning after each removal, so it also catches a suffix formed by joining the parts around a
// removed one.
std::string WithoutClone(std::string name) {
  for (size_t at = name.find(kCloneSuffix); at != std::string::npos; at = name.find(kCloneSuffix))
    name.erase(at, kCloneSuffix.size());
  return name;
}

// Splits at "\n" and always ends with the text after the last break, so "A\r\nB\n" gives "A", "B"
// and an empty line.
std::vector<std::string> Lines(std::string_view text) {
  std::vector<std::string> lines;
  std::string current;
  for (size_t i = 0; i < text.size(); ++i) {
    // Only a carriage return directly before a line feed is dropped; one standing alone stays in
    // the text.
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
    if (text[i] == '\n') {
      lines.push_back(std::move(current));
      // A moved-from string has an unspecified value, so it is cleared before the next line is
      // collected.
      current.clear();
    } else {
      current.push_back(text[i]);
    }
  }
  lines.push_back(std::move(current));
  return lines;
}

// An asset that isn't set gives an empty list instead of an error; a later draw from that list is
// where Pick throws.
std::vector<std::string> Read(const std::shared_ptr<TextAsset>& asset, bool names) {
  if (!asset) return {};
  return names ? IoGameManager::ParseNameList(asset->Text())
               : IoGameManager::ParseCountryList(asset->Text());
}

// Callers draw the index from 0 up to the list's size. An empty list has no valid index, so the
// bounds test reports it before anything is read.
template <class T>
const T& Pick(const std::vector<T>& list, int index, const char* what) {
  if (index < 0 || static_cast<size_t>(index) >= list.size())
    throw std::logic_error(std::string("IoGameManager: ") + what + " is empty");
  return list[static_cast<size_t>(index)];
}

}  // namespace

void IoGameManager::Reflect(FieldList<IoGameManager>& f) {
  f.Field("flagAtlas", &IoGameManager::flagAtlas);
  f.Field("CountryNamesFile", &IoGameManager::CountryNamesFile);
  f.Field("CountryNamesHighFile", &IoGameManager::CountryNamesHighFile);
  f.Field("EnglishNamesMakeFile", &IoGameManager::EnglishNamesMakeFile);
  f.Field("EnglishNamesGeneratedFile", &IoGameManager::EnglishNamesGeneratedFile);
}

// Only the manager that wins the claim loads its files, so a duplicate can't replace the lists in
// use. The stored records are left alone, and used names stay used across runs.
void IoGameManager::Awake() {
  if (!EngineSingleton<IoGameManager>::Claim(*this)) return;
  NameLists& lists = NameService::Of(GetEngine());
  lists.countryNames = Read(CountryNamesFile, false);
  lists.countryNamesHigh = Read(CountryNamesHighFile, false);
  lists.englishNamesMake = Read(EnglishNamesMakeFile, true);
  lists.englishNamesGenerated = Read(EnglishNamesGeneratedFile, true);
  // The unused indices refer to these lists: they are built again on first use.
  lists.unusedNameMake.reset();
  lists.unusedNameGenerated.reset();
  // Flags of an earlier atlas are dropped even if this manager has none, in which case
  // GetCountryFlag finds nothing.
  lists.flagList.clear();
  if (flagAtlas) {
    std::vector<std::shared_ptr<Sprite>> flags;
    flagAtlas->GetSprites(flags);
    // Names are compared after the suffix is removed, so of two sprites with the same remaining
    // name the later one is kept. std::move is only a cast here: Name() is read before the pointer
    // is handed over.
    for (std::shared_ptr<Sprite>& flag : flags)
      lists.flagList[WithoutClone(flag->Name())] = std::move(flag);
  }
}

std::vector<std::string> IoGameManager::ParseCountryList(std::string_view text) {
  return Lines(text);
}

// Keeps the part of each line before its first tab and stops at the first line where that part is
// empty: "Ann\tx", "Bob", "", "Cid" gives Ann and Bob. A line that starts with a tab ends the list
// too.
std::vector<std::string> IoGameManager::ParseNameList(std::string_view text) {
  std::vector<std::string> names;
  for (std::string& line : Lines(text)) {
    // Without a tab, find returns npos, and the minimum turns that into the line's own length, so
    // the line stays whole.
    line.resize(std::min(line.find('\t'), line.size()));
    if (line.empty()) break;
    names.push_back(std::move(line));
  }
  return names;
}

// The reference points into the running engine's state, and the next successful Awake replaces
// what it refers to; copy the list to keep it longer.
const std::vector<std::string>& IoGameManager::CountryNames() {
  return Lists("IoGameManager::CountryNames").countryNames;
}

const std::vector<std::string>& IoGameManager::CountryNamesHigh() {
  return Lists("IoGameManager::CountryNamesHigh").countryNamesHigh;
}

const std::vector<std::string>& IoGameManager::EnglishNamesMake() {
  return Lists("IoGameManager::EnglishNamesMake").englishNamesMake;
}

const std::vector<std::string>& IoGameManager::EnglishNamesGenerated() {
  return Lists("IoGameManager::EnglishNamesGenerated").englishNamesGenerated;
}

// Half of the draws make up a name, 50 to 59 use the first list and 60 to 99 the second. With r =
// 55 and s = 20, a drawn "Ann" gets four digits, for example "Ann4071".
std::string IoGameManager::GetRandomName() {
  const int r = Random::Range(0, 100);
  if (r < kGeneratedNameDraws) return GenerateRandomName();
  const NameList& list = r < kMakeNameDraws ? kMake : kGenerated;
  const int p = Random::Range(0, static_cast<int>(Unused(list).size()));
  // Read again: a list found used up is refilled here.
  const int index = Pick(Unused(list), p, "the name list drawn from");
  // The index is recorded before a suffix is added, so it is the bare name that is used up,
  // whatever is appended to it.
  AddUsed(list, index);
  std::string name = Pick(Lists(list.operation).*list.names, index, "the name list drawn from");
  const int s = Random::Range(0, 100);
  if (s < kUnderscoreSuffixDraws) {
    // Two statements fix the order of the two draws; inside one expression the order of the calls
    // would be unspecified.
    name += "_" + Digit();
    name += Digit();
  } else if (s < kFourDigitSuffixDraws) {
    for (int i = 0; i < 4; ++i) name += Digit();
  }
  // The cut comes after the suffix, so a long name can lose some or all of its added digits.
  return FirstCharacters(name, kMaxNameLength);
}

// Each of the five characters is first chosen to be a letter or a digit, then drawn, giving for
// example "Playerk3a07". Nothing is recorded, so the same name can come up again.
std::string IoGameManager::GenerateRandomName() {
  std::string name = "Player";
  for (int i = 0; i < kGeneratedNameCharacters; ++i) {
    if (Random::Range(0, 2) == 1)
      name.push_back(static_cast<char>('a' + Random::Range(0, 26)));
    else
      name.push_back(static_cast<char>('0' + Random::Range(0, 10)));
  }
  return name;
}

std::string IoGameManager::GetRandomCountryName() {
  const int r = Random::Range(0, 100);
  if (r < kOwnCountryDraws) return PlayerPrefsManager::CountryName();
  const auto& high = CountryNamesHigh();
  // Evaluated only where it is called, so an empty favoured list throws only when a favoured
  // country is really needed.
  auto favoured = [&] {
    return Pick(high, Random::Range(0, static_cast<int>(high.size())), "CountryNamesHigh");
  };
  if (r < kFavouredCountryDraws) return favoured();
  const auto& all = CountryNames();
  auto isFavoured = [&](const std::string& name) {
    return std::find(high.begin(), high.end(), name) != high.end();
  };
  // Drawing until a country outside the favoured list comes up would never end without one.
  if (std::all_of(all.begin(), all.end(), isFavoured)) return favoured();
  // Draws again until a country outside the favoured list appears; with one favoured among four,
  // three draws in four succeed. The test above is also true for an empty list, so at least one
  // suitable name exists here.
  for (;;) {
    const std::string& name =
        all[static_cast<size_t>(Random::Range(0, static_cast<int>(all.size())))];
    if (!isFavoured(name)) return name;
  }
}

// Two countries are matched without regard to accents and mapped to the spelling their flags are
// filed under, so "Réunion" finds "Reunion". Any other name has to equal its key exactly, and an
// unknown one gives null.
std::shared_ptr<Sprite> IoGameManager::GetCountryFlag(std::string_view countryName) {
  const std::string locale = PhoneBridge::DefaultLocale();
  std::string key = Culture::EqualIgnoringNonSpace(countryName, kReunion, locale)
                        ? kReunion
                        : std::string(countryName);
  if (Culture::EqualIgnoringNonSpace(key, kCoteDIvoire, locale)) key = kCoteDIvoire;
  const auto& flags = Lists("IoGameManager::GetCountryFlag").flagList;
  const auto found = flags.find(key);
  return found == flags.end() ? nullptr : found->second;
}

// Not a plain read: the call may build the list or, when it is used up, refill it and clear the
// stored record.
const std::vector<int>& IoGameManager::UnusedNameMake() { return Unused(kMake); }
const std::vector<int>& IoGameManager::UnusedNameGenerated() { return Unused(kGenerated); }
void IoGameManager::AddUsedNameMake(int num) { AddUsed(kMake, num); }
void IoGameManager::AddUsedNameGenerated(int num) { AddUsed(kGenerated, num); }

std::string IoGameManager::UsedNameMake() { return PlayerPrefs::GetString(kUsedNameMakeKey); }

// Writes only the stored record. A list of free indices already in memory doesn't change; the new
// value counts when that list is next built, as on first use after Awake.
void IoGameManager::SetUsedNameMake(std::string_view value) {
  PlayerPrefs::SetString(kUsedNameMakeKey, value);
}

std::string IoGameManager::UsedNameGenerated() {
  return PlayerPrefs::GetString(kUsedNameGeneratedKey);
}

void IoGameManager::SetUsedNameGenerated(std::string_view value) {
  PlayerPrefs::SetString(kUsedNameGeneratedKey, value);
}

}  // namespace rs
