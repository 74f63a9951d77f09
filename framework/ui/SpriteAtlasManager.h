#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "framework/services/EngineSingleton.h"
#include "platform/core/Component.h"
#include "platform/core/Reflection.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/SpriteAtlas.h"

namespace rs {

/// Name-indexed lookups over two sprite atlases: general artwork (character previews, stage
/// thumbnails, other named sprites) and one flag per country. Names are the atlas sprites'
/// names with every "(Clone)" removed; a later sprite of the same name replaces an earlier one.
/// One per scene; a duplicate switches its own object off when created.
class SpriteAtlasManager : public Component {
 public:
  /// The format of a stage thumbnail's name; {0} is the stage number in two digits at least.
  static constexpr const char* stageNameFormat = "Stage_{0}";

  /// The live manager, or null.
  static SpriteAtlasManager* Instance() { return EngineSingleton<SpriteAtlasManager>::Get(); }

  /// The general sprite of that name. Throws std::out_of_range naming it when the atlas holds
  /// none, and std::logic_error when there is no manager or it has no general atlas.
  static std::shared_ptr<Sprite> GetSprite(const std::string& name);
  /// The character preview of `id`: GetSprite of the id in two digits at least ("03", "123").
  static std::shared_ptr<Sprite> GetSharkPreview(int id);
  /// The stage thumbnail: GetSprite of "Stage_" and the number in two digits at least.
  static std::shared_ptr<Sprite> GetStageThumbnail(int stageNum);
  /// The flag of a country, or null when the flag atlas holds none. "Reunion" and
  /// "Cote d\u2019Ivoire" are found whatever accents the name carries; throws std::logic_error
  /// when there is no manager or it built no lookups.
  static std::shared_ptr<Sprite> GetCountryFlag(const std::string& countryName);
  /// `number` in decimal with at least two digits, zero-padded after the sign ("D2": 3 gives
  /// "03", -3 gives "-03").
  static std::string TwoDigits(int number);

  /// Claims the manager's place, then indexes both atlases; without a general atlas nothing is
  /// indexed, the flags included.
  void Awake() override;

  /// Editor fields: spriteAtlas, flagAtlas.
  static void Reflect(FieldList<SpriteAtlasManager>& f);

  std::shared_ptr<SpriteAtlas> spriteAtlas;
  std::shared_ptr<SpriteAtlas> flagAtlas;

 private:
  using SpriteIndex = std::unordered_map<std::string, std::shared_ptr<Sprite>>;
  static SpriteAtlasManager& Indexed(const char* operation);
  static void Index(const SpriteAtlas* atlas, std::vector<std::shared_ptr<Sprite>>& sprites,
                    SpriteIndex& index);

  bool indexed_ = false;
  std::vector<std::shared_ptr<Sprite>> sprites;
  std::vector<std::shared_ptr<Sprite>> flags;
  SpriteIndex spriteList;
  SpriteIndex flagList;
};

}  // namespace rs
