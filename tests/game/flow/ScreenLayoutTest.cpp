// The default stage's end screens, run display and pause screen, as drawn on the phone and
// tablet screens the game ships for: no text or button overlaps another, and everything stays on
// the screen.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "framework/services/GameManager.h"
#include "game/flow/MainScene.h"
#include "platform/core/GameObject.h"
#include "platform/device/Screen.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Text.h"
#include "tests/game/GameScenes.h"

namespace rs {
namespace {

struct Box {
  float left, bottom, right, top;
  bool Overlaps(const Box& o) const {
    return left < o.right && o.left < right && bottom < o.top && o.bottom < top;
  }
  bool Inside(float width, float height) const {
    return left >= 0 && bottom >= 0 && right <= width && top <= height;
  }
};

std::ostream& operator<<(std::ostream& out, const Box& b) {
  return out << "[" << b.left << ", " << b.bottom << " .. " << b.right << ", " << b.top << "]";
}

// The screen-pixel bounds of every vertex drawn by the graphics at or below `object`, shadows
// included: what the player sees of it, not the rectangle it was given.
Box DrawnBox(GameObject& object) {
  std::vector<Graphic*> graphics;
  object.GetComponentsInChildren(graphics);
  Box box{1e9f, 1e9f, -1e9f, -1e9f};
  for (Graphic* graphic : graphics) {
    const Transform& t = graphic->GetTransform();
    for (const UIVertex& v : graphic->GetMesh().Vertices()) {
      const Vector3 at = t.TransformPoint(v.position);
      box = {std::min(box.left, at.x), std::min(box.bottom, at.y), std::max(box.right, at.x),
             std::max(box.top, at.y)};
    }
  }
  return box;
}

struct ScreenSize {
  int width, height;
};

class ScreenLayoutTest : public test::DefaultScene,
                         public ::testing::WithParamInterface<ScreenSize> {
 protected:
  void SetUp() override {
    DefaultScene::SetUp();
    Screen::SetSize(GetParam().width, GetParam().height);
    Load(engine);
    PastLogo();
  }
  /// The parts below `base`, as drawn: each on the screen, none over another.
  void ExpectApartAndOnScreen(const std::string& base, const std::vector<std::string>& parts) {
    std::vector<std::pair<std::string, Box>> drawn;
    for (const std::string& part : parts) {
      GameObject* object = engine.Find(base + part);
      ASSERT_NE(object, nullptr) << base << part;
      ASSERT_TRUE(object->ActiveInHierarchy()) << base << part;
      drawn.emplace_back(part, DrawnBox(*object));
    }
    for (size_t i = 0; i < drawn.size(); ++i) {
      const auto& [name, box] = drawn[i];
      EXPECT_TRUE(box.Inside(GetParam().width, GetParam().height)) << base << name << " " << box;
      for (size_t j = i + 1; j < drawn.size(); ++j)
        EXPECT_FALSE(box.Overlaps(drawn[j].second))
            << base << ": " << name << " " << box << " overlaps " << drawn[j].first << " "
            << drawn[j].second;
    }
  }
};

TEST_P(ScreenLayoutTest, EndScreensTextsAndButtonsNeverOverlapAndStayOnTheScreen) {
  MainUI& ui = *MainScene::GetMainUI();
  ui.GetWinScreen()->Show();
  ui.GetLoseScreen()->Show();
  Frames(150);  // past the slide-in and the counts
  for (const char* screen : {"WinScreen", "LoseScreen"}) {
    const std::string content = std::string("MainScene/MainUI/Canvas/") + screen + "/Content/";
    // The widest counts a run can give.
    for (auto [line, text] : {std::pair{"Kills", "Kills 99"}, std::pair{"Shots", "Shots 999"},
                              std::pair{"Accuracy", "Accuracy 100%"}})
      engine.Find(content + "Stats/" + line)->GetComponent<Text>()->SetText(text);
    ExpectApartAndOnScreen(content, {"HouseAd", "Title", "Stats/Kills", "Stats/Shots",
                                     "Stats/Accuracy", "NextButton"});
  }
}

TEST_P(ScreenLayoutTest, TheRunDisplayAndThePauseScreenNeverOverlapAndStayOnTheScreen) {
  Tap({GetParam().width * 0.5f, GetParam().height * 0.5f});
  Frame();
  engine.Find("MainScene/MainUI/Canvas/RunHud/Content/Enemies")
      ->GetComponent<Text>()
      ->SetText("Enemies 99");
  ExpectApartAndOnScreen("MainScene/MainUI/Canvas/RunHud/Content/",
                         {"Enemies", "Progress", "PauseButton"});
  BackKey();
  ExpectApartAndOnScreen("MainScene/MainUI/Canvas/PauseScreen/Panel/",
                         {"Head", "ResumeButton", "QuitButton"});
}

INSTANTIATE_TEST_SUITE_P(PhonesAndTablets, ScreenLayoutTest,
                         ::testing::Values(ScreenSize{1080, 1920}, ScreenSize{1920, 1080},
                                           ScreenSize{2340, 1080}, ScreenSize{1536, 2048},
                                           ScreenSize{2048, 1536}),
                         [](const auto& info) {
                           return std::to_string(info.param.width) + "x" +
                                  std::to_string(info.param.height);
                         });

}  // namespace
}  // namespace rs
