/*
 * Builds name lookups from two atlases at creation and answers static queries through the live
 * instance. Awake fills both indexes; GetSprite and GetCountryFlag reach them through Indexed,
 * which throws if that has not happened. The preview and thumbnail queries just build a name and
 * pass it to GetSprite. A missing general sprite is an error, while a missing flag gives null.
 */
#include "framework/ui/SpriteAtlasManager.h"

#include <cstdio>
#include <stdexcept>

#include "platform/device/PhoneBridge.h"
#include "platform/device/Region.h"

namespace rs {

namespace {

std::string WithoutClone(std::string name) {
  static const std::string clone = "(Clone)";
  // The search resumes where the text was removed, so repeated suffixes go too:
  // "Fin(Clone)(Clone)" becomes "Fin".
  for (size_t at = name.find(clone); at != std::string::npos; at = name.find(clone, at))
    name.erase(at, clone.size());
  return name;
}

// The two flag names whose accents a country list may write differently from the atlas.
constexpr const char* kReunion = "Reunion";
constexpr const char* kCoteDIvoire = "Cote d\u2019Ivoire";

}  // namespace

void SpriteAtlasManager::Reflect(FieldList<SpriteAtlasManager>& f) {
  f.Field("spriteAtlas", &SpriteAtlasManager::spriteAtlas);
  f.Field("flagAtlas", &SpriteAtlasManager::flagAtlas);
}

void SpriteAtlasManager::Awake() {
  if (!EngineSingleton<SpriteAtlasManager>::Claim(*this)) return;
  if (!spriteAtlas) return;
  Index(spriteAtlas.get(), sprites, spriteList);
  // A missing flag atlas leaves this index empty, so flag lookups give null instead of throwing.
  Index(flagAtlas.get(), flags, flagList);
  indexed_ = true;
}

void SpriteAtlasManager::Index(const SpriteAtlas* atlas, std::vector<std::shared_ptr<Sprite>>& out,
                               SpriteIndex& index) {
  // Both containers are emptied before the null test, so a missing atlas cannot leave earlier
  // entries behind.
  out.clear();
  index.clear();
  if (!atlas) return;
  atlas->GetSprites(out);
  for (const auto& sprite : out) index[WithoutClone(sprite->Name())] = sprite;
}

// The operation name serves the error text, telling the reader which query was made too early or
// without a manager.
SpriteAtlasManager& SpriteAtlasManager::Indexed(const char* operation) {
  SpriteAtlasManager* live = Instance();
  if (!live)
    throw std::logic_error(std::string("SpriteAtlasManager::") + operation +
                           ": no SpriteAtlasManager in the scene");
  if (!live->indexed_)
    throw std::logic_error(std::string("SpriteAtlasManager::") + operation +
                           ": the manager has no spriteAtlas, so it built no lookups");
  return *live;
}

std::string SpriteAtlasManager::TwoDigits(int number) {
  // The sign stands before the padded digits ("-03"), as the "D2" format writes it; the
  // magnitude is taken wide so that the smallest int has one too.
  const long long magnitude = number < 0 ? -static_cast<long long>(number) : number;
  // Room to spare: the widest long long takes a sign, 19 digits and the terminator, 21 characters.
  char text[24];
  std::snprintf(text, sizeof text, "%s%02lld", number < 0 ? "-" : "", magnitude);
  return text;
}

std::shared_ptr<Sprite> SpriteAtlasManager::GetSprite(const std::string& name) {
  const SpriteIndex& index = Indexed("GetSprite").spriteList;
  auto found = index.find(name);
  if (found == index.end())
    throw std::out_of_range("SpriteAtlasManager: no sprite named \"" + name + "\" in the atlas");
  return found->second;
}

std::shared_ptr<Sprite> SpriteAtlasManager::GetSharkPreview(int id) {
  return GetSprite(TwoDigits(id));
}

std::shared_ptr<Sprite> SpriteAtlasManager::GetStageThumbnail(int stageNum) {
  // Stage 7 asks for "Stage_07" and stage 123 for "Stage_123".
  return GetSprite("Stage_" + TwoDigits(stageNum));
}

std::shared_ptr<Sprite> SpriteAtlasManager::GetCountryFlag(const std::string& countryName) {
  const SpriteIndex& index = Indexed("GetCountryFlag").flagList;
  const std::string locale = PhoneBridge::DefaultLocale();
  std::string key =
      Culture::EqualIgnoringNonSpace(countryName, kReunion, locale) ? kReunion : countryName;
  // Both comparisons swap in the spelling used as the index key, so "Réunion" is looked up as
  // "Reunion". Other names are looked up exactly as given, accents included.
  if (Culture::EqualIgnoringNonSpace(key, kCoteDIvoire, locale)) key = kCoteDIvoire;
  auto found = index.find(key);
  return found == index.end() ? nullptr : found->second;
}

}  // namespace rs
