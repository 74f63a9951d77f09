/*
 * Checks the data helpers: reading local texts, taking apart URLs and date stamps, recognising
 * images, scaling colours, matching enum names, and keeping cache paths inside the cache folder.
 * Each test gets an engine and a temporary root with separate data and cache folders, which SetUp
 * hands to Application before any helper runs. Many helpers report a refusal through the log, so
 * the tests capture log lines and compare their text or number as well as the results.
 */
#include "framework/services/DataManager.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/device/Application.h"
#include "platform/storage/WholeFile.h"
#include "tests/support/ErrorLog.h"
#include "tests/support/Processes.h"
#include "tests/support/TempDir.h"

namespace rs {

/// Reaches DataManager's private enum parser.
struct DataManagerTestPeer {
  // Forwards with the table's type and size deduced, so a test can pass its own enum.
  template <class T, size_t N>
  static T GetEnumFromString(std::string_view value, const std::array<EnumName<T>, N>& names) {
    return DataManager::GetEnumFromString(value, names);
  }
};

namespace test {
namespace {

namespace fs = std::filesystem;

/// A fresh engine whose data folder and cache folder are temporary folders.
class DataManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Just the cache folder is created; a test that reads local texts makes the data folder
    // itself.
    fs::create_directories(cache);
    Application::SetDataPath(data.string());
    Application::SetTemporaryCachePath(cache.string());
  }
  std::string CacheFile(const std::string& name) const { return (cache / name).string(); }

