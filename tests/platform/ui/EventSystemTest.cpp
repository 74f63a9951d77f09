/*
 * Drives raycasting and pointer dispatch by hand: a test places boxes in a scene, sends Down and
 * Up phases to the current event system, and checks which objects were hit or called. PointerLog
 * components append to the one list behind Events(), so the order of calls across handlers can be
 * compared as a whole. Points are screen pixels counted from the bottom-left, and the canvas
 * centre is at (540, 960).
 */
#include "platform/ui/EventSystem.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/core/Trace.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/PointerHandlers.h"
#include "tests/platform/ui/UiTestScene.h"

namespace rs::uitest {
namespace {

std::vector<std::string>& Events() {
  static std::vector<std::string> events;
  return events;
}

/// Writes every pointer event it receives as "Object.event".
class PointerLog : public Component,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerClickHandler {
 public:
  bool throwOnDown = false;
  void OnPointerDown(PointerEventData&) override {
    // The event is recorded before the throw, so a failing handler still leaves its "down" in the
    // list.
    Events().push_back(Name() + ".down");
    if (throwOnDown) throw std::runtime_error("broken handler");
  }
  void OnPointerUp(PointerEventData&) override { Events().push_back(Name() + ".up"); }
  void OnPointerClick(PointerEventData&) override { Events().push_back(Name() + ".click"); }
};

class EventSystemTest : public testing::Test {
 protected:
  // The list is a function-local static and outlives each fixture, so events of an earlier test in
  // the same process would otherwise leak in.
  void SetUp() override { Events().clear(); }

  /// An image element centred at (x, y) on the screen, 100 x 100.
  Image& Box(const std::string& name, float x, float y, RectTransform* parent = nullptr) {
    RectTransform& parentRect = parent ? *parent : *ui.canvasRect;
    // Both anchors sit at the parent's centre, so the offset is taken from the parent's position;
    // this needs a parent with a centred pivot. Child at (540, 540) under Middle at (520, 520)
    // gets (20, 20).
    const Vector2 centre = Vector2(x, y) - Vector2(parentRect.Position());
    RectTransform& rect = ui.Element(
        name, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, centre, {100, 100}}, &parentRect);
    return rect.GetGameObject().AddComponent<Image>();
  }
  std::vector<std::string> HitsAt(Vector2 point) {
    std::vector<RaycastResult> results;
    EventSystem::Current()->RaycastAll(point, results);
    std::vector<std::string> names;
    for (auto& r : results) names.push_back(r.gameObject->Name());
    return names;
  }
  // No move is sent between the phases, so the release may land anywhere, including on another
  // object.
  void Tap(Vector2 down, Vector2 up) {
    EventSystem::Current()->OnPointer(down, PointerPhase::Down);
    EventSystem::Current()->OnPointer(up, PointerPhase::Up);
  }

