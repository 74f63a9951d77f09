/*
 * Checks a UI container that copies a list of screen templates into child screens and then routes
 * calls to them. A test makes templates first and passes them to a container; adding that
 * container to the scene wakes it, and the screens exist from then on. The screens write their
 * calls to one shared log, and the tests compare that log with the expected calls, so its order
 * and the moments at which it is cleared both matter.
 */
#include "framework/ui/BaseUI.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "tests/platform/ui/UiTestScene.h"

namespace rs::uitest {
namespace {

// The container creates the screens itself, so a test has no chance to hand them a log; a
// function-level static reaches them all. It outlives a single test, which is why SetUp empties
// it.
std::vector<std::string>& Calls() {
  static std::vector<std::string> calls;
  return calls;
}

/// Records the container's calls as "Object.Call".
class RecordingScreen : public BaseScreen {
 public:
  void Awake() override { Calls().push_back(Name() + ".Awake"); }
  void Init() override { Calls().push_back(Name() + ".Init"); }
  // Activates its own object because this override does not call the base version; without that
  // line a shown screen would stay hidden after Init.
  void Show() override {
    Calls().push_back(Name() + ".Show");
    GetGameObject().SetActive(true);
  }
  void OnClickBackButton() override { Calls().push_back(Name() + ".Back"); }
};
// Empty subclasses are enough here: the container finds screens by class, so the tests only need
// distinct types.
class TitleScreen : public RecordingScreen {};
class ShopScreen : public RecordingScreen {};
class PauseScreen : public RecordingScreen {};

// Opens two collections to the tests. They can differ in size: screens has an entry for each
// template, while screenList has one for each class, so two ShopScreen templates give 2 and 1.
class TestUI : public BaseUI {
 public:
  const std::vector<Handle<BaseScreen>>& Screens() const { return screens; }
  size_t ListSize() const { return screenList.size(); }
};

class BaseUITest : public testing::Test {
 protected:
  void SetUp() override { Calls().clear(); }

  /// A screen template: a 300 x 200 element carrying screen class S, with an image.
  template <class S>
  Handle<GameObject> Template(const std::string& name) {
    // The source is built inside the scene, copied into a detached template and then destroyed, so
    // that only the template remains.
    GameObject& source =
        ui.Element(name, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {5, 5}, {300, 200}}).GetGameObject();
    source.AddComponent<Image>();
    source.AddComponent<S>();
    GameObject& kept = ui.engine.AddTemplate(ui.engine.CloneDetached(source, ""));
    ui.engine.DestroyImmediate(source);
    // Drops what building the source may have logged. This also wipes earlier entries, so
    // templates have to be made before the container whose calls are to be checked.
    Calls().clear();
    return &kept;
  }
  /// A container on a full-canvas element with those templates, created (awakened) at once.
  TestUI& Container(std::vector<Handle<GameObject>> templates) {
    // The tree stays detached until the templates are assigned, because the container makes its
    // screens when it wakes inside AddToScene. Assigning them later would leave it with no
    // screens.
    auto tree = ui.engine.CreateDetached("Screens");
    RectTransform& rect = tree->UseTransform<RectTransform>();
    rect.SetAnchorMin(Vector2(0, 0));
    rect.SetAnchorMax(Vector2(1, 1));
    rect.SetSizeDelta(Vector2(0, 0));
    tree->AddComponent<Canvas>();
    TestUI& container = tree->AddComponent<TestUI>();
    container.screenTemplates = std::move(templates);
    ui.engine.AddToScene(std::move(tree), ui.canvasRect);
    return container;
  }
  static bool Active(const Handle<BaseScreen>& screen) {
    return screen->GetGameObject().ActiveInHierarchy();
  }

