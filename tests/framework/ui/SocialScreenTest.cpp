/*
 * Takes a social screen through an offer, a reward earned offline and a refusal, inside the loaded
 * default scene. The fixture assembles the screen by hand, wires its buttons and records both of
 * its callbacks in vectors, so the tests can check which events fired and how often. Stored
 * preferences carry the outcome: they hold the reward and decide whether a later Show opens the
 * screen at all.
 */
#include "framework/ui/SocialScreen.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/services/PlayerPrefsManager.h"
#include "framework/ui/SpriteAtlasManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/SpriteAtlas.h"
#include "tests/game/GameScenes.h"

namespace rs {
namespace {

constexpr int kCharacter = 5;

/// The default scene with a social screen offering character 5 and an atlas holding its
/// preview "05".
class SocialScreenTest : public test::DefaultScene {
 protected:
  // The order matters: the default scene supplies the canvas, the atlas must be in place before a
  // preview is looked up, and the screen's fields are filled before it joins the scene. PastLogo
  // comes last so that tests begin on a running title.
  void SetUp() override {
    DefaultScene::SetUp();
    Load(engine);
    auto atlasObject = engine.CreateDetached("Sprites");
    SpriteAtlasManager& sprites = atlasObject->AddComponent<SpriteAtlasManager>();
    sprites.spriteAtlas = std::make_shared<SpriteAtlas>(
        "art", std::vector<std::shared_ptr<const Sprite>>{
                   std::make_shared<Sprite>(nullptr, Rect{0, 0, 8, 8}, Vector2(0.5f, 0.5f), "05")});
    engine.AddToScene(std::move(atlasObject));

    auto tree = engine.CreateDetached("SocialScreen");
    tree->UseTransform<RectTransform>();
    Image& preview = tree->AddComponent<Image>();
    // The child is attached to the still detached tree, so the buttons enter the scene together
    // with the screen. The pointer is taken before the move and stays in use afterwards.
    auto addButton = [&](const std::string& name) {
      auto child = engine.CreateDetached(name);
      child->UseTransform<RectTransform>();
      Button& b = child->AddComponent<Button>();
      engine.AddToScene(std::move(child), &tree->GetTransform());
      return &b;
    };
    Button* instagram = addButton("Instagram");
    Button* facebook = addButton("Facebook");
    Button* twitter = addButton("Twitter");
    Button* notNow = addButton("NotNow");
    SocialScreen& s = tree->AddComponent<SocialScreen>();
    s.characterId = kCharacter;
    s.characterImage = &preview;
    s.instagramButton = instagram;
    s.facebookButton = facebook;
    s.twitterButton = twitter;
    s.notNowButton = notNow;
    // Both callbacks capture the fixture and only record, so an empty vector means the event did
    // not fire.
    s.TakeAction.Add([this](int id) { taken.push_back(id); });
    s.CloseAction.Add([this](bool tookIt) { closed.push_back(tookIt); });
    // Hidden before it is added, so the screen appears only through Show.
    tree->SetActive(false);
    engine.AddToScene(std::move(tree), &engine.Find("MainScene/MainUI/Canvas")->GetTransform());
    screen = engine.Find("MainScene/MainUI/Canvas/SocialScreen")->GetComponent<SocialScreen>();
    PastLogo();
  }
  // Looks at the whole parent chain, so the screen also counts as hidden when its canvas is
  // inactive.
  bool ScreenShown() const { return screen->GetGameObject().ActiveInHierarchy(); }

  SocialScreen* screen = nullptr;
  std::vector<int> taken;
  std::vector<bool> closed;
};

TEST_F(SocialScreenTest, ANetworkPressOfflineShowsTheDialogStillUnlocksAndClosesAfterTheWait) {
  screen->Show();
  ASSERT_TRUE(ScreenShown());
  ASSERT_NE(screen->characterImage->GetSprite(), nullptr);
  // Character 5 is looked up as "05", and a sprite handed out by the atlas carries the "(Clone)"
  // suffix.
  EXPECT_EQ(screen->characterImage->GetSprite()->Name(), "05(Clone)");
  EXPECT_EQ(SocialScreen::CharacterId(), kCharacter);

  Application::SetInternetReachability(NetworkReachability::NotReachable);
  screen->twitterButton->Press();
  EXPECT_TRUE(Shown("GameManager/CommonUI/InternetCautionScreen"));
  EXPECT_TRUE(Urls().empty());
  // The reward does not depend on the page opening: with no URL opened, the character is still
  // unlocked and selected.
  EXPECT_EQ(taken, std::vector<int>{kCharacter});
  EXPECT_TRUE(PlayerPrefsManager::Social());
  EXPECT_EQ(PlayerPrefsManager::GetCharacterState(kCharacter), CharacterState::Unlock);
  EXPECT_EQ(PlayerPrefsManager::SelectedCharacter(), kCharacter);

  screen->notNowButton->Press();  // ignored during the reward wait, as the back key is
  screen->OnClickBackButton();
  Frames(110);  // 1.83 s
  EXPECT_TRUE(ScreenShown());
  EXPECT_TRUE(closed.empty());
  // 125 frames in total are about 2.08 s, so the wait has to end between 1.83 s and that point.
  // The single true in closed also shows that the presses during the wait left no extra close
  // event behind.
  Frames(15);
  EXPECT_FALSE(ScreenShown());
  EXPECT_EQ(closed, std::vector<bool>{true});
}

TEST_F(SocialScreenTest, NotNowClosesWithoutTheRewardAndAnUnlockedCharacterIsNeverOffered) {
  screen->Show();
  screen->notNowButton->Press();
  EXPECT_FALSE(ScreenShown());
  EXPECT_EQ(closed, std::vector<bool>{false});
  EXPECT_FALSE(PlayerPrefsManager::Social());

  // A character in state New counts as already owned, so Show leaves the screen hidden. It also
  // sets the social flag, which was still false after the refusal above.
  PlayerPrefsManager::SetCharacterState(kCharacter, CharacterState::New);
  screen->Show();
  EXPECT_FALSE(ScreenShown());
  EXPECT_TRUE(PlayerPrefsManager::Social());
  EXPECT_TRUE(taken.empty());
}

}  // namespace
}  // namespace rs
