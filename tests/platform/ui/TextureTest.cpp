/*
 * Checks image decoding and the sprite atlases built on it, with a tiny PNG and JPEG embedded as
 * hex so that no asset files are needed. Bytes turns the hex into binary, which goes straight into
 * Texture or, for the atlas tests, into a temporary folder beside the JSON description that names
 * it. Failures matter as much as successes: refused input must leave the texture unchanged and a
 * refused atlas must give a usable reason. Decoding relies on SDL_image, opened on first use,
 * which the last test depends on.
 */
#include "platform/ui/Texture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "platform/core/detail/SharedLibrary.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/SpriteAtlas.h"
#include "tests/support/ErrorLog.h"

namespace rs {
namespace {

// A 2x2 RGBA PNG: top row red, green; bottom row blue, white at half alpha.
const char* const kPngHex =
    "89504e470d0a1a0a0000000d494844520000000200000002080600000072b60d240000001349444154789c63f8cf"
    "c0f01f0c8134083400004949097828a0db770000000049454e44ae426082";
// An 8x8 JPEG of one colour, (200, 40, 40).
const char* const kJpegHex =
    "ffd8ffe000104a46494600010100000100010000ffdb004300020101010101020101010202020202040302020202"
    "0504040304060506060605060606070908060709070606080b08090a0a0a0a0a06080b0c0b0a0c090a0a0affdb00"
    "4301020202020202050303050a0706070a0a0a0a0a0a0a0a0a0a0a0a0a0a0a0a0a0a0a0a0a0a0a0a0a0a0a0a0a0a"
    "0a0a0a0a0a0a0a0a0a0a0a0a0a0a0a0a0a0a0a0affc00011080008000803012200021101031101ffc4001f000001"
    "0501010101010100000000000000000102030405060708090a0bffc400b510000201030302040305050404000001"
    "7d01020300041105122131410613516107227114328191a1082342b1c11552d1f02433627282090a161718191a25"
    "262728292a3435363738393a434445464748494a535455565758595a636465666768696a737475767778797a8384"
    "85868788898a92939495969798999aa2a3a4a5a6a7a8a9aab2b3b4b5b6b7b8b9bac2c3c4c5c6c7c8c9cad2d3d4d5"
    "d6d7d8d9dae1e2e3e4e5e6e7e8e9eaf1f2f3f4f5f6f7f8f9faffc4001f0100030101010101010101010000000000"
    "000102030405060708090a0bffc400b5110002010204040304070504040001027700010203110405213106124151"
    "0761711322328108144291a1b1c109233352f0156272d10a162434e125f11718191a262728292a35363738393a43"
    "4445464748494a535455565758595a636465666768696a737475767778797a82838485868788898a929394959697"
    "98999aa2a3a4a5a6a7a8a9aab2b3b4b5b6b7b8b9bac2c3c4c5c6c7c8c9cad2d3d4d5d6d7d8d9dae2e3e4e5e6e7e8"
    "e9eaf2f3f4f5f6f7f8f9faffda000c03010002110311003f00f97e8a28afc4cff500ffd9";

std::vector<uint8_t> Bytes(const char* hex) {
  std::vector<uint8_t> out;
  // Two digits make one byte, "ff" giving 255; a single digit left at the end is ignored.
  for (const char* p = hex; p[0] && p[1]; p += 2)
    out.push_back(std::stoi(std::string(p, 2), nullptr, 16));
  return out;
}

void ExpectColor(Color actual, Color expected, float tolerance = 0.005f) {
  EXPECT_NEAR(actual.r, expected.r, tolerance);
  EXPECT_NEAR(actual.g, expected.g, tolerance);
  EXPECT_NEAR(actual.b, expected.b, tolerance);
  EXPECT_NEAR(actual.a, expected.a, tolerance);
}

TEST(TextureTest, DecodesPngWithRowsCountedFromTheBottom) {
  // Starts at another size to show that loading takes over the size of the image.
  Texture texture(512, 512);
  ASSERT_TRUE(texture.LoadImage(Bytes(kPngHex)));
  EXPECT_EQ(texture.Width(), 2);
  EXPECT_EQ(texture.Height(), 2);
  ExpectColor(texture.GetPixel(0, 1), {1, 0, 0, 1});
  ExpectColor(texture.GetPixel(1, 1), {0, 1, 0, 1});
  ExpectColor(texture.GetPixel(0, 0), {0, 0, 1, 1});
  ExpectColor(texture.GetPixel(1, 0), {1, 1, 1, 128 / 255.0f});
  // x = 2 is one past the last column; reading outside gives clear rather than wrapping or
  // clamping to the edge.
  ExpectColor(texture.GetPixel(2, 0), Color::Clear());
  // Four bytes per pixel with no row padding: 2 * 2 * 4 = 16.
  EXPECT_EQ(texture.Pixels().size(), 2u * 2 * 4);
  EXPECT_EQ(texture.Pixels()[0], 255);  // stored top row first: red
}

TEST(TextureTest, DecodesJpeg) {
  const auto texture = Texture::Decode(Bytes(kJpegHex));
  ASSERT_NE(texture, nullptr);
  EXPECT_EQ(texture->Width(), 8);
  EXPECT_EQ(texture->Height(), 8);
  // JPEG is lossy, so the tolerance is wider, about 8 steps of 255. The format has no alpha, so
  // pixels come out opaque.
  ExpectColor(texture->GetPixel(4, 4), {200 / 255.0f, 40 / 255.0f, 40 / 255.0f, 1}, 0.03f);
}

TEST(TextureTest, BytesThatAreNoPngOrJpegLeaveTheTextureAsItWas) {
  const std::vector<uint8_t> png = Bytes(kPngHex);
  // The 30-byte PNG still has a valid signature but stops inside its first chunk, which ends at
  // byte 33, so looking at the leading bytes alone is not enough to accept it.
  const std::vector<std::vector<uint8_t>> bad = {
      {},
      {1, 2, 3},
      std::vector<uint8_t>(png.begin(), png.begin() + 30),     // cut short
      {'B', 'M', 0, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0, 40, 0},  // another format
      std::vector<uint8_t>(100, 0xFF),
  };
  for (const auto& bytes : bad) {
    Texture texture(512, 512);
    const uint32_t version = texture.Version();
    // The inputs all differ in length (0, 3, 30, 16 and 100), so the printed size tells which one
    // failed.
    EXPECT_FALSE(texture.LoadImage(bytes)) << bytes.size();
    EXPECT_EQ(texture.Width(), 512);
    // A refused load changes nothing, so the version must not announce new contents either.
    EXPECT_EQ(texture.Version(), version);
    EXPECT_EQ(Texture::Decode(bytes), nullptr);
  }
}

class SpriteAtlasTest : public testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes running at the same time out of each other's folders.
    dir_ = std::filesystem::temp_directory_path() / ("rs_atlas_" + std::to_string(getpid()));
    std::filesystem::create_directories(dir_ / "ui");
    const std::vector<uint8_t> png = Bytes(kPngHex);
    // The temporary stream closes at the end of the statement, so the file is complete before a
    // test reads it. Binary mode keeps the bytes from being changed as line ends.
    std::ofstream(dir_ / "ui" / "atlas.png", std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  // Writes next to atlas.png, because the texture path in a description is relative to the
  // description's own folder. An existing file of that name is replaced.
  std::string Write(const std::string& name, const std::string& text) {
    std::ofstream(dir_ / "ui" / name) << text;
    return (dir_ / "ui" / name).string();
  }
  std::filesystem::path dir_;
};

TEST_F(SpriteAtlasTest, HandsOutCopiesNamedWithClone) {
  std::string error;
  const auto atlas =
      SpriteAtlas::LoadFile(Write("atlas.json", R"({"texture": "atlas.png", "sprites": [
          {"name": "Stage_07", "rect": [1, 0, 1, 1], "pivot": [0, 1]},
          {"name": "Flag", "rect": [0, 0, 2, 2]}]})"),
                            error);
  ASSERT_NE(atlas, nullptr) << error;
  EXPECT_EQ(atlas->SpriteCount(), 2);
  std::vector<std::shared_ptr<Sprite>> sprites;
  ASSERT_EQ(atlas->GetSprites(sprites), 2);
  EXPECT_EQ(sprites[0]->Name(), "Stage_07(Clone)");
  EXPECT_EQ(sprites[1]->Name(), "Flag(Clone)");
  EXPECT_EQ(sprites[0]->Pivot(), Vector2(0, 1));
  // The rect is [x, y, width, height] in pixels from the bottom-left: [1, 0, 1, 1] in a 2 x 2
  // texture becomes (1/2, 0) to (2/2, 1/2), the half-transparent white pixel.
  EXPECT_EQ(sprites[0]->UvMin(), Vector2(0.5f, 0));
  EXPECT_EQ(sprites[0]->UvMax(), Vector2(1, 0.5f));
  const auto flag = atlas->GetSprite("Flag");
  ASSERT_NE(flag, nullptr);
  EXPECT_EQ(flag->Name(), "Flag(Clone)");
  EXPECT_EQ(atlas->FindOriginal("Flag")->Name(), "Flag");  // copies leave the atlas's own alone
  EXPECT_EQ(atlas->GetSprite("Missing"), nullptr);
  ExpectColor(sprites[0]->GetTexture()->GetPixel(1, 0), {1, 1, 1, 128 / 255.0f});
}