  UiScene ui;
};

TEST_F(BaseUITest, MakesFullScreenChildrenNamedLikeTheirTemplatesAndInitHidesThem) {
  TestUI& container = Container({Template<TitleScreen>("Title"), Template<ShopScreen>("Shop")});
  const auto& screens = container.Screens();
  ASSERT_EQ(screens.size(), 2u);
  EXPECT_EQ(container.Canvas(), container.GetGameObject().GetComponent<Canvas>());
  for (const char* name : {"Title", "Shop"}) {
    GameObject* screen = container.GetGameObject().FindChild(name);
    ASSERT_NE(screen, nullptr) << name;
    auto& rect = *RectTransform::Of(screen->GetTransform());
    // The template was 300 x 200 and offset by (5, 5), so a box from (0, 0) to (1080, 1920) proves
    // that the copy was stretched over its parent and did not keep the template's rectangle.
    ExpectNear(ScreenBox(rect).first, {0, 0}, name);
    ExpectNear(ScreenBox(rect).second, {1080, 1920}, name);
  }
  EXPECT_EQ(container.GetTransform().GetChild(0).GetGameObject().Name(), "Title");
  EXPECT_TRUE(Active(screens[0]) && Active(screens[1]));
  // An active template's copy wakes as it is made, before it is renamed.
  EXPECT_EQ(Calls(), (std::vector<std::string>{"Title(Clone).Awake", "Shop(Clone).Awake"}));

  Calls().clear();
  container.Init();
  // The log now shows the plain names, since the copies were renamed after they woke.
  EXPECT_EQ(Calls(), (std::vector<std::string>{"Title.Init", "Shop.Init"}));
  EXPECT_FALSE(Active(screens[0]) || Active(screens[1]));
  container.ShowScreen<ShopScreen>();
  EXPECT_EQ(Calls().back(), "Shop.Show");
  EXPECT_TRUE(Active(screens[1]));
  EXPECT_EQ(container.GetScreen<TitleScreen>(), screens[0].Get());
}

TEST_F(BaseUITest, ScreensOfInactiveTemplatesWakeBeforeInit) {
  Handle<GameObject> title = Template<TitleScreen>("Title");
  title->SetActive(false);
  TestUI& container = Container({title});
  EXPECT_TRUE(Active(container.Screens()[0]));
  // The copy of an inactive template does not wake when it is made. It is renamed first and
  // activated afterwards, so the entry lacks the "(Clone)" suffix seen with active templates.
  EXPECT_EQ(Calls(), std::vector<std::string>{"Title.Awake"});
}

TEST_F(BaseUITest, BackGoesToTheTopmostVisibleScreenOnly) {
  TestUI& container = Container(
      {Template<TitleScreen>("A"), Template<ShopScreen>("B"), Template<PauseScreen>("C")});
  const auto& screens = container.Screens();
  // Init was not called, so all three screens are still visible and the last child, C, is the
  // topmost.
  container.OnClickBackButton();
  EXPECT_EQ(Calls().back(), "C.Back");
  screens[2]->GetGameObject().SetActive(false);
  Calls().clear();
  container.OnClickBackButton();
  EXPECT_EQ(Calls(), std::vector<std::string>{"B.Back"});
  container.SetScreensActive(false);
  Calls().clear();
  container.OnClickBackButton();
  EXPECT_TRUE(Calls().empty());
  // Only A is visible now, so the search has to pass over the hidden C and B to reach it.
  screens[0]->GetGameObject().SetActive(true);
  container.OnClickBackButton();
  EXPECT_EQ(Calls(), std::vector<std::string>{"A.Back"});
}

TEST_F(BaseUITest, ScreensOfOneClassAreAllKeptAndTheLaterIsFound) {
  TestUI& container = Container({Template<ShopScreen>("Shop1"), Template<ShopScreen>("Shop2")});
  const auto& screens = container.Screens();
  // The second ShopScreen takes over the single class entry, so a lookup returns Shop2. Init and
  // the back button work from the full list, which is why Shop1 still receives both calls below.
  EXPECT_EQ(container.ListSize(), 1u);
  EXPECT_EQ(container.GetScreen<ShopScreen>(), screens[1].Get());
  Calls().clear();
  container.Init();
  EXPECT_EQ(Calls(), (std::vector<std::string>{"Shop1.Init", "Shop2.Init"}));
  screens[0]->GetGameObject().SetActive(true);
  Calls().clear();
  container.OnClickBackButton();
  EXPECT_EQ(Calls(), std::vector<std::string>{"Shop1.Back"});
}

TEST_F(BaseUITest, LookupsByAClassNoTemplateMadeOrByABaseClassFail) {
  TestUI& container = Container({Template<TitleScreen>("Title")});
  EXPECT_THROW(container.GetScreen<ShopScreen>(), std::out_of_range);
  // The only screen is also a BaseScreen and a RecordingScreen, yet both lookups throw: the class
  // has to match exactly, and inheritance is not considered.
  EXPECT_THROW(container.GetScreen<BaseScreen>(), std::out_of_range);
  EXPECT_THROW(container.GetScreen<RecordingScreen>(), std::out_of_range);
  // TitleScreen sits in nested namespaces, and the expected result is the bare class name without
  // them.
  EXPECT_EQ(BaseUI::SimpleClassName(typeid(TitleScreen)), "TitleScreen");
}

TEST_F(BaseUITest, NoTemplatesMeansNoScreensAndNothingToDo) {
  TestUI& container = Container({});
  EXPECT_TRUE(container.Screens().empty());
  EXPECT_EQ(container.ListSize(), 0u);
  container.Init();
  container.OnClickBackButton();
  EXPECT_TRUE(Calls().empty());
  EXPECT_EQ(container.GetTransform().ChildCount(), 0);
}

}  // namespace
}  // namespace rs::uitest
