/*
 * Builds a screen of a chosen size with an element or plain object on it, lets the resolution
 * components run as the object joins the scene, and checks which override was applied. The device
 * manager goes in first and the override fields are filled while the object is still detached,
 * because the tests read the result without stepping a frame. In the overrides a zero component
 * means "leave this value alone", so many checks look for the original placement showing through.
 */
#include "framework/ui/ResolutionResolver.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "framework/services/DeviceManager.h"
#include "framework/ui/RectTransformByResolution.h"
#include "platform/core/GameObject.h"
#include "tests/platform/ui/UiTestScene.h"

namespace rs {
namespace {

/// Element placement before any override: anchored (10, 20), size (80, 50), scale 1.
constexpr Vector2 kPos{10, 20};
constexpr Vector2 kSize{80, 50};

/// A screen of the given size with a DeviceManager (unless `withDevice` is false) and one
/// element carrying component C, its fields set by `setUp` before it is created.
template <class C>
struct Scene {
  // The default initializers of the members run before this body, so the engine scope is already
  // active when the first object is created.
  Scene(int width, int height, bool withDevice, const std::function<void(C&)>& setUp)
      : ui(width, height) {
    if (withDevice) ui.engine.CreateObject("Device").AddComponent<DeviceManager>();
    auto tree = ui.engine.CreateDetached("Element");
    rect = &tree->UseTransform<RectTransform>();
    rect->SetAnchoredPosition(kPos);
    rect->SetSizeDelta(kSize);
    component = &tree->AddComponent<C>();
    // Fields have to be set before AddToScene: the component applies them on entering the scene,
    // and a later change would not reach the element.
    setUp(*component);
    ui.engine.AddToScene(std::move(tree), ui.canvasRect);
  }
  uitest::UiScene ui;
  // Declared after ui because its initializer uses ui.engine. Reverse destruction order also ends
  // the scope before the engine goes away.
  Engine::Scope scope{ui.engine};
  RectTransform* rect = nullptr;
  C* component = nullptr;
};

/// Distinct records, so the one applied can be told from the element.
void Records(ResolutionResolver& r) {
  // Zero x is skipped, so (0, 120) over the element's (10, 20) gives (10, 120). In the same way
  // the size (300, 0) below turns (80, 50) into (300, 50).
  r.standard.Pos = {0, 120};
  r.galaxy.Scale = 2;
  r.galaxyTab.Size = {300, 0};
  // The horizontal pair is left then right, the vertical pair top then bottom. The result is
  // offsetMin (15, 45) and offsetMax (-25, -35), with right and top negated because insets point
  // inwards.
  r.ipad.OffsetHorizontal = {15, 25};
  r.ipad.OffsetVertical = {35, 45};
}

TEST(ResolutionResolverTest, TheScreenClassAtEachThresholdPicksItsRecord) {
  enum Pick { Standard, Galaxy, GalaxyTab, Ipad };
  struct Case {
    int width, height;
    Pick pick;
  };
  // Neighbouring rows straddle the height-to-width limits 1.9, 1.7 and 1.45, and a screen exactly
  // on a limit belongs to the taller class: 1900 / 1000 is Galaxy, 1899 / 1000 Standard. The
  // landscape 1920 x 1080 row must give the same record as its portrait twin.
  const Case cases[] = {
      {1000, 1900, Galaxy},    {1000, 1899, Standard},  {1000, 1700, Standard},
      {1080, 1920, Standard},  {1920, 1080, Standard},  {1000, 1699, GalaxyTab},
      {1000, 1600, GalaxyTab}, {1000, 1450, GalaxyTab}, {1000, 1449, Ipad},
      {768, 1024, Ipad},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    // A fresh scene for each row is needed because a resolver applies its record once only.
    Scene<ResolutionResolver> scene(c.width, c.height, true, Records);
    const ResolutionResolver& r = *scene.component;
    // Fatal on failure, since the branches below dereference the optional.
    ASSERT_TRUE(r.CurResolutionInfo().has_value());
    const RectTransform& rect = *scene.rect;
    switch (c.pick) {
      case Standard:  // only the y given moves; a scale of 0 leaves the scale alone
        EXPECT_EQ(*r.CurResolutionInfo(), r.standard);
        EXPECT_EQ(rect.AnchoredPosition(), Vector2(10, 120));
        EXPECT_EQ(rect.LocalScale(), Vector3(1, 1, 1));
        break;
      case Galaxy:
        EXPECT_EQ(*r.CurResolutionInfo(), r.galaxy);
        EXPECT_EQ(rect.LocalScale(), Vector3(2, 2, 2));
        EXPECT_EQ(rect.AnchoredPosition(), kPos);
        break;
      case GalaxyTab:
        EXPECT_EQ(*r.CurResolutionInfo(), r.galaxyTab);
        EXPECT_EQ(rect.SizeDelta(), Vector2(300, 50));
        break;
      case Ipad:
        EXPECT_EQ(*r.CurResolutionInfo(), r.ipad);
        EXPECT_EQ(rect.OffsetMin(), Vector2(15, 45));    // left, bottom
        EXPECT_EQ(rect.OffsetMax(), Vector2(-25, -35));  // right, top
        break;
    }
  }
}

TEST(ResolutionResolverTest, WithoutScreenDataNothingChangesAndInitRunsOnce) {
  // With a device manager this size would pick the GalaxyTab record, so unchanged values here come
  // from its absence.
  Scene<ResolutionResolver> none(1000, 1600, false, Records);
  EXPECT_FALSE(none.component->CurResolutionInfo().has_value());
  EXPECT_EQ(none.rect->AnchoredPosition(), kPos);
  EXPECT_EQ(none.rect->SizeDelta(), kSize);

  Scene<ResolutionResolver> once(1000, 1700, true, Records);
  // The record has already moved the element to y 120. Putting the position back makes a second
  // application by Init visible.
  once.rect->SetAnchoredPosition(kPos);
  once.component->Init();
  EXPECT_EQ(once.rect->AnchoredPosition(), kPos);
}

TEST(ResolutionResolverTest, OnAPlainObjectThePositionAndScaleGoToTheTransform) {
  uitest::UiScene ui(1000, 1700);
  Engine::Scope scope(ui.engine);
  ui.engine.CreateObject("Device").AddComponent<DeviceManager>();
  auto tree = ui.engine.CreateDetached("Prop");
  tree->GetTransform().SetLocalPosition({1, 2, 3});
  ResolutionResolver& r = tree->AddComponent<ResolutionResolver>();
  r.standard.Pos = {5, 7};
  r.standard.Scale = 3;
  r.standard.Size = {100, 100};  // an element's only: skipped
  GameObject& prop = ui.engine.AddToScene(std::move(tree));
  // Position is replaced as a whole vector here, so z becomes 0 instead of keeping its 3.
  EXPECT_EQ(prop.GetTransform().LocalPosition(), Vector3(5, 7, 0));
  EXPECT_EQ(prop.GetTransform().LocalScale(), Vector3(3, 3, 3));
}

TEST(RectTransformByResolutionTest, AppliesTheFieldsOfItsScreenClass) {
  // 1600 / 1000 = 1.6 selects the GalaxyTab fields. The Standard position is filled as well, to
  // show that it is not used.
  Scene<RectTransformByResolution> scene(1000, 1600, true, [](RectTransformByResolution& r) {
    r.posStandard = {1, 1};
    r.posGalaxyTab = {-40, 0};
    r.scaleGalaxyTab = 0.5f;
    r.sizeGalaxyTab = {0, 90};
    r.offsetVerticalGalaxyTab = {0, 12};
  });
  EXPECT_EQ(scene.rect->AnchoredPosition().x, -40);
  EXPECT_EQ(scene.rect->LocalScale(), Vector3(0.5f, 0.5f, 0.5f));
  EXPECT_EQ(scene.rect->SizeDelta().x, kSize.x);
  EXPECT_EQ(scene.rect->OffsetMin().y, 12);  // the size's y, then the bottom edge
}

}  // namespace
}  // namespace rs