  UiScene ui;
};

using Names = std::vector<std::string>;

TEST_F(EventSystemTest, RaycastFindsEveryTargetUnderThePointTopmostFirst) {
  Box("Back", 500, 500);
  Image& middle = Box("Middle", 520, 520);
  Box("Child", 540, 540, &middle.GetRectTransform());
  Box("Front", 560, 560);
  Box("Elsewhere", 900, 900);
  Box("NoTarget", 540, 540).SetRaycastTarget(false);
  Box("Disabled", 540, 540).SetEnabled(false);
  Box("Hidden", 540, 540).GetGameObject().SetActive(false);

  // The boxes reach 50 pixels each way from their centres: Back covers 450 to 550 and Front 510 to
  // 610, so 540 lies in all four. At 455 only Back is left, as Middle starts at 470.
  EXPECT_EQ(HitsAt({540, 540}), (Names{"Front", "Child", "Middle", "Back"}));
  EXPECT_EQ(HitsAt({455, 455}), (Names{"Back"}));
  EXPECT_EQ(HitsAt({100, 100}), Names{});
  // Drawing order follows the hierarchy: moving Back to the end puts it on top.
  middle.GetGameObject().GetTransform().SetAsLastSibling();
  // Middle is now the last sibling and takes its child along, so both come before Front, while
  // Back stays at the bottom.
  EXPECT_EQ(HitsAt({540, 540}), (Names{"Child", "Middle", "Front", "Back"}));
}

TEST_F(EventSystemTest, LaterSortingOrderCanvasesAreHitFirst) {
  Box("OnFirst", 540, 540);
  GameObject& overlay = ui.engine.CreateObject("Overlay");
  RectTransform& overlayRect = RectTransform::Require(overlay);
  Canvas& overlayCanvas = overlay.AddComponent<Canvas>();
  Box("OnOverlay", 540, 540, &overlayRect);
  // The scene's own canvas is left alone; moving the overlay from below it to above it is what
  // flips the order.
  overlayCanvas.SetSortingOrder(-1);
  EXPECT_EQ(HitsAt({540, 540}), (Names{"OnFirst", "OnOverlay"}));
  overlayCanvas.SetSortingOrder(1);
  EXPECT_EQ(HitsAt({540, 540}), (Names{"OnOverlay", "OnFirst"}));
}

TEST_F(EventSystemTest, AClickReachesTheButtonThroughALabelOnTop) {
  Image& buttonImage = Box("Ok", 540, 960);
  Button& button = buttonImage.GetGameObject().AddComponent<Button>();
  buttonImage.GetGameObject().AddComponent<PointerLog>();
  // Label is the topmost target but has no handler, so the press has to climb to its parent.
  Box("Label", 540, 960, &buttonImage.GetRectTransform());
  int clicks = 0;
  button.onClick.Add([&] { ++clicks; });
  std::vector<std::string> trace;
  Trace::SetSink([&](const std::string& line) { trace.push_back(line); });

  EventSystem::Current()->OnPointer({540, 960}, PointerPhase::Down);
  // Pressed state and tint exist only between the two phases, hence separate OnPointer calls
  // instead of Tap.
  EXPECT_TRUE(button.IsPressed());
  EXPECT_EQ(buttonImage.Tint(), button.PressedColor());
  EventSystem::Current()->OnPointer({560, 980}, PointerPhase::Up);
  // The sink refers to the local trace vector, so it is removed before any assertion can leave the
  // test.
  Trace::SetSink(nullptr);

  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(Events(), (Names{"Ok.down", "Ok.up", "Ok.click"}));
  EXPECT_EQ(buttonImage.Tint(), button.NormalColor());
  ASSERT_EQ(trace.size(), 1u);
  EXPECT_NE(trace[0].find(R"("ev":"click","object":"Ok")"), std::string::npos) << trace[0];
}

TEST_F(EventSystemTest, NoClickWhenReleasedElsewhereOrNotInteractable) {
  Image& image = Box("Ok", 540, 960);
  Button& button = image.GetGameObject().AddComponent<Button>();
  image.GetGameObject().AddComponent<PointerLog>();
  int clicks = 0;
  button.onClick.Add([&] { ++clicks; });

  // The release at (900, 100) is off the box: the pressed object still gets its up, but no click.
  Tap({540, 960}, {900, 100});
  EXPECT_EQ(Events(), (Names{"Ok.down", "Ok.up"}));
  button.SetInteractable(false);
  EXPECT_EQ(image.Tint(), button.DisabledColor());
  Tap({540, 960}, {540, 960});
  EXPECT_EQ(clicks, 0);
  EXPECT_FALSE(button.IsPressed());
  // Clicking again after re-enabling shows that the count stayed at 0 because of the flag, not
  // because of a broken setup.
  button.SetInteractable(true);
  Tap({540, 960}, {540, 960});
  EXPECT_EQ(clicks, 1);
}

TEST_F(EventSystemTest, APressOnNothingReachesNoHandlerAndIsNotKept) {
  Box("Ok", 540, 960).GetGameObject().AddComponent<PointerLog>();
  Tap({10, 10}, {540, 960});
  EXPECT_EQ(Events(), Names{});
  EXPECT_FALSE(EventSystem::Current()->Pointer().pressed);
  // The release is over Ok, so a valid raycast alone is fine; it must not come together with a
  // pressed object.
  EXPECT_FALSE(EventSystem::Current()->Pointer().pointerCurrentRaycast.IsValid() &&
               EventSystem::Current()->Pointer().pointerPress);
}

TEST_F(EventSystemTest, AThrowingHandlerIsLoggedAndTheOthersStillRun) {
  Image& image = Box("Ok", 540, 960);
  // Two logs on one object: the first throws on down, yet the second must still get its down and
  // both their up and click.
  image.GetGameObject().AddComponent<PointerLog>().throwOnDown = true;
  image.GetGameObject().AddComponent<PointerLog>();
  std::vector<std::string> errors;
  const int sink = Log::AddSink([&](LogLevel level, std::string_view text) {
    if (level == LogLevel::Error) errors.emplace_back(text);
  });
  Tap({540, 960}, {540, 960});
  Log::RemoveSink(sink);
  EXPECT_EQ(Events(), (Names{"Ok.down", "Ok.down", "Ok.up", "Ok.up", "Ok.click", "Ok.click"}));
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0], "Exception in OnPointerDown of Canvas/Ok: broken handler");
}

}  // namespace
}  // namespace rs::uitest
