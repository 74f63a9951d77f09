/*
 * Checks what DeviceManager reports about the device: screen shape and size, system version,
 * packages, network, vibration and country. Tests put made-up values into the static Screen,
 * Application and PhoneBridge settings, then read them back through DeviceManager's static
 * queries. Queries about screen shape need a manager component living in an Engine, so those tests
 * set the screen first and create the manager afterwards. The others call the statics directly.
 * Because the settings outlive a test, the fixture resets the shared ones afterwards, and tests
 * that touch the sound preference or the locale put those back themselves.
 */
#include "framework/services/DeviceManager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "framework/services/PlayerPrefsManager.h"
#include "framework/services/SoundManager.h"
#include "framework/ui/CommonUI.h"
#include "platform/audio/SoundPool.h"
#include "platform/core/Engine.h"
#include "platform/core/Trace.h"
#include "platform/device/Application.h"
#include "platform/device/PhoneBridge.h"
#include "platform/device/Region.h"
#include "platform/device/Screen.h"
#include "tests/platform/ui/UiTestScene.h"

namespace rs {
namespace {

constexpr float kDt = 1.0f / 60.0f;

/// Restores the process-wide device settings a test changes.
class DeviceManagerTest : public ::testing::Test {
 protected:
  void TearDown() override {
    // The diagonal and second-manager tests start from this size and density without setting them,
    // so changing the values here changes their expected results.
    Screen::SetSize(1080, 1920);
    Screen::SetDpi(400);
    Screen::SetOrientation(std::nullopt);
    Application::SetOperatingSystem("");
    Application::SetInternetReachability(NetworkReachability::ReachableViaLocalAreaNetwork);
    PhoneBridge::SetInstalledPackages({});
    // The vibration test's sink writes to a vector local to that test, which is gone by now; a
    // sink left in place would write to dead memory at the next trace.
    Trace::SetSink(nullptr);
  }
  DeviceManager& Make(Engine& engine) {
    return engine.CreateObject("DeviceManager").AddComponent<DeviceManager>();
  }
};

struct ScreenCase {
  int width;
  int height;
  // With no orientation set, the cases expect the longer side over the shorter, whichever is the
  // width.
  std::optional<ScreenOrientation> orientation;
  float ratio;
  // Which class holds: 0 Galaxy, 1 Standard, 2 GalaxyTab, 3 Ipad.
  int screenClass;
};

TEST_F(DeviceManagerTest, ScreenClassesFollowTheRatioInTheCurrentOrientation) {
  const std::vector<ScreenCase> cases = {
      {1080, 1920, std::nullopt, 1920.0f / 1080.0f, 1},  // portrait 16:9 phone
      {1920, 1080, ScreenOrientation::LandscapeRight, 1920.0f / 1080.0f, 1},
      {1900, 1000, std::nullopt, 1.9f, 0},  // each threshold belongs to the class above it
      {1000, 1700, std::nullopt, 1.7f, 1},
      {1000, 1450, std::nullopt, 1.45f, 2},
      {1440, 3200, std::nullopt, 3200.0f / 1440.0f, 0},
      {1899, 1000, std::nullopt, 1.899f, 1},
      {1600, 2560, std::nullopt, 1.6f, 2},
      {1536, 2048, std::nullopt, 2048.0f / 1536.0f, 3},
      {1000, 1000, std::nullopt, 1.0f, 3},
      // Held portrait on a wide screen: the ratio is taken as the device says it is held.
      {2000, 1000, ScreenOrientation::Portrait, 0.5f, 3},
  };
  for (const ScreenCase& c : cases) {
    // Size and orientation have to be in place before Make, since the ratio belongs to the
    // manager's start.
    Screen::SetSize(c.width, c.height);
    Screen::SetOrientation(c.orientation);
    // A fresh engine for each case makes its manager the first one; a second manager in the same
    // engine would switch itself off and keep the old ratio.
    Engine engine;
    Make(engine);
    const std::string at = std::to_string(c.width) + "x" + std::to_string(c.height);
    EXPECT_FLOAT_EQ(DeviceManager::ScreenRatio(), c.ratio) << at;
    // The order has to match the numbering of screenClass, which serves as an index here.
    const bool classes[] = {DeviceManager::GalaxyScreen(), DeviceManager::StandardScreen(),
                            DeviceManager::GalaxyTabScreen(), DeviceManager::IpadScreen()};
    // Comparing all four flags catches two classes holding at once as well as the wrong one: for
    // 1.6 only index 2 may be true.
    for (int k = 0; k < 4; ++k) EXPECT_EQ(classes[k], k == c.screenClass) << at << " class " << k;
    EXPECT_EQ(DeviceManager::ScreenWidth(), static_cast<float>(c.width)) << at;
    EXPECT_EQ(DeviceManager::ScreenHeight(), static_cast<float>(c.height)) << at;
  }
}

TEST_F(DeviceManagerTest, WithoutAManagerNoScreenClassHolds) {
  Engine engine;
  // A ratio of 0 lies below the 1.45 boundary, so comparing the ratio alone would make this an
  // Ipad; a missing manager has to rule out that class too.
  EXPECT_EQ(DeviceManager::ScreenRatio(), 0);
  EXPECT_FALSE(DeviceManager::GalaxyScreen() || DeviceManager::StandardScreen() ||
               DeviceManager::GalaxyTabScreen() || DeviceManager::IpadScreen());
}

TEST_F(DeviceManagerTest, DiagonalIsZeroWithoutADensity) {
  {
    // The inner scope ends this engine and its manager before the density changes, so the next
    // manager is not a duplicate. The expected diagonal is about 2202.9 pixels / 400, or 5.51
    // inches.
    Engine engine;
    Make(engine);
    EXPECT_NEAR(DeviceManager::DiagonalInches(), std::hypot(1080.0f, 1920.0f) / 400, 1e-5f);
  }
  Screen::SetDpi(0);
  Engine engine;
  Make(engine);
  EXPECT_EQ(DeviceManager::DiagonalInches(), 0);
}

/// Reads ResolutionChanged in each frame's update.
class ResolutionProbe : public Component {
 public:
  void Update() override { seen.push_back(DeviceManager::ResolutionChanged()); }
  std::vector<bool> seen;
};

TEST_F(DeviceManagerTest, StartUpMarksTheFirstFrameKeepsTheScreenAwakeAndAimsAt60Fps) {
  // Both settings start at values other than the expected ones, so the checks at the end prove
  // that start-up changed them.
  Application::SetScreenSleepTimeout(SleepTimeout::SystemSetting);
  Application::SetTargetFrameRate(-1);
  Engine engine;
  GameObject& object = engine.CreateObject("DeviceManager");
  auto& probe = object.AddComponent<ResolutionProbe>();
  object.AddComponent<DeviceManager>();
  // No frame has run yet, so the flag is raised while the component is being added. It must last
  // through the first Step's updates and be down by the second.
  EXPECT_TRUE(DeviceManager::ResolutionChanged());
  for (int i = 0; i < 3; ++i) engine.Step(kDt);
  EXPECT_EQ(probe.seen, (std::vector<bool>{true, false, false}));
  EXPECT_EQ(Application::ScreenSleepTimeout(), SleepTimeout::NeverSleep);
  EXPECT_EQ(Application::TargetFrameRate(), 60);
}

TEST_F(DeviceManagerTest, ASecondManagerSwitchesItsObjectOffAndChangesNothing) {
  Engine engine;
  DeviceManager& first = Make(engine);
  // A second manager that measured the screen would now report a ratio of 1 instead of 1.78.
  Screen::SetSize(1000, 1000);
  DeviceManager& second = Make(engine);
  EXPECT_EQ(DeviceManager::Instance(), &first);
  EXPECT_FALSE(second.GetGameObject().ActiveSelf());
  EXPECT_FLOAT_EQ(DeviceManager::ScreenRatio(), 1920.0f / 1080.0f);
}

TEST_F(DeviceManagerTest, AndroidVersionIsTheTwoCharactersAfterTheFirstHyphen) {
  struct Case {
    const char* system;
    std::optional<int> version;
  };
  const std::vector<Case> cases = {
      {"Android OS 13 / API-33 (TP1A.220624.014/9451326)", 33},
      {"Android OS 9 / API-28 (PPR1.180610.011)", 28},
      {"Android OS 16 / API-101 (BP1A)", 10},  // three digits: only the first two are read
      {"Android OS 4.4 / API-9", 9},
      {"29 without a hyphen", 29},  // no hyphen: the first two characters
      {"Linux 6.1.0", std::nullopt},
      {"Android OS / API-", std::nullopt},
      {"Android OS / API-3a", std::nullopt},
      {"", std::nullopt},
  };
  for (const Case& c : cases) {
    Application::SetOperatingSystem(c.system);
    // The marker value shows that a failed parse leaves the caller's variable untouched.
    int version = -7;
    EXPECT_EQ(DeviceManager::GetAndroidVersionNum(version), c.version.has_value()) << c.system;
    EXPECT_EQ(version, c.version.value_or(-7)) << c.system;
  }
}

TEST_F(DeviceManagerTest, InstalledPackagesAndInternetComeFromTheDevice) {
  PhoneBridge::SetInstalledPackages({"com.studio.kestrivane", "com.studio.other"});
  EXPECT_TRUE(DeviceManager::IsPackageInstalled("com.studio.kestrivane"));
  // Only a full package name matches; a prefix of an installed one does not.
  EXPECT_FALSE(DeviceManager::IsPackageInstalled("com.studio"));
  EXPECT_FALSE(DeviceManager::IsPackageInstalled(""));
  EXPECT_TRUE(DeviceManager::InternetEnabled());
  Application::SetInternetReachability(NetworkReachability::NotReachable);
  EXPECT_FALSE(DeviceManager::InternetEnabled());
  DeviceManager::SetInternetEnabled(true);  // a desktop cannot be told to
  EXPECT_FALSE(DeviceManager::InternetEnabled());
}

TEST_F(DeviceManagerTest, VibrationIsTracedOnlyWhileSoundIsOn) {
  std::vector<std::string> trace;
  Trace::SetSink([&](const std::string& line) { trace.push_back(line); });
  SoundPool::UseBackend(AudioBackend::Silent);
  Engine engine;
  // No SoundManager exists yet, so the stored preference alone decides; the call without an
  // argument lasts 300 ms.
  PlayerPrefsManager::SetSoundState(true);
  DeviceManager::Vibrate();
  DeviceManager::Vibrate(45);
  ASSERT_EQ(trace.size(), 2u);
  EXPECT_NE(trace[0].find(R"("ev":"vibrate","ms":300)"), std::string::npos) << trace[0];
  EXPECT_NE(trace[1].find(R"("ev":"vibrate","ms":45)"), std::string::npos) << trace[1];
  // The sound manager's start-up mute holds until the logo ends.
  engine.CreateObject("SoundManager").AddComponent<SoundManager>();
  DeviceManager::Vibrate();
  EXPECT_EQ(trace.size(), 2u);
  SoundManager::RestoreSoundState();
  DeviceManager::Vibrate();
  EXPECT_EQ(trace.size(), 3u);
  PlayerPrefsManager::SetSoundState(false);
  DeviceManager::Vibrate();
  EXPECT_EQ(trace.size(), 3u);
  // TearDown does not reset this preference.
  PlayerPrefsManager::SetSoundState(true);
}

TEST_F(DeviceManagerTest, DensityAndCanvasConversions) {
  Screen::SetDpi(480);
  // Density is relative to 160 dpi: 480 / 160 gives 3 pixels per dp, so 10 dp become 30 pixels.
  EXPECT_FLOAT_EQ(DeviceManager::ConvertDpToPx(10), 30);
  EXPECT_FLOAT_EQ(DeviceManager::ConvertPxToDp(30), 10);
  uitest::UiScene scene(1080, 1920);
  scene.scaler->SetReferenceResolution({720, 1280});
  // Zero matches the width: 1080 / 720 is a scale of 1.5, so 100 canvas units are 150 pixels. The
  // height gives 1.5 as well, which is why X and Y agree.
  scene.scaler->SetMatchWidthOrHeight(0);
  scene.canvasObject->AddComponent<CommonUI>();
  scene.engine.Step(kDt);
  ASSERT_EQ(CommonUI::RectSize(), Vector2(720, 1280));
  EXPECT_FLOAT_EQ(DeviceManager::ConvertCanvasToScreenX(100), 150);
  EXPECT_FLOAT_EQ(DeviceManager::ConvertCanvasToScreenY(100), 150);
  EXPECT_FLOAT_EQ(DeviceManager::ConvertScreenToCanvas(150), 100);
  EXPECT_FLOAT_EQ(DeviceManager::ScaleCanvasLengthReferenceToDevice(64), 64);
}

TEST_F(DeviceManagerTest, CountryNameIsTheEnglishNameOfTheLocalesCountry) {
  // Encoding, modifier and script are skipped, a hyphen separates as well as an underscore, and
  // the country's case does not matter.
  const std::vector<std::pair<const char*, const char*>> known = {
      {"en_US.UTF-8", "United States"}, {"fr_RE", "Réunion"}, {"fr_CI.UTF-8@euro", "Côte d’Ivoire"},
      {"sr_Latn_RS.UTF-8", "Serbia"},   {"de_de", "Germany"}, {"pt-BR", "Brazil"},
  };
  for (const auto& [locale, name] : known) {
    PhoneBridge::SetDefaultLocale(locale);
    EXPECT_EQ(DeviceManager::GetCountryName(), name) << locale;
  }
  // These have no country part, an unknown one, or a numeric region that covers several countries.
  for (const char* locale : {"C", "POSIX", "en", "", "zh_Hant", "xx_XX", "en_001", "es_419"}) {
    PhoneBridge::SetDefaultLocale(locale);
    EXPECT_THROW(DeviceManager::GetCountryName(), RegionError) << locale;
  }
  // Drops the override so that the locale comes from the environment again, which the next test
  // relies on.
  PhoneBridge::SetDefaultLocale(std::nullopt);
}

TEST_F(DeviceManagerTest, TheDesktopLocaleComesFromLcAllThenLang) {
  const char* lcAll = std::getenv("LC_ALL");
  const char* lang = std::getenv("LANG");
  // Copied before the environment changes, because setenv and unsetenv may invalidate the pointers
  // from getenv. Afterwards the pointers only tell whether a variable was set.
  const std::string savedAll = lcAll ? lcAll : "", savedLang = lang ? lang : "";
  unsetenv("LC_ALL");
  setenv("LANG", "ja_JP.UTF-8", 1);
  EXPECT_EQ(DeviceManager::GetCountryName(), "Japan");
  // LANG still names Japan, so getting Italy shows that LC_ALL wins.
  setenv("LC_ALL", "it_IT.UTF-8", 1);
  EXPECT_EQ(DeviceManager::GetCountryName(), "Italy");
  unsetenv("LC_ALL");
  unsetenv("LANG");
  EXPECT_EQ(PhoneBridge::DefaultLocale(), "C");
  EXPECT_THROW(DeviceManager::GetCountryName(), RegionError);
  // Both variables are unset at this point, so one that was absent at the start simply stays
  // absent.
  if (lcAll) setenv("LC_ALL", savedAll.c_str(), 1);
  if (lang) setenv("LANG", savedLang.c_str(), 1);
}

TEST_F(DeviceManagerTest, CountryListHoldsEachCountryOfTheKnownCulturesOnce) {
  const std::vector<std::string> list = DeviceManager::GetCountryList();
  EXPECT_GT(list.size(), 200u);
  // A set drops duplicates, so equal sizes mean that no country is listed twice.
  const std::set<std::string> unique(list.begin(), list.end());
  EXPECT_EQ(unique.size(), list.size());
  for (const char* name : {"United States", "Réunion", "Côte d’Ivoire", "Japan", "Spain"})
    EXPECT_TRUE(unique.count(name)) << name;
  // Groupings of countries are no country.
  for (const char* name : {"World", "Europe", "Latin America"}) EXPECT_FALSE(unique.count(name));
  // Cultures come in the tables' order: the first country of each stays where it first came.
  const std::vector<std::string> all = Region::SpecificCultureEnglishNames();
  // Several cultures can share a country, so removing repeats must shorten the list.
  EXPECT_GT(all.size(), list.size());
  ASSERT_FALSE(all.empty());
  EXPECT_EQ(list.front(), all.front());
}

}  // namespace
}  // namespace rs
