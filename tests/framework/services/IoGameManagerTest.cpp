/*
 * Checks how player names, countries and flags are drawn from text lists and a sprite atlas. Make
 * gives a manager small lists, after which the tests use static calls: a name draw takes an index
 * from the unused list and adds it to a comma-separated record in the preferences, and an
 * exhausted list starts a new round. The generator is seeded, so the tests that count many draws
 * see the same sequence on each run. The last two tests leave the fixture and read the packaged
 * lists, first directly and then through a scene.
 */
#include "framework/services/IoGameManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "framework/services/FrameworkServiceComponents.h"
#include "framework/services/PlayerPrefsManager.h"
#include "platform/core/Engine.h"
#include "platform/device/PhoneBridge.h"
#include "platform/math/Random.h"
#include "platform/scene/EngineComponents.h"
#include "platform/scene/SceneError.h"
#include "platform/scene/SceneLoader.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/storage/TextAsset.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/SpriteAtlas.h"
#include "platform/ui/Texture.h"

namespace rs {
namespace {

std::shared_ptr<TextAsset> Text(std::string text) {
  return std::make_shared<TextAsset>("list", std::move(text));
}

// Puts breaks between lines only: {"a", "b"} gives "a\nb" and an empty list gives "". Make adds a
// final break where it wants one.
std::string Join(const std::vector<std::string>& lines) {
  std::string text;
  for (size_t i = 0; i < lines.size(); ++i) text += (i ? "\n" : "") + lines[i];
  return text;
}

/// A manager made in a fresh engine from lists given in the test, with a seeded generator.
class IoGameManagerTest : public ::testing::Test {
 protected:
  // The fixed seed makes the counted draws repeatable, and the fixed locale keeps the machine's
  // own setting out of the results.
  void SetUp() override {
    Random::InitState(7);
    PhoneBridge::SetDefaultLocale("en_US.UTF-8");
  }
  void TearDown() override { PhoneBridge::SetDefaultLocale(std::nullopt); }

  // AddComponent on a live object runs Awake at once, before the lists are there, hence the second
  // call at the end. Name lists get a final break, which their parser ignores; country lists get
  // none, since it would add an empty country. The manager belongs to the fixture's engine.
  IoGameManager& Make(const std::vector<std::string>& make,
                      const std::vector<std::string>& generated,
                      const std::vector<std::string>& countries = {"Japan"},
                      const std::vector<std::string>& high = {"Japan"}) {
    auto& manager = engine.CreateObject("IoGameManager").AddComponent<IoGameManager>();
    manager.EnglishNamesMakeFile = Text(Join(make) + "\n");
    manager.EnglishNamesGeneratedFile = Text(Join(generated) + "\n");
    manager.CountryNamesFile = Text(Join(countries));
    manager.CountryNamesHighFile = Text(Join(high));
    manager.Awake();  // again, now that the lists are set: reads them
    return manager;
  }
  /// Seeds the generator so that the next GetRandomName draws from the first list.
  static void SeedForFirstList() {
    // Tries seeds until the first draw falls in 50 to 59 (53 is taken, 47 and 60 are not), then
    // seeds again so that GetRandomName meets that same draw. Call it right before the name is
    // drawn: any draw in between uses the value up.
    for (uint32_t seed = 0;; ++seed) {
      Random::InitState(seed);
      const int r = Random::Range(0, 100);
      if (r >= 50 && r < 60) {
        Random::InitState(seed);
        return;
      }
    }
  }

