#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <unistd.h>

namespace rs::test {
namespace {

namespace fs = std::filesystem;

// In sound type order: TickTock, Button, Flap, Ring, Slide, Wall.
const std::vector<std::string> kSounds = {"0_TickTock.wav", "1_Button.wav", "2_Flap.wav",
                                          "3_Ring.wav",     "4_Slide.wav",  "5_Wall.wav"};

std::string ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

uint32_t Le(const std::string& bytes, size_t at, int size) {
  uint32_t value = 0;
  for (int i = size - 1; i >= 0; --i)
    value = value << 8 | static_cast<unsigned char>(bytes[at + static_cast<size_t>(i)]);
  return value;
}

fs::path SoundsFolder() { return fs::path(RS_SOURCE_DIR) / "assets" / "Sounds"; }

// A sorted listing of the folder is the order the sound manager's paths must follow.
TEST(MakeSoundsTest, SoundsFolderHoldsOneFilePerSoundTypeInTypeOrder) {
  std::vector<std::string> names;
  for (auto& entry : fs::directory_iterator(SoundsFolder()))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, kSounds);
}

TEST(MakeSoundsTest, EverySoundIsShortMono22050HzSixteenBitPcm) {
  for (auto& name : kSounds) {
    const std::string wav = ReadBytes(SoundsFolder() / name);
    ASSERT_GE(wav.size(), 44u) << name;  // the plain header the wave module writes
    EXPECT_EQ(wav.substr(0, 4), "RIFF") << name;
    EXPECT_EQ(wav.substr(8, 8), "WAVEfmt ") << name;
    EXPECT_EQ(Le(wav, 20, 2), 1u) << name << ": PCM";
    EXPECT_EQ(Le(wav, 22, 2), 1u) << name << ": channels";
    EXPECT_EQ(Le(wav, 24, 4), 22050u) << name << ": rate";
    EXPECT_EQ(Le(wav, 34, 2), 16u) << name << ": bits";
    ASSERT_EQ(wav.substr(36, 4), "data") << name;
    const double seconds = Le(wav, 40, 4) / (22050.0 * 2);
    EXPECT_GT(seconds, 0.05) << name;
    EXPECT_LT(seconds, 0.4) << name;
  }
}

// The committed files are what the script makes, byte for byte, so they can be remade at will.
TEST(MakeSoundsTest, ScriptRemakesTheCommittedFilesExactly) {
  const fs::path out =
      fs::temp_directory_path() / ("rs_make_sounds_test_" + std::to_string(getpid()));
  fs::remove_all(out);
  const std::string command = "python3 '" + std::string(RS_SOURCE_DIR) +
                              "/tools/make_sounds.py' --out '" + out.string() + "' > /dev/null";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
  for (auto& name : kSounds)
    EXPECT_EQ(ReadBytes(out / name), ReadBytes(SoundsFolder() / name)) << name;
  fs::remove_all(out);
}

// The game's own effects live apart from the sound types' folder, made by the same script.
TEST(MakeSoundsTest, ScriptRemakesTheCommittedEffectsExactly) {
  const fs::path out =
      fs::temp_directory_path() / ("rs_make_effects_test_" + std::to_string(getpid()));
  fs::remove_all(out);
  const std::string command = "python3 '" + std::string(RS_SOURCE_DIR) +
                              "/tools/make_sounds.py' --effects-out '" + out.string() +
                              "' > /dev/null";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
  const fs::path committed = fs::path(RS_SOURCE_DIR) / "assets" / "Effects";
  for (const char* name : {"Shot.wav", "Hit.wav"}) {
    const std::string made = ReadBytes(out / name);
    EXPECT_GT(made.size(), 44u + 2205u) << name << ": at least 0.05 s";
    EXPECT_EQ(made, ReadBytes(committed / name)) << name;
  }
  fs::remove_all(out);
}

}  // namespace
}  // namespace rs::test
