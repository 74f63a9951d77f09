/*
 * Looks sprites up through the manager's static functions and checks how numbers become sprite
 * names, which misses throw and which return null. Each test first creates a manager from small
 * atlases made of bare names, since the static functions work on the registered instance. A found
 * sprite is recognised by its atlas name plus "(Clone)".
 */
#include "framework/ui/SpriteAtlasManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"

namespace rs {
namespace {

// The sprites have no texture and differ by name and by a one-unit step in x. An empty list still
// yields an atlas, which is not the same as passing null to Manager.
std::shared_ptr<SpriteAtlas> Atlas(const std::vector<std::string>& names) {
  std::vector<std::shared_ptr<const Sprite>> sprites;
  float x = 0;
  for (const auto& name : names)
    sprites.push_back(
        std::make_shared<Sprite>(nullptr, Rect{x++, 0, 1, 1}, Vector2(0.5f, 0.5f), name));
  return std::make_shared<SpriteAtlas>("atlas", std::move(sprites));
}

class SpriteAtlasManagerTest : public ::testing::Test {
 protected:
  /// A manager created with the given atlases (either may be null).
  SpriteAtlasManager& Manager(std::shared_ptr<SpriteAtlas> art,
                              std::shared_ptr<SpriteAtlas> flags) {
    // The atlases are assigned while the object is detached, so the manager already has them when
    // it starts up. The returned reference outlives the move because the scene takes over the same
    // object.
    auto object = engine.CreateDetached("Sprites");
    SpriteAtlasManager& manager = object->AddComponent<SpriteAtlasManager>();
    manager.spriteAtlas = std::move(art);
    manager.flagAtlas = std::move(flags);
    engine.AddToScene(std::move(object));
    return manager;
  }
  // Maps null to text so that a missing sprite shows as a readable mismatch instead of a crash.
  static std::string NameOf(const std::shared_ptr<Sprite>& sprite) {
    return sprite ? sprite->Name() : "null";
  }

  Engine engine;
  // Declared after the engine it refers to, so it is built second and released first.
  Engine::Scope scope{engine};
};

TEST_F(SpriteAtlasManagerTest, PreviewsAndThumbnailsAreFoundByTheirTwoDigitNames) {
  Manager(Atlas({"03", "12", "123", "Stage_00", "Stage_07", "Stage_10", "Gem"}), Atlas({}));
  struct Case {
    std::shared_ptr<Sprite> found;
    const char* name;
  };
  // All lookups run while this array is built, so a missing sprite throws here, before any name is
  // compared. Two digits are a minimum, not a limit: 3 becomes "03" but 123 stays "123".
  const Case cases[] = {
      {SpriteAtlasManager::GetSharkPreview(3), "03(Clone)"},
      {SpriteAtlasManager::GetSharkPreview(12), "12(Clone)"},
      {SpriteAtlasManager::GetSharkPreview(123), "123(Clone)"},
      {SpriteAtlasManager::GetStageThumbnail(0), "Stage_00(Clone)"},
      {SpriteAtlasManager::GetStageThumbnail(7), "Stage_07(Clone)"},
      {SpriteAtlasManager::GetStageThumbnail(10), "Stage_10(Clone)"},
      {SpriteAtlasManager::GetSprite("Gem"), "Gem(Clone)"},
  };
  for (const Case& c : cases) EXPECT_EQ(NameOf(c.found), c.name);
}

TEST(SpriteAtlasTwoDigits, PadsTheDigitsAfterTheSign) {
  // The sign is not counted as a digit, so -3 gives "-03". The smallest int is written as a
  // subtraction because 2147483648 does not fit an int, and it is a useful edge because its
  // absolute value does not fit either.
  const std::pair<int, const char*> cases[] = {{0, "00"},
                                               {3, "03"},
                                               {12, "12"},
                                               {123, "123"},
                                               {-3, "-03"},
                                               {-12, "-12"},
                                               {-2147483647 - 1, "-2147483648"}};
  for (const auto& [number, text] : cases) EXPECT_EQ(SpriteAtlasManager::TwoDigits(number), text);
}

TEST_F(SpriteAtlasManagerTest, AMissingSpriteIsAnErrorNamingItAndAMissingFlagIsNull) {
  Manager(Atlas({"Gem"}), Atlas({"France"}));
  // Caught by hand rather than with EXPECT_THROW so the message can be inspected: it must quote
  // the full name "Stage_03", not just the number 3.
  try {
    SpriteAtlasManager::GetStageThumbnail(3);
    FAIL() << "no error";
  } catch (const std::out_of_range& e) {
    EXPECT_NE(std::string(e.what()).find("\"Stage_03\""), std::string::npos) << e.what();
  }
  EXPECT_EQ(SpriteAtlasManager::GetCountryFlag("Atlantis"), nullptr);
  EXPECT_EQ(NameOf(SpriteAtlasManager::GetCountryFlag("France")), "France(Clone)");
}

TEST_F(SpriteAtlasManagerTest, ReunionAndCoteDIvoireAreFoundWhateverTheirAccents) {
  // The atlas holds both names without accents but with the typographic apostrophe, so a lookup
  // has to drop the accent and keep the apostrophe.
  Manager(Atlas({"Gem"}), Atlas({"Reunion", "Cote d\u2019Ivoire", "Peru"}));
  EXPECT_EQ(NameOf(SpriteAtlasManager::GetCountryFlag("R\u00e9union")), "Reunion(Clone)");
  EXPECT_EQ(NameOf(SpriteAtlasManager::GetCountryFlag("Reunion")), "Reunion(Clone)");
  EXPECT_EQ(NameOf(SpriteAtlasManager::GetCountryFlag("C\u00f4te d\u2019Ivoire")),
            "Cote d\u2019Ivoire(Clone)");
  EXPECT_EQ(SpriteAtlasManager::GetCountryFlag("reunion"), nullptr);    // case counts
  EXPECT_EQ(SpriteAtlasManager::GetCountryFlag("P\u00e9ru"), nullptr);  // only the two names
}

TEST_F(SpriteAtlasManagerTest, WithoutAGeneralAtlasNoLookupIsBuiltAndADuplicateSwitchesOff) {
  SpriteAtlasManager& first = Manager(nullptr, Atlas({"France"}));
  // The flag atlas does contain France, yet the lookup throws: without the general atlas neither
  // table is built.
  EXPECT_THROW(SpriteAtlasManager::GetCountryFlag("France"), std::logic_error);
  EXPECT_THROW(SpriteAtlasManager::GetSprite("Gem"), std::logic_error);
  // The second manager has a usable general atlas and still does not take over. The first stays
  // the instance, even though its lookups fail, and the newcomer's object is deactivated.
  SpriteAtlasManager& second = Manager(Atlas({"Gem"}), nullptr);
  EXPECT_EQ(SpriteAtlasManager::Instance(), &first);
  EXPECT_FALSE(second.GetGameObject().ActiveSelf());
}

}  // namespace
}  // namespace rs