  Engine engine;
};

TEST(IoGameManagerLists, CountryListsKeepEveryLineNameListsStopAtTheFirstEmptyName) {
  // Both kinds of line break are accepted, and the text after the last break counts as a line, so
  // this input has five entries, two of them empty.
  EXPECT_EQ(IoGameManager::ParseCountryList("Japan\r\nPeru\n\nChad\n"),
            (std::vector<std::string>{"Japan", "Peru", "", "Chad", ""}));
  EXPECT_EQ(IoGameManager::ParseCountryList(""), (std::vector<std::string>{""}));
  // A name is the text before the first tab. The blank line ends the list, so "Dora" is not read.
  EXPECT_EQ(IoGameManager::ParseNameList("Anna\tf\t3\r\nBob\nCarl\r\n\r\nDora\n"),
            (std::vector<std::string>{"Anna", "Bob", "Carl"}));
  // A leading tab makes the first name empty, which stops the parser before "Bob".
  EXPECT_EQ(IoGameManager::ParseNameList("\tAnna\nBob\n"), (std::vector<std::string>{}));
  EXPECT_EQ(IoGameManager::ParseNameList("Anna"), (std::vector<std::string>{"Anna"}));
}

TEST_F(IoGameManagerTest, TheUnusedListIsBuiltFromTheStoredRecordOnFirstUse) {
  Make({"Alpha", "Bravo", "Charlie"}, {"Delta", "Echo"});
  // The records must be stored before the first read, because that read builds the unused lists
  // from them. With three names, "0,2" leaves index 1.
  IoGameManager::SetUsedNameMake("0,2");
  IoGameManager::SetUsedNameGenerated("1,7,1");  // 7 is no index; the second 1 matches nothing
  EXPECT_EQ(IoGameManager::UnusedNameMake(), (std::vector<int>{1}));
  EXPECT_EQ(IoGameManager::UnusedNameGenerated(), (std::vector<int>{0}));
  IoGameManager::AddUsedNameMake(1);
  EXPECT_EQ(IoGameManager::UsedNameMake(), "0,2,1");
  // Found empty on the next read: refilled, the record cleared.
  EXPECT_EQ(IoGameManager::UnusedNameMake(), (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(IoGameManager::UsedNameMake(), "");
  // This uses up the second list too, but its unused list is not read again, so the record keeps
  // all its entries instead of being cleared.
  IoGameManager::AddUsedNameGenerated(0);
  EXPECT_EQ(IoGameManager::UsedNameGenerated(), "1,7,1,0");
  EXPECT_EQ(PlayerPrefs::GetString("UsedNameGenerated"), "1,7,1,0");
}

TEST_F(IoGameManagerTest, AListUsedUpBeforeFirstUseStartsOverAtIndexZero) {
  Make({"Alpha", "Bravo", "Charlie"}, {"Delta"});
  IoGameManager::SetUsedNameMake("0,1,2");
  SeedForFirstList();
  const std::string name = IoGameManager::GetRandomName();
  // Only the start is compared, since a drawn name may carry a suffix.
  EXPECT_EQ(name.rfind("Alpha", 0), 0u) << name;
  EXPECT_EQ(IoGameManager::UsedNameMake(), "0");
  EXPECT_EQ(IoGameManager::UnusedNameMake(), (std::vector<int>{1, 2}));
}

TEST_F(IoGameManagerTest, NamesRepeatOnlyOnceTheirListIsUsedUp) {
  const std::vector<std::string> make = {"Alpha", "Bravo", "Charlie", "Dora"};
  const std::vector<std::string> generated = {"Echo", "Fox", "Golf", "Hotel", "India"};
  Make(make, generated);
  std::map<std::string, int> made;
  std::vector<std::string> drawnFromGenerated;
  for (int i = 0; i < 400; ++i) {
    const std::string name = IoGameManager::GetRandomName();
    ASSERT_LE(name.size(), 11u);
    // Names starting with "Player" are made up rather than drawn from a list, so they say nothing
    // about rounds.
    if (name.rfind("Player", 0) == 0) continue;
    // Strips the suffix: "Echo_12" becomes "Echo" and "Fox1234" becomes "Fox". A plain name has no
    // match and stays whole. The listed names have at most seven letters, so the limit of eleven
    // never cuts into them.
    const std::string base = name.substr(0, name.find_first_of("_0123456789"));
    if (std::find(make.begin(), make.end(), base) != make.end()) ++made[base];
    if (std::find(generated.begin(), generated.end(), base) != generated.end())
      drawnFromGenerated.push_back(base);
  }
  // Each complete round through the second list names all five once.
  ASSERT_GE(drawnFromGenerated.size(), 10u);
  // Steps through the draws in blocks of five, the length of the second list, and ignores an
  // unfinished last round. A repeat within a block would leave fewer than five names in the set.
  for (size_t round = 0; round + 5 <= drawnFromGenerated.size(); round += 5) {
    const std::set<std::string> names(drawnFromGenerated.begin() + round,
                                      drawnFromGenerated.begin() + round + 5);
    EXPECT_EQ(names.size(), 5u) << "round at " << round;
  }
  EXPECT_EQ(made.size(), 4u);
  // The record holds the current round's indices, each once (read after the unused list, which
  // may start a new round).
  const size_t unused = IoGameManager::UnusedNameGenerated().size();
  const std::vector<int> used =
      PlayerPrefsManager::StringToIntList(IoGameManager::UsedNameGenerated());
  EXPECT_EQ(std::set<int>(used.begin(), used.end()).size(), used.size());
  // Each index is either used or unused, so the two counts must add up to the length of the list.
  EXPECT_EQ(used.size() + unused, 5u);
}

TEST_F(IoGameManagerTest, SuffixedNamesAreCutToElevenCharacters) {
  // Nine letters leave room for two more characters. Both lists hold the same name, so it does not
  // matter which one a draw uses.
  Make({"Christoph"}, {"Christoph"});
  std::set<std::string> forms;
  for (int i = 0; i < 600; ++i) {
    const std::string name = IoGameManager::GetRandomName();
    if (name.rfind("Player", 0) == 0) continue;
    if (name == "Christoph") {
      forms.insert("plain");
    } else if (name.size() == 11 && name.rfind("Christoph_", 0) == 0 && std::isdigit(name[10])) {
      forms.insert("underscore");  // "_" and two digits, the second one cut
    } else if (name.size() == 11 && std::isdigit(name[9]) && std::isdigit(name[10])) {
      forms.insert("digits");  // four digits, the last two cut
    } else {
      ADD_FAILURE() << name;
    }
  }
  EXPECT_EQ(forms.size(), 3u);
}

TEST_F(IoGameManagerTest, GeneratedNamesArePlayerAndFiveLettersOrDigits) {
  bool letter = false, digit = false;
  for (int i = 0; i < 200; ++i) {
    const std::string name = IoGameManager::GenerateRandomName();
    ASSERT_EQ(name.size(), 11u);
    ASSERT_EQ(name.substr(0, 6), "Player");
    // The assertion lets only lower-case letters and digits through. Letters come after digits in
    // ASCII, so comparing with 'a' is enough to tell which flag to set.
    for (char c : name.substr(6)) {
      ASSERT_TRUE((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) << name;
      (c >= 'a' ? letter : digit) = true;
    }
  }
  EXPECT_TRUE(letter && digit);
}

TEST_F(IoGameManagerTest, AnEmptyNameListIsRefusedWithAClearError) {
  Make({}, {});
  // Without this the draw might produce a "Player" name, which needs no list, and nothing would be
  // thrown.
  SeedForFirstList();
  EXPECT_THROW(IoGameManager::GetRandomName(), std::logic_error);
}

TEST_F(IoGameManagerTest, CountriesFavourTheOwnAndTheFavouredOnes) {
  Make({"Alpha"}, {"Bravo"}, {"Japan", "Peru", "Chad", "Fiji"}, {"Japan", "Peru"});
  // Norway is in neither list, so its count comes from the stored own country alone.
  PlayerPrefsManager::SetCountryName("Norway");
  std::map<std::string, int> counts;
  for (int i = 0; i < 2000; ++i) ++counts[IoGameManager::GetRandomCountryName()];
  // Checked before the lookups below, since reading a missing key with [] would add it to the map.
  EXPECT_EQ(counts.size(), 5u);
  // Out of 2000 draws, 30% go to the own country, 60% to the favoured list and 10% to the rest;
  // the margins allow for random spread.
  EXPECT_NEAR(counts["Norway"], 600, 90);
  EXPECT_NEAR(counts["Japan"] + counts["Peru"], 1200, 100);
  EXPECT_NEAR(counts["Chad"] + counts["Fiji"], 200, 60);
}

TEST_F(IoGameManagerTest, ACountryDrawWithNothingOutsideTheFavouredListGivesAFavouredOne) {
  // Every country favoured: drawing until an unfavoured one came up would never end.
  Make({"Alpha"}, {"Bravo"}, {"Japan", "Peru", "Japan"}, {"Japan", "Peru"});
  std::set<std::string> seen;
  // At the shares counted above, about 50 of these draws ask for a country outside the favoured
  // list. That the loop ends at all is part of the check.
  for (int i = 0; i < 500; ++i) seen.insert(IoGameManager::GetRandomCountryName());
  EXPECT_EQ(seen, (std::set<std::string>{"", "Japan", "Peru"}));  // "": no own country stored
}

TEST_F(IoGameManagerTest, FlagsAreFoundByNameIgnoringAccentsButNotCase) {
  auto texture = std::make_shared<Texture>(8, 8);
  auto sprite = [&](const char* name) {
    return std::make_shared<const Sprite>(texture, Rect{0, 0, 8, 8}, Vector2{0.5f, 0.5f}, name);
  };
  auto earlyJapan = sprite("Japan");
  auto lateJapan = sprite("Japan");
  auto reunion = sprite("Reunion");
  auto ivory = sprite("Cote d\u2019Ivoire");
  auto& manager = engine.CreateObject("IoGameManager").AddComponent<IoGameManager>();
  manager.flagAtlas = std::make_shared<SpriteAtlas>(
      "flags", std::vector<std::shared_ptr<const Sprite>>{earlyJapan, reunion, ivory, lateJapan});
  // Runs Awake again now that the atlas is set, so that the flags are filed by name. Two sprites
  // share the name "Japan", which must not upset this.
  manager.Awake();
  auto found = [](const char* name) {
    std::shared_ptr<Sprite> flag = IoGameManager::GetCountryFlag(name);
    return flag ? flag->Name() : std::string("none");
  };
  // The atlas hands out copies named "...(Clone)"; the dictionary files them without it.
  EXPECT_EQ(found("Réunion"), "Reunion(Clone)");
  EXPECT_EQ(found("Reunion"), "Reunion(Clone)");
  EXPECT_EQ(found("Côte d\u2019Ivoire"), "Cote d\u2019Ivoire(Clone)");
  // Without its accent this is "reunion", which still differs from "Reunion" in its first letter.
  EXPECT_EQ(found("réunion"), "none");
  EXPECT_EQ(found("côte d\u2019ivoire"), "none");
  EXPECT_EQ(found("Atlantis"), "none");
  ASSERT_NE(IoGameManager::GetCountryFlag("Japan"), nullptr);
  EXPECT_EQ(IoGameManager::GetCountryFlag("Japan")->GetRect().width, 8);
}

TEST(IoGameManagerData, ThePackagedListsAreUsable) {
  const std::string folder = std::string(RS_SOURCE_DIR) + "/assets/Data/";
  // A file that can't be loaded is reported and read as empty text, so the remaining checks still
  // run.
  auto load = [&](const char* name) {
    std::string error;
    auto asset = TextAsset::LoadFile(folder + name + ".txt", error);
    EXPECT_TRUE(asset) << error;
    return asset ? asset->Text() : std::string();
  };
  const auto countries = IoGameManager::ParseCountryList(load(IoGameManager::CountryNamesFileName));
  const auto high = IoGameManager::ParseCountryList(load(IoGameManager::CountryNamesHighFileName));
  const std::set<std::string> unique(countries.begin(), countries.end());
  EXPECT_EQ(unique.size(), countries.size());
  EXPECT_FALSE(unique.count(""));  // no final line break: no empty country
  // A favoured country missing from the full list would point to a spelling that differs between
  // the two files.
  for (const std::string& name : high) EXPECT_TRUE(unique.count(name)) << name;
  EXPECT_GT(countries.size(), high.size());
  EXPECT_GT(IoGameManager::ParseNameList(load(IoGameManager::EnglishNamesMakeFileName)).size(),
            100u);
  EXPECT_GT(IoGameManager::ParseNameList(load(IoGameManager::EnglishNamesGeneratedFileName)).size(),
            100u);
}

TEST(IoGameManagerScene, ASceneAuthorsTheListsAsTextAssets) {
  // The scene text names its components by type, so the types are registered before anything is
  // loaded.
  RegisterEngineComponents();
  RegisterFrameworkServiceComponents();
  const std::string assets = std::string(RS_SOURCE_DIR) + "/assets";
  // Only the file for the first name list varies, which lets the same scene serve the good and the
  // failing load.
  auto scene = [](const char* makeFile) {
    return std::string(R"({"format": 1, "objects": [{"name": "Names", "components": [
        {"type": "IoGameManager", "CountryNamesFile": {"asset": "Data/country_names.txt"},
         "EnglishNamesMakeFile": {"asset": ")") +
           makeFile + R"("}}]}]})";
  };
  {
    Engine engine;
    SceneLoader::LoadText(engine, scene("Data/english_names_make.txt"), "names.json", assets,
                          nullptr);
    EXPECT_GT(IoGameManager::CountryNames().size(), 200u);
    EXPECT_EQ(IoGameManager::EnglishNamesMake().front(), "James");
    // A list the scene leaves out stays empty and is no error, unlike a named file that can't be
    // found.
    EXPECT_TRUE(IoGameManager::EnglishNamesGenerated().empty());  // not authored
  }
  Engine engine;
  try {
    SceneLoader::LoadText(engine, scene("Data/none.txt"), "names.json", assets, nullptr);
    ADD_FAILURE() << "a missing list loaded";
  } catch (const SceneError& e) {
    // The message must name the field at fault, so that whoever wrote the scene can find the bad
    // entry.
    EXPECT_NE(std::string(e.what()).find("EnglishNamesMakeFile"), std::string::npos) << e.what();
  }
}

}  // namespace
}  // namespace rs