TEST_F(SpriteAtlasTest, RefusesBadDescriptionsWithAReason) {
  // Each description is paired with a part of the message it must produce, and most messages name
  // the faulty place by its path within the JSON. The reasons also keep similar failures apart: a
  // path leading out of the folder is refused as such, while a missing file inside it is reported
  // as undecodable. A repeated key is an error, not a silent choice of one value.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"not json", "bad.json: line 1, column 2: syntax error while parsing value"},
      {"[1, 2]", "bad.json: not a JSON object"},
      {R"({"texture": "atlas.png", "texture": "atlas.png"})",
       "bad.json: /texture: key \"texture\" is given twice"},
      {R"({"sprites": []})", "/texture: expected a string"},
      {R"({"texture": "../atlas.png"})", "/texture: must be a path inside the atlas's folder"},
      {R"({"texture": "/etc/passwd"})", "/texture: must be a path inside the atlas's folder"},
      {R"({"texture": "missing.png"})", "/texture: cannot decode"},
      {R"({"texture": "atlas.png", "sprites": [{"name": "A", "rect": [0, 0, 1]}]})",
       "/sprites/0/rect: expected [x, y, width, height]"},
      {R"({"texture": "atlas.png", "sprites": [{"rect": [0, 0, 1, 1]}]})",
       "/sprites/0: expected an object with a \"name\" string"},
  };
  for (const auto& [text, reason] : cases) {
    // Declared anew for each case, so a message left from the previous one cannot satisfy the
    // check.
    std::string error;
    EXPECT_EQ(SpriteAtlas::LoadFile(Write("bad.json", text), error), nullptr) << text;
    EXPECT_NE(error.find(reason), std::string::npos) << error;
  }
}

