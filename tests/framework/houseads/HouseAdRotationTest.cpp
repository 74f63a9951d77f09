#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/houseads/HouseAdManager.h"
#include "framework/services/PlayerPrefsManager.h"
#include "framework/services/PublishManager.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"

namespace rs {
namespace {

/// One entry line of a data file for the package `name`.
std::string Entry(const std::string& name) {
  return "x\t" + name + "\t\t\t\t" + name + ".mp4\t" + name + " game\t" + name + " text\n";
}

/// A catalogue with the given boost and normal packages.
std::string Catalogue(const std::vector<std::string>& boost,
                      const std::vector<std::string>& normal) {
  std::string text = "26.12.30\tfolder\nheader\n";
  for (const auto& name : boost) text += Entry(name);
  text += "end\t\n";
  for (const auto& name : normal) text += Entry(name);
  return text;
}

/// An engine with publishing settings and a manager whose lists hold a parsed catalogue.
class HouseAdRotationTest : public testing::Test {
 protected:
  HouseAdRotationTest() {
    auto object = engine.CreateDetached("HouseAds");
    auto& publish = object->AddComponent<PublishManager>();
    publish.releaseYear = 2026;
    publish.releaseMonth = 1;
    publish.releaseDay = 1;
    manager = &object->AddComponent<HouseAdManager>();
    engine.AddToScene(std::move(object));
  }

  /// What one showing of a panel does: asks for the entry, then counts the showing.
  int Show(bool mustLoad = false) {
    haveToLoad = mustLoad;
    const int index =
        HouseAdManager::LoadNativeData(nullptr, storeLink, gameName, contents, haveToLoad);
    PlayerPrefsManager::SetNativeShowNum(PlayerPrefsManager::NativeShowNum() + 1);
    return index;
  }
  std::vector<int> Showings(int count) {
    std::vector<int> indices;
    for (int i = 0; i < count; ++i) indices.push_back(Show());
    return indices;
  }

  Engine engine;
  HouseAdManager* manager = nullptr;
  std::string storeLink, gameName, contents;
  bool haveToLoad = false;
};

TEST_F(HouseAdRotationTest, AnEntryStaysForThreeShowingsOrSixOnceClicked) {
  ASSERT_TRUE(HouseAdManager::LoadNativeDatas(Catalogue({}, {"a", "b", "c"})));
  EXPECT_EQ(Showings(7), (std::vector<int>{0, 0, 0, 1, 1, 1, 2}));
  PlayerPrefsManager::SetNativeClicked(true);  // a press on the entry shown (c, shown once)
  EXPECT_EQ(Showings(6), (std::vector<int>{2, 2, 2, 2, 2, 0}));
  EXPECT_FALSE(PlayerPrefsManager::NativeClicked());  // cleared when the rotation moved on
  EXPECT_EQ(PlayerPrefsManager::NativeIndex(), 0);
}

TEST_F(HouseAdRotationTest, ALoadHandsBackTheEntryAndOtherShowingsLeaveTheTextsAlone) {
  ASSERT_TRUE(HouseAdManager::LoadNativeDatas(Catalogue({}, {"a", "b"})));
  EXPECT_EQ(Show(true), 0);
  EXPECT_EQ(gameName, "a game");
  EXPECT_EQ(contents, "a text");
  EXPECT_EQ(storeLink, std::string(PublishManager::AndroidStorePrefix) + "com.kestrivane.a");
  EXPECT_FALSE(haveToLoad);
  gameName = "kept";
  EXPECT_EQ(Show(false), 0);  // not due, not asked to load
  EXPECT_EQ(gameName, "kept");
  EXPECT_EQ(Show(false), 0);
  EXPECT_EQ(Show(false), 1);  // due: loads the next entry
  EXPECT_EQ(gameName, "b game");
  EXPECT_EQ(PlayerPrefsManager::NativeShowNum(), 1);  // reset by the move, then counted
}

TEST_F(HouseAdRotationTest, AStoredIndexOutsideTheListStartsOverAtItsHeadWhenNoRotationIsDue) {
  ASSERT_TRUE(HouseAdManager::LoadNativeDatas(Catalogue({}, {"a", "b"})));
  for (const int stored : {2, 7, -1}) {
    PlayerPrefsManager::SetNativeIndex(stored);
    PlayerPrefsManager::SetNativeShowNum(1);
    PlayerPrefsManager::SetNativeClicked(true);
    EXPECT_EQ(Show(false), 0) << stored;
    EXPECT_EQ(gameName, "a game") << stored;  // loaded although no load was asked for
    EXPECT_EQ(PlayerPrefsManager::NativeIndex(), 0);
    EXPECT_EQ(PlayerPrefsManager::NativeShowNum(), 1);  // a fresh count, this showing included
    EXPECT_FALSE(PlayerPrefsManager::NativeClicked());
  }
}

// A due rotation wraps whatever index was stored: (i + 1) mod count.
TEST_F(HouseAdRotationTest, ADueRotationWrapsAStoredIndexOutsideTheList) {
  ASSERT_TRUE(HouseAdManager::LoadNativeDatas(Catalogue({}, {"a", "b", "c"})));
  for (const auto& [stored, shown] : std::vector<std::pair<int, int>>{
           {3, 1}, {4, 2}, {7, 2}, {-1, 0}, {-5, 2}, {2147483647, 2}}) {
    PlayerPrefsManager::SetNativeIndex(stored);
    PlayerPrefsManager::SetNativeShowNum(3);  // due
    PlayerPrefsManager::SetNativeClicked(false);
    EXPECT_EQ(Show(false), shown) << stored;
    EXPECT_EQ(PlayerPrefsManager::NativeIndex(), shown) << stored;
    EXPECT_EQ(PlayerPrefsManager::NativeShowNum(), 1) << stored;
  }
}

TEST_F(HouseAdRotationTest, NothingToShowOrNoManagerChangesNothing) {
  PlayerPrefsManager::SetNativeIndex(1);
  EXPECT_EQ(Show(true), 0);  // nothing parsed yet: the lists are empty
  EXPECT_TRUE(haveToLoad);
  EXPECT_EQ(PlayerPrefsManager::NativeIndex(), 1);
  ASSERT_TRUE(HouseAdManager::LoadNativeDatas(Catalogue({}, {})));
  EXPECT_EQ(Show(true), 0);
  EXPECT_TRUE(gameName.empty());
  engine.DestroyImmediate(manager->GetGameObject());
  EXPECT_EQ(HouseAdManager::LoadNativeData(nullptr, storeLink, gameName, contents, haveToLoad), 0);
}

}  // namespace
}  // namespace rs
