#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "framework/houseads/HouseAdManager.h"
#include "framework/houseads/HouseAdRotation.h"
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

/// Installed flags of a list: 'x' an installed app, '.' one that is not.
std::vector<HouseAdNativeData> Apps(std::string_view flags) {
  std::vector<HouseAdNativeData> list;
  for (char flag : flags) {
    HouseAdNativeData entry;
    entry.installed = flag == 'x';
    list.push_back(entry);
  }
  return list;
}

// The choice alone, with three showings before a move and six once clicked.
TEST(HouseAdRotationChoiceTest, ChoosesAndStoresAsTheRotationSays) {
  constexpr int kMax = std::numeric_limits<int>::max();
  struct Case {
    std::string_view apps;
    HouseAdRotationState stored;
    int index;
    bool moves;
  };
  const Case cases[] = {
      {"...", {1, 2, false}, 1, false},    // not yet due: stays
      {"...", {1, 3, false}, 2, true},     // due after three showings
      {"...", {2, 3, false}, 0, true},     // due at the end wraps to the head
      {"...", {1, 5, true}, 1, false},     // a click keeps the entry for six
      {"...", {1, 6, true}, 2, true},      // ... and then moves on
      {".x.", {0, 3, false}, 2, true},     // a move skips installed apps
      {"x.x", {1, 3, false}, 1, true},     // the only app not installed comes round again
      {"xxx", {0, 3, false}, 1, true},     // all installed: the next index all the same
      {".", {0, 3, false}, 0, true},       // one entry: a due move restarts its count
      {".x.", {1, 0, false}, 1, false},    // not due: an installed entry stays
      {"x..", {5, 0, false}, 1, true},     // not due, outside: the head's first not installed
      {"...", {-2, 1, true}, 0, true},     // not due, negative: the head
      {"...", {3, 3, false}, 1, true},     // due, outside: (i + 1) mod count
      {"...", {7, 3, false}, 2, true},     //
      {"...", {-1, 3, false}, 0, true},    //
      {"...", {-5, 3, false}, 2, true},    //
      {"...", {kMax, 3, false}, 2, true},  // no overflow
      {"x..", {5, 3, false}, 1, true},     // a wrapped index skips installed apps too
  };
  for (const Case& c : cases) {
    const auto list = Apps(c.apps);
    const HouseAdRotationChoice choice = ChooseHouseAdEntry(list, c.stored, 3, 6);
    const auto store = c.moves ? std::optional(HouseAdRotationState{c.index, 0, false})
                               : std::optional<HouseAdRotationState>();
    EXPECT_EQ(choice, (HouseAdRotationChoice{c.index, store}))
        << c.apps << " index " << c.stored.index << " shown " << c.stored.showNum
        << (c.stored.clicked ? " clicked" : "");
  }
  EXPECT_EQ(ChooseHouseAdEntry({}, {2, 9, true}, 3, 6), HouseAdRotationChoice{});
}

}  // namespace
}  // namespace rs