  Engine engine;
  // root must stay above data and cache, whose initialisers use it.
  TempDir root;
  const fs::path data = root / "data";
  const fs::path cache = root / "cache";
};

TEST_F(DataManagerTest, LocalTextsAreReadFromTheDataFolderAndMissingOrEmptyOnesLogged) {
  fs::create_directories(data / "Data");
  // One file is stored without an extension and one with .txt, and both are found by the bare
  // name.
  ASSERT_EQ(WholeFile::WriteText(data / "Data/character_list", "exact"), "");
  ASSERT_EQ(WholeFile::WriteText(data / "Data/country_names.txt", "Korea\nFrance"), "");
  ASSERT_EQ(WholeFile::WriteText(data / "Data/empty.txt", ""), "");
  ErrorLog log;
  EXPECT_EQ(DataManager::GetStringFromLocalText("character_list"), "exact");
  EXPECT_EQ(DataManager::GetStringFromLocalText("country_names"), "Korea\nFrance");
  EXPECT_TRUE(log.lines.empty());
  EXPECT_EQ(DataManager::GetStringFromLocalText("missing"), "");
  EXPECT_EQ(DataManager::GetStringFromLocalText("empty"), "");
  // Both failures return an empty string, so the log is what tells a missing file from an empty
  // one.
  EXPECT_EQ(log.lines, (std::vector<std::string>{"missing : 파일 없음.", "empty : 내용 없음."}));
}

TEST_F(DataManagerTest, FileNameFromUrlIsThePartAfterTheLastSlash) {
  const std::pair<const char*, const char*> cases[] = {
      {"https://host/videos/ad.mp4", "ad.mp4"},
      {"https://host/videos/", ""},
      {"plain-name.txt", "plain-name.txt"},
      {"", ""},
  };
  for (const auto& [url, name] : cases)
    EXPECT_EQ(DataManager::GetFileNameFromUrl(url), name) << url;
}

TEST_F(DataManagerTest, FindAndCreateFolderMakesTheFoldersAboveAFile) {
  // The last part of the path counts as a file name, so a/b is created and c.txt is not.
  DataManager::FindAndCreateFolder(CacheFile("a/b/c.txt"));
  EXPECT_TRUE(fs::is_directory(cache / "a/b"));
  EXPECT_FALSE(fs::exists(cache / "a/b/c.txt"));
  DataManager::FindAndCreateFolder(CacheFile("a/b/c.txt"));  // exists already: nothing to do
  // A bare file name has no folder above it, so there is nothing to create.
  DataManager::FindAndCreateFolder("no-folder.txt");
  EXPECT_FALSE(fs::exists("no-folder.txt"));
}

struct DateCase {
  const char* text;
  int year, month, day, hour;
};

// Two-digit years fall in the window 1950 to 2049: 49 gives 2049 and 50 gives 1950. A missing
// fourth part means hour 0. Reading stops at the first tab or line end, and a carriage return
// directly before the line feed is not part of the stamp.
TEST_F(DataManagerTest, DateStampsOfThreeAndFourPartsAreReadFromTheFirstField) {
  const DateCase cases[] = {
      {"26.01.02\tversion\tmore\nsecond line", 2026, 1, 2, 0},
      {"26.12.31.23\tx", 2026, 12, 31, 23},
      {"24.02.29.07\r\nnext", 2024, 2, 29, 7},
      {"26.03.04", 2026, 3, 4, 0},
      {"00.01.01", 2000, 1, 1, 0},
      {"49.06.15", 2049, 6, 15, 0},
      {"50.06.15", 1950, 6, 15, 0},
      {"99.12.31.00", 1999, 12, 31, 0},
      // Found by fuzzing: a later year of the window, bytes that are not UTF-8 after the tab.
      {"36.06.30.17\ti\xcagord\rrom\ne", 2036, 6, 30, 17},
  };
  for (const DateCase& c : cases)
    EXPECT_EQ(DataManager::GetDateTime(c.text), DateTime(c.year, c.month, c.day, c.hour)) << c.text;
}

// The cases cover missing and surplus parts, wrong digit counts, surrounding spaces, values
// outside the calendar or the day (month 13, 30 February, hour 24), other separators, a carriage
// return with no line feed right after it, and full-width digits.
TEST_F(DataManagerTest, DateStampsThatDoNotMatchRaiseAFormatError) {
  const char* cases[] = {
      "",          "26.01",     "26.01.02.03.04", "2026.01.02",     "26.1.02",     "26.01.2",
      " 26.01.02", "26.01.02 ", "26.13.01",       "26.02.30",       "26.01.02.24", "26.01.02.7",
      "26-01-02",  "2a.01.02",  "26.01.02\r",     "26.01.02\r\r\n", "\n26.01.02",  "２６.01.02",
  };
  for (const char* text : cases) {
    try {
      const DateTime date = DataManager::GetDateTime(text);
      // Reached only when nothing was thrown. An exception of another type is not caught here, and
      // GoogleTest reports it as a failure.
      ADD_FAILURE() << "read \"" << text << "\" as " << date.ToString();
    } catch (const FormatError& error) {
      EXPECT_NE(std::string(error.what()).find("yy.MM.dd"), std::string::npos) << error.what();
    }
  }
}

TEST_F(DataManagerTest, OnlyThePngSignatureAndTheJfifHeaderCountAsImages) {
  // These are the shortest accepted inputs, 8 bytes for PNG and 10 for JFIF. The cases below cut
  // one byte off each to show that a partial header is refused, and add bytes to the first to show
  // that what follows is ignored.
  const std::vector<uint8_t> png = {137, 80, 78, 71, 13, 10, 26, 10};
  const std::vector<uint8_t> jfif = {255, 216, 255, 224, 0, 16, 74, 70, 73, 70};
  struct Case {
    std::vector<uint8_t> bytes;
    bool image;
  };
  const Case cases[] = {
      {png, true},
      {{137, 80, 78, 71, 13, 10, 26, 10, 0, 0, 0, 13}, true},
      {{137, 80, 78, 71, 13, 10, 26}, false},
      {jfif, true},
      {{255, 216, 255, 224, 0, 16, 74, 70, 73}, false},
      {{255, 216, 255, 225, 0, 16, 69, 120, 105, 102}, false},  // an Exif JPEG
      {{}, false},
      {{'<', 'h', 't', 'm', 'l', '>', 0, 0, 0, 0}, false},
  };
  std::vector<std::string> info;
  const int token = Log::AddSink([&](LogLevel level, std::string_view text) {
    if (level == LogLevel::Info) info.emplace_back(text);
  });
  // Counts the refused cases, five in this table, because each must log exactly one info line and
  // an accepted image none.
  int refused = 0;
  for (const Case& c : cases) {
    EXPECT_EQ(DataManager::CheckPngFile(c.bytes), c.image) << c.bytes.size() << " bytes";
    refused += c.image ? 0 : 1;
  }
  // The sink refers to the local info, so it has to be removed before the test returns.
  Log::RemoveSink(token);
  EXPECT_EQ(info, std::vector<std::string>(refused, "Texture cannot be loaded"));
}

TEST_F(DataManagerTest, ColourValueHelpersScaleTheValueAndComeBackOpaque) {
  // The colour channels may differ by rounding, but alpha is compared exactly because the helpers
  // set it to 1 whatever came in.
  const auto expectNear = [](Color got, Color want) {
    EXPECT_NEAR(got.r, want.r, 1e-6f);
    EXPECT_NEAR(got.g, want.g, 1e-6f);
    EXPECT_NEAR(got.b, want.b, 1e-6f);
    EXPECT_EQ(got.a, want.a);
  };
  expectNear(DataManager::ConvertColorValueInHalf({1.0f, 0.5f, 0.2f, 0.3f}),
             {0.5f, 0.25f, 0.1f, 1});
  expectNear(DataManager::ConvertColorValueInHalf({0.2f, 0.4f, 0.8f, 1}), {0.1f, 0.2f, 0.4f, 1});
  expectNear(DataManager::ConvertColorValueInHalf({0.6f, 0.6f, 0.6f, 0}), {0.3f, 0.3f, 0.3f, 1});
  expectNear(DataManager::ConvertColorValueInHalf(Color::Clear()), Color::Black());
  // The ratio is the share taken away: 0.25 leaves three quarters, so 0.2, 0.8 and 0.4 become
  // 0.15, 0.6 and 0.3. A ratio of 0 keeps the colour and 1 gives black.
  expectNear(DataManager::ReduceColorValueByRatio({0.2f, 0.8f, 0.4f, 0.5f}, 0.25f),
             {0.15f, 0.6f, 0.3f, 1});
  expectNear(DataManager::ReduceColorValueByRatio({0.9f, 0.1f, 0.5f, 1}, 0), {0.9f, 0.1f, 0.5f, 1});
  expectNear(DataManager::ReduceColorValueByRatio({0.9f, 0.1f, 0.5f, 1}, 1), Color::Black());
}

// Boost stands first, which makes it the result for text that matches no name.
enum class Section { Boost, Normal, Hidden };
constexpr std::array<EnumName<Section>, 3> kSectionNames{
    {{"Boost", Section::Boost}, {"Normal", Section::Normal}, {"Hidden", Section::Hidden}}};

TEST_F(DataManagerTest, EnumNamesMatchTrimmedWithoutCaseAndFallBackToTheFirstMember) {
  // Space is trimmed at the ends but not inside, so "Norm al" matches nothing and falls back to
  // Boost.
  const std::pair<const char*, Section> cases[] = {
      {"Normal", Section::Normal}, {"  hidden\t\n", Section::Hidden}, {"NORMAL", Section::Normal},
      {"Norm al", Section::Boost}, {"unknown", Section::Boost},       {"", Section::Boost},
  };
  for (const auto& [text, value] : cases)
    EXPECT_EQ(DataManagerTestPeer::GetEnumFromString(text, kSectionNames), value) << text;
}

TEST_F(DataManagerTest, CacheNamesThatCouldLeaveTheCacheFolderAreRefusedWithOneError) {
  // Beyond the names that step upwards, an absolute path, a backslash, an empty name and a name
  // shaped like a partial file are refused too.
  const char* refused[] = {"../escape.txt", "a/../../escape", "/etc/passwd", "..", "a\\b.png", "",
                           "x..partial-1-0"};
  for (const char* name : refused) {
    ErrorLog log;
    EXPECT_EQ(DataManager::CachePath(name), std::nullopt) << name;
    EXPECT_FALSE(DataManager::IsAllowedLocalPath(DataManager::CacheFolder() + "/" + name)) << name;
    EXPECT_EQ(log.lines.size(), 2u) << name;  // one for each refusal
  }
  ErrorLog log;
  EXPECT_EQ(DataManager::CachePath("videos/ad.mp4"), CacheFile("videos/ad.mp4"));
  EXPECT_TRUE(DataManager::IsAllowedLocalPath(CacheFile("ad.png")));
  // This path lies outside the cache folder, where a step upwards is accepted; the strict rules
  // are for paths under the cache folder.
  EXPECT_TRUE(DataManager::IsAllowedLocalPath((data / "elsewhere/../mine.txt").string()));
  EXPECT_TRUE(log.lines.empty());

  // With no cache folder set, even a harmless relative name is refused: put behind an empty folder
  // and a slash, it would become an absolute path.
  Application::SetTemporaryCachePath("");
  EXPECT_EQ(DataManager::CachePath("etc/passwd"), std::nullopt);
  EXPECT_EQ(log.lines.size(), 1u);
}

TEST_F(DataManagerTest, RefusedCachePathsAreNeitherWrittenNorGivenFolders) {
  ErrorLog log;
  // The path starts with the cache folder but resolves to its parent, so comparing the beginning
  // of the text would not be enough.
  EXPECT_FALSE(DataManager::WriteCacheText(DataManager::CacheFolder() + "/../outside.txt", "x"));
  DataManager::FindAndCreateFolder(DataManager::CacheFolder() + "/../outside/file.txt");
  EXPECT_FALSE(fs::exists(root.Path() / "outside.txt"));
  EXPECT_FALSE(fs::exists(root.Path() / "outside"));
  EXPECT_EQ(log.lines.size(), 2u);
  // The folder sub does not exist yet, so a permitted write also has to create the folders above
  // its file.
  EXPECT_TRUE(DataManager::WriteCacheText(CacheFile("sub/catalogue.txt"), "data"));
  EXPECT_EQ(WholeFile::ReadText(cache / "sub/catalogue.txt"), "data");
}

TEST_F(DataManagerTest, TheFirstManagerWinsAndClearsPartialFilesLeftInTheCache) {
  // The name carries the id of a process that has ended, which marks the file as one nobody is
  // still writing.
  const std::string leftover = PartialNameOf("ad.png", EndedProcessId());
  ASSERT_EQ(WholeFile::WriteText(cache / leftover, "cut off"), "");
  ASSERT_EQ(WholeFile::WriteText(cache / "ad.png", "kept"), "");
  // Adding the component is enough: no frame is stepped before the checks, so the instance is
  // claimed and the cache cleared during AddComponent.
  DataManager& first = engine.CreateObject("DataManager").AddComponent<DataManager>();
  GameObject& second = engine.CreateObject("Duplicate");
  second.AddComponent<DataManager>();
  EXPECT_EQ(DataManager::Instance(), &first);
  // The later manager does not replace the instance; its whole object is switched off instead.
  EXPECT_FALSE(second.ActiveSelf());
  EXPECT_FALSE(fs::exists(cache / leftover));
  // A finished file next to the leftover must survive the clearing with its content intact.
  EXPECT_EQ(WholeFile::ReadText(cache / "ad.png"), "kept");
}

}  // namespace
}  // namespace test
}  // namespace rs