// SDL_image is opened with the first image: a machine without it decodes none, says why once, and
// the textures stay as they were.
TEST(TextureTest, WithoutTheImageLibraryNothingDecodesAndTheReasonIsLoggedOnce) {
  // The library name can only be swapped before the first image opens it; once that has happened
  // the call returns false and there is nothing left to test.
  if (!detail::SharedLibrary::ReplaceForTesting("libSDL2_image-2.0.so.0", "libSDL2_image-none.so"))
    GTEST_SKIP()
        << "SDL_image was opened by an earlier test of this process (ctest runs each alone)";
  // Starts collecting before the first decode, which is when the failure is logged.
  test::ErrorLog errors;
  Texture texture(3, 1);
  EXPECT_FALSE(texture.LoadImage(Bytes(kPngHex)));
  EXPECT_EQ(texture.Width(), 3);
  // A second attempt, through the other entry point and with the other format, must fail without
  // adding another line.
  EXPECT_EQ(Texture::Decode(Bytes(kJpegHex)), nullptr);
  ASSERT_EQ(errors.lines.size(), 1u);
  // rfind with position 0 tests for a prefix; the rest of the line is left open.
  EXPECT_EQ(errors.lines[0].rfind("cannot load libSDL2_image-2.0.so.0: libSDL2_image-none.so", 0),
            0u)
      << errors.lines[0];
}

}  // namespace
}  // namespace rs
