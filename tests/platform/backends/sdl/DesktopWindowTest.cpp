// The desktop window under a private Xvfb with software GL: what the renderer draws where the
// camera and the canvases put it, how the window's events become the engine's input, and the
// screenshot file.
#include "platform/backends/sdl/DesktopWindow.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <link.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/audio/SoundPool.h"
#include "platform/backends/sdl/SceneRenderer.h"
#include "platform/backends/sdl/WorldRenderer.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/InputError.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/device/Application.h"
#include "platform/device/Screen.h"
#include "platform/input/Camera.h"
#include "platform/input/Input.h"
#include "platform/input/InputState.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/WorldLighting.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Shadow.h"
#include "platform/ui/Text.h"
#include "platform/video/VideoPlayer.h"
#include "tests/support/AllocationCounter.h"
#include "tests/support/XvfbServer.h"

// Read by the leak checker of sanitized builds; this program's own suppressions.
extern "C" __attribute__((used)) const char* __lsan_default_options() {
  return "suppressions=" RS_SOURCE_DIR "/tests/platform/backends/sdl/lsan.supp";
}

namespace rs::test {
namespace {

namespace fs = std::filesystem;

struct Rgb {
  int r, g, b;
  friend bool operator==(Rgb, Rgb) = default;
};

std::ostream& operator<<(std::ostream& out, Rgb c) {
  return out << "(" << c.r << ", " << c.g << ", " << c.b << ")";
}

/// A window on a private X server with a small game screen, an engine drawn in it, and the
/// frame read back after every step.
class DesktopWindowTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    server = std::make_unique<XvfbServer>("1280x2048x24");
    if (!server->Display().empty()) server->Use();
  }
  static void TearDownTestSuite() { server.reset(); }

  void SetUp() override {
    ASSERT_FALSE(server->Display().empty()) << server->Error();
    InputState::Reset();
    Application::ResetQuit();
    Application::SetWantsToQuit(nullptr);
  }
  void TearDown() override {
    engine.reset();  // the engine goes before the window, as the window asks
    window.reset();
    Screen::SetSize(1080, 1920);
    Application::ResetQuit();
    Application::SetWantsToQuit(nullptr);
  }

  static DesktopWindowSettings Silent() {
    DesktopWindowSettings settings;
    settings.sound = false;
    return settings;
  }
  void Open(int width, int height, DesktopWindowSettings settings = Silent()) {
    Screen::SetSize(width, height);
    settings.fixedDelta = 1.0f / 60;
    settings.limitFrameRate = false;
    settings.vsync = false;
    window = std::make_unique<DesktopWindow>(settings);
    PinLoadedLibraries();
    engine = std::make_unique<Engine>();
    window->Attach(*engine);
    // The X server's pointer goes off the window, so only the tests' own events move it.
    SDL_WarpMouseGlobal(0, 0);
    for (int i = 0; i < 3; ++i) {
      SDL_Delay(5);
      SDL_PumpEvents();
      SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }
  }

  /// Keeps every library loaded so far (SDL unloads the X and GL libraries it opened when it
  /// quits), so that the leak checker can name the system libraries whose own allocations
  /// outlive them, for its suppressions.
  static void PinLoadedLibraries() {
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void*) {
          if (info->dlpi_name && *info->dlpi_name)
            dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
          return 0;
        },
        nullptr);
  }

  /// Runs a frame as the runner does and keeps what it drew.
  bool Frame() {
    InputState::BeginFrame();
    window->PollEvents();
    engine->Step(window->NextDelta());
    window->ReadFrame(pixels, width, height);
    return window->EndFrame();
  }

  /// The drawn colour at a screen point (pixels, origin bottom-left); the screen is drawn at
  /// scale 1 here.
  Rgb At(float x, float y) const {
    const int column = std::clamp(static_cast<int>(x), 0, width - 1);
    const int row = std::clamp(height - 1 - static_cast<int>(y), 0, height - 1);
    const size_t i = (static_cast<size_t>(row) * width + column) * 4;
    return {pixels[i], pixels[i + 1], pixels[i + 2]};
  }

  Camera& MakeCamera(Vector3 position, Color background) {
    GameObject& object = engine->CreateObject("Camera");
    object.SetTag("MainCamera");
    object.GetTransform().SetPosition(position);
    Camera& camera = object.AddComponent<Camera>();
    camera.SetBackgroundColor(background);
    return camera;
  }

  MeshRenderer& MakeMesh(const char* name, MeshType type, Color color, Vector3 position,
                         Vector3 scale = {1, 1, 1}) {
    GameObject& object = engine->CreateObject(name);
    object.GetTransform().SetPosition(position);
    object.GetTransform().SetLocalScale(scale);
    MeshRenderer& mesh = object.AddComponent<MeshRenderer>();
    mesh.SetMesh(type);
    mesh.SetColor(color);
    return mesh;
  }

  RectTransform& MakeElement(const char* name, Transform& parent, Vector2 centre, Vector2 size) {
    GameObject& object = engine->CreateObject(name, &parent);
    RectTransform& rect = RectTransform::Require(object);
    rect.SetAnchorMin({0, 0});
    rect.SetAnchorMax({0, 0});
    rect.SetSizeDelta(size);
    rect.SetAnchoredPosition(centre);
    return rect;
  }

  static inline std::unique_ptr<XvfbServer> server;
  std::unique_ptr<DesktopWindow> window;
  std::unique_ptr<Engine> engine;
  std::vector<uint8_t> pixels;
  int width = 0;
  int height = 0;
};

const Color kSky{0, 0, 1, 1};
constexpr Rgb kSkyRgb{0, 0, 255};

TEST_F(DesktopWindowTest, AMeshCoversExactlyWhereTheCameraProjectsIt) {
  Open(360, 640);
  Camera& camera = MakeCamera({0, 1, 0}, kSky);
  MeshRenderer& box = MakeMesh("Box", MeshType::Cube, {1, 0, 0, 1}, {1.2f, 1.4f, 8}, {1, 2, 1});
  box.GetTransform().SetEulerAngles({0, 30, 0});
  ASSERT_TRUE(Frame());

  // The screen box of the cube's corners as the camera computes them...
  Vector2 lo(1e9f), hi(-1e9f);
  for (float x : {-0.5f, 0.5f})
    for (float y : {-0.5f, 0.5f})
      for (float z : {-0.5f, 0.5f}) {
        const Vector3 p = camera.WorldToScreenPoint(box.GetTransform().TransformPoint({x, y, z}));
        lo = glm::min(lo, Vector2(p));
        hi = glm::max(hi, Vector2(p));
      }
  // ... is the box of the red pixels drawn.
  Vector2 drawnLo(1e9f), drawnHi(-1e9f);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      if (const Rgb c = At(x + 0.5f, y + 0.5f); c.r > 60 && c.b < 60) {
        drawnLo = glm::min(drawnLo, Vector2(x, y));
        drawnHi = glm::max(drawnHi, Vector2(x + 1, y + 1));
      }
  ASSERT_LT(drawnLo.x, drawnHi.x) << "nothing red was drawn";
  EXPECT_NEAR(drawnLo.x, lo.x, 1.5f);
  EXPECT_NEAR(drawnLo.y, lo.y, 1.5f);
  EXPECT_NEAR(drawnHi.x, hi.x, 1.5f);
  EXPECT_NEAR(drawnHi.y, hi.y, 1.5f);
  EXPECT_EQ(At(5, 5), kSkyRgb) << "the rest is the camera's background";

  // The renderer's matrices put points where the camera does.
  const Vector3 world(1.2f, 1.4f, 8);
  const Vector4 clip = WorldRenderer::ViewProjection(camera) * Vector4(world, 1);
  const Vector3 screen = camera.WorldToScreenPoint(world);
  EXPECT_NEAR((clip.x / clip.w * 0.5f + 0.5f) * 360, screen.x, 1e-3f);
  EXPECT_NEAR((clip.y / clip.w * 0.5f + 0.5f) * 640, screen.y, 1e-3f);
}

TEST_F(DesktopWindowTest, NearerMeshesHideFartherOnesAndHiddenOnesAreNotDrawn) {
  Open(360, 640);
  Camera& camera = MakeCamera({0, 1, 0}, kSky);
  MakeMesh("Near", MeshType::Sphere, {0, 1, 0, 1}, {0, 1, 5});
  MakeMesh("Far", MeshType::Capsule, {1, 0, 0, 1}, {0, 1, 9}, {3, 3, 3});  // drawn later
  MakeMesh("Off", MeshType::Cube, {1, 1, 0, 1}, {0, 1, 3}).SetEnabled(false);
  MakeMesh("Gone", MeshType::Cube, {1, 0, 1, 1}, {0, 1, 2}).GetGameObject().SetActive(false);
  MakeMesh("Ground", MeshType::Plane, {1, 1, 1, 1}, {0, 0, 10}, {40, 1, 40});
  ASSERT_TRUE(Frame());

  const Vector3 centre = camera.WorldToScreenPoint({0, 1, 5});
  const Rgb middle = At(centre.x, centre.y);
  EXPECT_GT(middle.g, 100);
  EXPECT_EQ(middle.r, 0);
  EXPECT_EQ(middle.b, 0);
  const Vector3 besideNear = camera.WorldToScreenPoint({0.9f, 1, 9});
  EXPECT_GT(At(besideNear.x, besideNear.y).r, 100) << "the far capsule shows beside the sphere";
  const Vector3 ground = camera.WorldToScreenPoint({0, 0, 6});
  const Rgb lit = At(ground.x, ground.y);
  EXPECT_GT(lit.r, 200) << "the plane faces up, towards the light";
  EXPECT_EQ(lit.r, lit.b);
}

TEST_F(DesktopWindowTest, ParticlesAreDiscsFacingTheCamera) {
  Open(360, 640);
  Camera& camera = MakeCamera({0, 1, 0}, kSky);
  GameObject& effect = engine->CreateObject("Sparks");
  effect.GetTransform().SetPosition({0.5f, 1.5f, 6});
  ParticleSystem& sparks = effect.AddComponent<ParticleSystem>();
  sparks.SetStartSpeed(0);
  sparks.SetStartLifetime(10);
  sparks.SetStartColor({1, 1, 0, 1});
  sparks.Emit(1);
  ASSERT_TRUE(Frame());

  const Vector3 centre = camera.WorldToScreenPoint({0.5f, 1.5f, 6});
  EXPECT_EQ(At(centre.x, centre.y), (Rgb{255, 255, 0}));
  const Vector3 edge = camera.WorldToScreenPoint({0.5f + 0.4f, 1.5f, 6});
  const Rgb soft = At(edge.x, centre.y);
  EXPECT_GT(soft.b, 0) << "soft towards the edge of the disc";
  EXPECT_LT(soft.b, 255);
  // The quad's corner lies outside the disc.
  const Vector3 corner = camera.WorldToScreenPoint({0.5f + 0.48f, 1.5f + 0.48f, 6});
  EXPECT_EQ(At(corner.x, corner.y), kSkyRgb);
}

int Brightness(Rgb c) { return c.r + c.g + c.b; }

/// A grey street seen from above and behind, with a pillar standing on it and a lit world.
class LitWorldTest : public DesktopWindowTest {
 protected:
  void SetUp() override {
    DesktopWindowTest::SetUp();
    DesktopWindowSettings settings = Silent();
    settings.renderScale = RenderScale();
    Configure(settings);
    Open(360, 640, settings);
    camera = &MakeCamera({0, 4, 0}, kSky);
    camera->GetTransform().SetEulerAngles({20, 0, 0});
    MakeMesh("Ground", MeshType::Plane, {0.6f, 0.6f, 0.6f, 1}, {0, 0, 30}, {40, 1, 80});
    MakeMesh("Pillar", MeshType::Cube, {0.6f, 0.6f, 0.6f, 1}, {0, 1.5f, 12}, {1, 3, 1});
    lighting = &engine->CreateObject("Lighting").AddComponent<WorldLighting>();
    // Sunlight travelling towards +x: the pillar's shadow falls on the ground to its right.
    lighting->SetLightDirection({1, -1, 0});
  }
  Rgb Ground(Vector3 point) const {
    const Vector3 p = camera->WorldToScreenPoint(point);
    return At(p.x, p.y);
  }

  virtual float RenderScale() const { return 1; }
  virtual void Configure(DesktopWindowSettings&) const {}
  void ExpectTheShadowBehindThePillarAndNowhereElse();

  Camera* camera = nullptr;
  WorldLighting* lighting = nullptr;
};

/// The same lit world with its view drawn at half scale, and so a shadow map half as wide.
class HalfScaleLitWorldTest : public LitWorldTest {
 protected:
  float RenderScale() const override { return 0.5f; }
};

/// The same lit world with every second frame drawn into a contact sheet's picture.
class ContactSheetLitWorldTest : public LitWorldTest {
 protected:
  void Configure(DesktopWindowSettings& settings) const override {
    fs::create_directories(folder);
    settings.screenshotEvery = 2;
    settings.screenshotFolder = folder.string();
  }
  void TearDown() override {
    LitWorldTest::TearDown();
    fs::remove_all(folder);
  }
  const fs::path folder =
      fs::temp_directory_path() / ("rs-window-contact-" + std::to_string(getpid()));
};

TEST_F(LitWorldTest, TheSunsShadowDarkensTheGroundBehindACasterAndNowhereElse) {
  ExpectTheShadowBehindThePillarAndNowhereElse();
}

TEST_F(HalfScaleLitWorldTest, TheSunsShadowStillFallsBehindTheCasterAndNowhereElse) {
  ExpectTheShadowBehindThePillarAndNowhereElse();
}

// The window has no depth buffer: its 3D view is drawn off screen and copied in, which at full
// scale gives the very pixels of a picture, whose frame has a depth buffer and is drawn into
// straight.
TEST_F(ContactSheetLitWorldTest, AtFullScaleTheWindowShowsThePicturesPixels) {
  ASSERT_TRUE(Frame());
  ASSERT_TRUE(Frame());  // the second frame is the picture's
  const std::vector<uint8_t> picture = pixels;
  ASSERT_TRUE(Frame());
  ASSERT_EQ(pixels.size(), picture.size());
  long differing = 0;
  for (size_t i = 0; i < pixels.size(); ++i) differing += pixels[i] != picture[i];
  EXPECT_EQ(differing, 0);
  EXPECT_NE(Ground({1.6f, 0, 12}), Ground({-1.6f, 0, 12})) << "the shadow is in both";
}

// The view off screen and the shadow map keep their buffers whatever the scale, drawing a part
// of them below full scale: once full and half scale have been drawn, a scale not drawn before
// allocates nothing (a new buffer size would, and so would the driver's shaders built again
// for a shadow map whose side stops being a power of two).
TEST_F(LitWorldTest, ANewScaleAllocatesNothing) {
  SceneRenderer renderer;
  Engine::Scope scope(*engine);
  // Two frames at full scale, as a window starts: the second makes ready what lower scales need.
  for (int frame = 0; frame < 2; ++frame) renderer.Draw(*engine, 360, 640, 1.0f);
  // The test's own thread alone: the X server's and the driver's threads are not the drawing's.
  EXPECT_EQ(test::CountThreadAllocations([&] {
              for (float scale : {0.55f, 0.8f, 0.95f, 0.5f, 1.0f})
                renderer.Draw(*engine, 360, 640, scale);
            }),
            0u);
}

void LitWorldTest::ExpectTheShadowBehindThePillarAndNowhereElse() {
  const Vector3 shaded(1.6f, 0, 12), open(-1.6f, 0, 12), far(1.6f, 0, 20);
  lighting->SetFog(false);
  lighting->SetShadows(false);
  ASSERT_TRUE(Frame());
  const Rgb shadedBefore = Ground(shaded), openBefore = Ground(open), farBefore = Ground(far);
  EXPECT_NEAR(Brightness(shadedBefore), Brightness(openBefore), 6) << "evenly lit without shadows";

  lighting->SetShadows(true);
  ASSERT_TRUE(Frame());
  EXPECT_LT(Brightness(Ground(shaded)), Brightness(shadedBefore) * 3 / 4)
      << shadedBefore << " -> " << Ground(shaded);
  EXPECT_NEAR(Brightness(Ground(open)), Brightness(openBefore), 3) << "the lit side stays lit";
  EXPECT_NEAR(Brightness(Ground(far)), Brightness(farBefore), 3) << "past the shadow's end";
}

TEST_F(LitWorldTest, FogTurnsFarSurfacesToItsColourAndLeavesNearOnesAlone) {
  const Vector3 nearPoint(-1.6f, 0, 8), farPoint(-1.6f, 0, 60);
  lighting->SetShadows(false);
  lighting->SetFog(false);
  ASSERT_TRUE(Frame());
  const Rgb nearClear = Ground(nearPoint), farClear = Ground(farPoint);
  EXPECT_NEAR(Brightness(nearClear), Brightness(farClear), 6) << "one grey throughout";

  const Color fogColor{0.9f, 0.2f, 0.1f, 1};
  lighting->SetFog(true);
  lighting->SetFogColor(fogColor);
  lighting->SetFogRange(10, 70);
  ASSERT_TRUE(Frame());
  EXPECT_EQ(Ground(nearPoint), nearClear) << "nearer than the fog's start";
  const Rgb farFogged = Ground(farPoint);
  EXPECT_GT(farFogged.r, farClear.r + 30) << farClear << " -> " << farFogged;
  EXPECT_LT(farFogged.g, farClear.g - 60) << farClear << " -> " << farFogged;
  EXPECT_LT(farFogged.b, farClear.b - 60) << farClear << " -> " << farFogged;
}

TEST_F(LitWorldTest, TheSkyShadesFromItsHorizonUpWhereNothingIsDrawn) {
  ASSERT_TRUE(Frame());
  const Rgb top = At(180, 635);
  const Rgb low = At(180, camera->WorldToScreenPoint({0, 4, 500}).y + 5);
  EXPECT_NE(top, kSkyRgb) << "the sky replaces the camera's background";
  const Color topColor = lighting->SkyTopColor(), horizon = lighting->SkyHorizonColor();
  EXPECT_NEAR(top.b, topColor.b * 255, 25);
  EXPECT_NEAR(low.r, horizon.r * 255, 12);
  EXPECT_NEAR(low.g, horizon.g * 255, 12);
  EXPECT_GT(low.r, top.r + 40) << "paler at the horizon";
}

TEST_F(DesktopWindowTest, CanvasesAreDrawnOverTheSceneWithGroupsShadowsAndText) {
  Open(360, 640);
  MakeCamera({0, 1, 0}, kSky);
  MakeMesh("Wall", MeshType::Cube, {0, 1, 0, 1}, {0, 1, 2}, {10, 10, 1});  // fills the view
  GameObject& canvasObject = engine->CreateObject("Canvas");
  RectTransform& root = RectTransform::Require(canvasObject);
  canvasObject.AddComponent<Canvas>();

  MakeElement("Red", root, {60, 60}, {80, 80})
      .GetGameObject()
      .AddComponent<Image>()
      .SetColor({1, 0, 0, 1});
  RectTransform& faded = MakeElement("Faded", root, {200, 60}, {80, 80});
  faded.GetGameObject().AddComponent<CanvasGroup>().SetAlpha(0.5f);
  MakeElement("Inner", faded, {40, 40}, {80, 80})
      .GetGameObject()
      .AddComponent<Image>()
      .SetColor({1, 1, 1, 1});
  RectTransform& shadowed = MakeElement("Shadowed", root, {100, 300}, {100, 100});
  shadowed.GetGameObject().AddComponent<Image>().SetColor({1, 1, 1, 1});
  Shadow& shadow = shadowed.GetGameObject().AddComponent<Shadow>();
  shadow.SetEffectColor({0, 0, 0, 1});
  shadow.SetEffectDistance({20, -20});
  RectTransform& label = MakeElement("Label", root, {250, 500}, {200, 100});
  Text& text = label.GetGameObject().AddComponent<Text>();
  text.SetFont(Font::System("DejaVuSans-Bold"));
  text.SetFontSize(60);
  text.SetText("HH");
  ASSERT_TRUE(Frame());

  const Rgb wall = At(330, 620);
  EXPECT_GT(wall.g, 100);
  EXPECT_EQ(wall.r, 0);
  EXPECT_EQ(At(60, 60), (Rgb{255, 0, 0}));
  const Rgb half = At(200, 60);  // half white over the green wall
  EXPECT_NEAR(half.r, 128, 2);
  EXPECT_NEAR(half.g, (255 + wall.g) / 2, 2);
  EXPECT_EQ(At(100, 300), (Rgb{255, 255, 255}));
  EXPECT_EQ(At(140, 245), (Rgb{0, 0, 0})) << "the shadow, offset right and down";
  EXPECT_EQ(At(60, 355), wall) << "nothing beyond the shadow";

  int white = 0, whiteOutside = 0;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      if (At(x + 0.5f, y + 0.5f) == (Rgb{255, 255, 255})) {
        const bool inLabel = x >= 150 && x < 350 && y >= 450 && y < 550;
        const bool inShadowed = x >= 50 && x < 150 && y >= 250 && y < 350;
        (inLabel ? white : whiteOutside) += inShadowed ? 0 : 1;
      }
  EXPECT_GT(white, 500) << "the glyphs are drawn from the font's texture";
  EXPECT_EQ(whiteOutside, 0);
}

// The 3D view drawn at half scale is stretched over the whole screen, where the camera puts it,
// its edges softened by the stretch; the interface over it keeps sharp edges at full size.
TEST_F(DesktopWindowTest, AViewDrawnAtHalfScaleIsStretchedUnderAFullSizeInterface) {
  for (float scale : {1.0f, 0.5f}) {
    SCOPED_TRACE(scale);
    DesktopWindowSettings settings = Silent();
    settings.renderScale = scale;
    Open(360, 640, settings);
    EXPECT_FLOAT_EQ(window->RenderScale(), scale);
    Camera& camera = MakeCamera({0, 1, 0}, kSky);
    MakeMesh("Box", MeshType::Cube, {1, 0, 0, 1}, {0, 1, 5}, {1.3f, 1.3f, 1});
    GameObject& canvasObject = engine->CreateObject("Canvas");
    RectTransform& root = RectTransform::Require(canvasObject);
    canvasObject.AddComponent<Canvas>();
    MakeElement("Panel", root, {61, 61}, {81, 81})  // odd edges: x and y from 20.5 to 101.5
        .GetGameObject()
        .AddComponent<Image>()
        .SetColor({1, 1, 1, 1});
    ASSERT_TRUE(Frame());
    ASSERT_EQ(width, 360);
    ASSERT_EQ(height, 640);

    const Vector3 centre = camera.WorldToScreenPoint({0, 1, 5});
    EXPECT_GT(At(centre.x, centre.y).r, 100) << "the box, in the middle";
    EXPECT_EQ(At(centre.x, 600), kSkyRgb);
    // Across the box's left and right edges, pixels mixing its red with the sky's blue.
    int mixed = 0;
    for (int x = 0; x < width; ++x) {
      const Rgb c = At(x + 0.5f, centre.y);
      mixed += c.r > 0 && c.b > 0;
    }
    if (scale == 1)
      EXPECT_EQ(mixed, 0);
    else
      EXPECT_GE(mixed, 2);
    for (float y : {25.0f, 60.0f, 98.0f}) {
      EXPECT_EQ(At(19.5f, y), kSkyRgb) << y;
      EXPECT_EQ(At(21.5f, y), (Rgb{255, 255, 255})) << y;
      EXPECT_EQ(At(100.5f, y), (Rgb{255, 255, 255})) << y;
      EXPECT_EQ(At(102.5f, y), kSkyRgb) << y;
    }
    engine.reset();
    window.reset();
  }
}

// An opaque screen-wide image hides the 3D scene in the first frame, which reads the scene's
// textures (warning there about the one that does not decode) and draws it from the second;
// once the image goes, the scene shows.
TEST_F(DesktopWindowTest, AnOpaqueScreenWideImageHidesTheSceneFromTheFirstFrame) {
  Open(360, 640);
  MakeCamera({0, 1, 0}, kSky);
  MeshRenderer& wall = MakeMesh("Wall", MeshType::Cube, {0, 1, 0, 1}, {0, 1, 2}, {10, 10, 1});
  const fs::path notAnImage = fs::temp_directory_path() / "rs-window-not-an-image.png";
  std::ofstream(notAnImage) << "not an image";
  wall.SetTextureFile({"not-an-image.png", notAnImage});
  GameObject& canvasObject = engine->CreateObject("Canvas");
  RectTransform& root = RectTransform::Require(canvasObject);
  canvasObject.AddComponent<Canvas>();
  GameObject& cover = MakeElement("Cover", root, {180, 320}, {360, 640}).GetGameObject();
  cover.AddComponent<Image>().SetColor({0.2f, 0.2f, 0.2f, 1});
  std::vector<int> warningFrames;
  const int sink = Log::AddSink([&](LogLevel level, std::string_view text) {
    if (level == LogLevel::Warning && text.find("not-an-image.png") != text.npos)
      warningFrames.push_back(engine->Time().FrameCount());
  });
  const Rgb grey{51, 51, 51};
  for (int frame = 1; frame <= 2; ++frame) {
    ASSERT_TRUE(Frame());
    EXPECT_EQ(At(5, 5), grey) << "frame " << frame;
    EXPECT_EQ(At(180, 320), grey) << "frame " << frame;
  }
  cover.SetActive(false);
  ASSERT_TRUE(Frame());
  EXPECT_GT(At(180, 320).g, 100) << "the wall, untextured";
  Log::RemoveSink(sink);
  fs::remove(notAnImage);
  EXPECT_EQ(warningFrames, std::vector<int>{1});
}

// Once drawn, the scene is left undrawn under a screen-wide opaque image, and so is the
// interface under the image; what is over it is drawn, and the picture is what drawing
// everything would give. The second frame still draws the hidden scene, to have it ready.
TEST_F(DesktopWindowTest, AScreenWideOpaqueImageLeavesWhatItHidesUndrawn) {
  Open(360, 640);
  MakeCamera({0, 1, 0}, kSky);
  MakeMesh("Wall", MeshType::Cube, {0, 1, 0, 1}, {0, 1, 2}, {10, 10, 1});
  GameObject& canvasObject = engine->CreateObject("Canvas");
  RectTransform& root = RectTransform::Require(canvasObject);
  canvasObject.AddComponent<Canvas>();
  MakeElement("Under", root, {50, 50}, {60, 60})
      .GetGameObject()
      .AddComponent<Image>()
      .SetColor({1, 0, 0, 0.5f});
  GameObject& cover = MakeElement("Cover", root, {180, 320}, {360, 640}).GetGameObject();
  cover.AddComponent<Image>().SetColor({0.2f, 0.2f, 0.2f, 1});
  MakeElement("Over", root, {300, 50}, {60, 60})
      .GetGameObject()
      .AddComponent<Image>()
      .SetColor({1, 1, 1, 0.5f});
  SceneRenderer renderer;
  Engine::Scope scope(*engine);
  std::vector<bool> drewWorld;
  const auto draw = [&] {
    renderer.Draw(*engine, 360, 640);
    drewWorld.push_back(renderer.DrewWorld());
    window->ReadFrame(pixels, width, height);
  };
  for (int frame = 1; frame <= 3; ++frame) {
    draw();
    EXPECT_EQ(At(50, 50), (Rgb{51, 51, 51})) << "frame " << frame;
    EXPECT_EQ(At(180, 320), (Rgb{51, 51, 51})) << "frame " << frame;
    EXPECT_EQ(At(300, 50), (Rgb{153, 153, 153})) << "frame " << frame;
  }
  cover.SetActive(false);
  draw();
  EXPECT_GT(At(180, 320).g, 100) << "the wall";
  EXPECT_EQ(drewWorld, (std::vector<bool>{false, true, false, true}));
}

// Covering all but a pixel, or nearly opaque, is no cover: the scene is drawn in the first
// frame and shows through.
TEST_F(DesktopWindowTest, ACoverThatLeavesAnythingToSeeLetsTheSceneDrawInTheFirstFrame) {
  struct Case {
    Vector2 size;
    float alpha;
    Vector2 probe;
  };
  for (const Case& c : {Case{{358, 640}, 1, {359, 320}}, Case{{360, 640}, 0.9f, {180, 320}}}) {
    Open(360, 640);
    MakeCamera({0, 1, 0}, kSky);
    MakeMesh("Wall", MeshType::Cube, {0, 1, 0, 1}, {0, 1, 2}, {10, 10, 1});
    GameObject& canvasObject = engine->CreateObject("Canvas");
    RectTransform& root = RectTransform::Require(canvasObject);
    canvasObject.AddComponent<Canvas>();
    MakeElement("Cover", root, {c.size.x / 2, c.size.y / 2}, c.size)
        .GetGameObject()
        .AddComponent<Image>()
        .SetColor({0, 0, 0, c.alpha});
    ASSERT_TRUE(Frame());
    EXPECT_GT(At(c.probe.x, c.probe.y).g, 10) << "alpha " << c.alpha;
    TearDown();
  }
}

TEST_F(DesktopWindowTest, ABigScreenIsShownScaledDownAndClicksLandOnItsPixels) {
  XvfbServer small("1280x1024x24");
  ASSERT_FALSE(small.Display().empty()) << small.Error();
  small.Use();
  Open(1080, 1920);
  server->Use();
  EXPECT_EQ(Screen::Width(), 1080);
  EXPECT_EQ(Screen::Height(), 1920);
  EXPECT_LT(window->DrawableHeight(), 1024);
  EXPECT_NEAR(window->DrawableWidth() / 1080.0f, window->DrawableHeight() / 1920.0f, 0.01f);

  // The X server's own pointer, moved to a quarter of the window from its top-left corner.
  ASSERT_TRUE(Frame());
  SDL_WarpMouseInWindow(SDL_GL_GetCurrentWindow(), window->DrawableWidth() / 4,
                        window->DrawableHeight() / 4);
  for (int i = 0; i < 100 && std::abs(Input::MousePosition().x - 270) > 3; ++i) {
    SDL_Delay(5);
    ASSERT_TRUE(Frame());
  }
  EXPECT_NEAR(Input::MousePosition().x, 270, 3);
  EXPECT_NEAR(Input::MousePosition().y, 1440, 3);
  SDL_Event down{};
  down.type = SDL_MOUSEBUTTONDOWN;
  down.button.button = SDL_BUTTON_LEFT;
  down.button.x = window->DrawableWidth() / 2;
  down.button.y = window->DrawableHeight() / 2;
  SDL_PushEvent(&down);
  ASSERT_TRUE(Frame());
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  EXPECT_NEAR(Input::MousePosition().x, 540, 3);
  EXPECT_NEAR(Input::MousePosition().y, 960, 3);
  engine.reset();
  window.reset();  // before its X server goes
}

TEST_F(DesktopWindowTest, TheScreenFollowsAResizedWindow) {
  Open(360, 640);
  SDL_SetWindowSize(SDL_GL_GetCurrentWindow(), 640, 360);
  for (int i = 0; i < 100 && Screen::Width() != 640; ++i) {
    Frame();
    SDL_Delay(10);
  }
  EXPECT_EQ(Screen::Width(), 640);
  EXPECT_EQ(Screen::Height(), 360);
  EXPECT_EQ(window->DrawableWidth(), 640);
}

TEST_F(DesktopWindowTest, TouchesKeysAndCloseRequestsBecomeTheEnginesInput) {
  Open(360, 640);
  auto push = [](SDL_Event event) { SDL_PushEvent(&event); };
  SDL_Event finger{};
  finger.type = SDL_FINGERDOWN;
  finger.tfinger.fingerId = 7;
  finger.tfinger.x = 0.25f;
  finger.tfinger.y = 0.75f;
  push(finger);
  finger.tfinger.fingerId = 8;  // a second finger is not the pointer
  finger.tfinger.x = 0.9f;
  push(finger);
  SDL_Event imitated{};  // the mouse SDL makes of a touch
  imitated.type = SDL_MOUSEMOTION;
  imitated.motion.which = SDL_TOUCH_MOUSEID;
  imitated.motion.x = 300;
  push(imitated);
  SDL_Event key{};
  key.type = SDL_KEYDOWN;
  key.key.keysym.sym = SDLK_ESCAPE;
  push(key);
  ASSERT_TRUE(Frame());
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  EXPECT_FLOAT_EQ(Input::MousePosition().x, 90);
  EXPECT_FLOAT_EQ(Input::MousePosition().y, 160);
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));

  finger.type = SDL_FINGERUP;
  push(finger);  // the second finger lifts: nothing
  ASSERT_TRUE(Frame());
  EXPECT_TRUE(Input::GetMouseButton(0));
  finger.tfinger.fingerId = 7;
  push(finger);
  ASSERT_TRUE(Frame());
  EXPECT_TRUE(Input::GetMouseButtonUp(0));

  int asked = 0;
  bool agree = false;
  Application::SetWantsToQuit([&] {
    ++asked;
    return agree;
  });
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  push(quit);
  EXPECT_TRUE(Frame()) << "the handler said no";
  EXPECT_EQ(asked, 1);
  agree = true;
  push(quit);
  EXPECT_FALSE(Frame());
  EXPECT_EQ(asked, 2);
  EXPECT_TRUE(Application::IsQuitting());
}

TEST_F(DesktopWindowTest, SoundGoesThroughTheMixerOnceAWindowOpens) {
  SoundPool::UseBackend(AudioBackend::Silent);
  DesktopWindowSettings settings;
  settings.sound = true;
  Open(360, 640, settings);
  EXPECT_EQ(SoundPool::CurrentBackend(), AudioBackend::Sdl);
  SoundPool::UseBackend(AudioBackend::Silent);
}

// The audio device opens after the first frame: a pool made before it waits silently and takes
// the device once it has opened; a device that fails leaves the pool silent, later pools on the
// silent backend, and is reported once.
TEST_F(DesktopWindowTest, PoolsMadeBeforeTheDeviceOpensTakeItOnceReady) {
  struct Case {
    const char* driver;
    bool opens;
  };
  const fs::path sound = fs::path(RS_SOURCE_DIR) / "assets" / "Sounds" / "1_Button.wav";
  for (const Case& c : {Case{"dummy", true}, Case{"no-such-driver", false}}) {
    SCOPED_TRACE(c.driver);
    setenv("SDL_AUDIODRIVER", c.driver, 1);
    SoundPool::UseBackend(AudioBackend::Silent);
    DesktopWindowSettings settings;
    settings.sound = true;
    std::vector<std::string> errors;
    settings.onSoundError = [&errors](const std::string& error) { errors.push_back(error); };
    Open(360, 640, settings);
    auto early = SoundPool::Create(AudioBackend::Sdl, 2);
    const int soundId = early->Load(sound.string());
    ASSERT_GT(soundId, 0);
    EXPECT_EQ(early->Play(soundId, 1, 1, 1, 0, 1), 0) << "no device yet: not heard";
    for (int frame = 0; frame < 200 && SoundPool::CurrentBackend() == AudioBackend::Sdl &&
                        early->Play(soundId, 1, 1, 1, 0, 1) == 0;
         ++frame) {
      Frame();
      SDL_Delay(2);
    }
    EXPECT_EQ(early->Play(soundId, 1, 1, 1, 0, 1) > 0, c.opens);
    EXPECT_EQ(SoundPool::CurrentBackend(), c.opens ? AudioBackend::Sdl : AudioBackend::Silent);
    early.reset();
    engine.reset();
    window.reset();
    EXPECT_EQ(errors.size(), c.opens ? 0u : 1u);
  }
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  SoundPool::UseBackend(AudioBackend::Silent);
}

TEST_F(DesktopWindowTest, TheScreenshotIsTheDrawnFrameAndEndsTheRun) {
  const fs::path folder = fs::temp_directory_path() / ("rs-shot-" + std::to_string(getpid()));
  fs::create_directories(folder);
  DesktopWindowSettings settings = Silent();
  settings.screenshotPath = (folder / "frame.png").string();
  settings.screenshotFrame = 2;
  Open(360, 640, settings);
  MakeCamera({0, 1, 0}, {0.2f, 0.4f, 0.6f, 1});
  MakeMesh("Box", MeshType::Cube, {1, 0.5f, 0, 1}, {0, 1, 4});
  EXPECT_TRUE(Frame());
  EXPECT_FALSE(fs::exists(settings.screenshotPath));
  EXPECT_FALSE(Frame());
  EXPECT_TRUE(window->ScreenshotWritten());

  SDL_Surface* loaded = IMG_Load(settings.screenshotPath.c_str());
  ASSERT_NE(loaded, nullptr) << IMG_GetError();
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  ASSERT_NE(rgba, nullptr);
  ASSERT_EQ(rgba->w, width);
  ASSERT_EQ(rgba->h, height);
  const auto* png = static_cast<const uint8_t*>(rgba->pixels);
  bool same = true;
  for (int y = 0; y < height && same; ++y)
    same = std::equal(pixels.begin() + y * width * 4, pixels.begin() + (y + 1) * width * 4,
                      png + y * rgba->pitch);
  SDL_FreeSurface(rgba);
  EXPECT_TRUE(same);
  EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1)
      << "no temporary file is left";
  fs::remove_all(folder);
}

TEST_F(DesktopWindowTest, AScreenshotThatCannotBeWrittenFailsAndLeavesNoFile) {
  const fs::path folder = fs::temp_directory_path() / ("rs-gone-" + std::to_string(getpid()));
  DesktopWindowSettings settings = Silent();
  settings.screenshotPath = (folder / "frame.png").string();
  Screen::SetSize(360, 640);
  EXPECT_THROW(DesktopWindow{settings}, InputError) << "no such folder";

  fs::create_directories(folder);
  Open(360, 640, settings);
  fs::remove_all(folder);  // gone while the run went on
  InputState::BeginFrame();
  window->PollEvents();
  engine->Step(window->NextDelta());
  EXPECT_THROW(window->EndFrame(), std::runtime_error);
  EXPECT_FALSE(fs::exists(folder));
}

// 64x64 at 10 fps: red, green / blue, grey quarters; the grey brightens by about 11.6 a frame.
TEST_F(DesktopWindowTest, AVideoIsDrawnUprightInItsRawImageAndAdvances) {
  Open(360, 640);
  MakeCamera({0, 1, 0}, kSky);
  GameObject& canvasObject = engine->CreateObject("Canvas");
  RectTransform& root = RectTransform::Require(canvasObject);
  canvasObject.AddComponent<Canvas>();
  GameObject& screen = MakeElement("Promo", root, {180, 320}, {128, 128}).GetGameObject();
  screen.AddComponent<RawImage>();
  VideoPlayer& player = screen.AddComponent<VideoPlayer>();
  player.SetUrl(RS_SOURCE_DIR "/tests/platform/video/quadrants.mp4");
  player.Play();
  ASSERT_TRUE(Frame());
  ASSERT_TRUE(player.IsPrepared());

  auto near = [](Rgb actual, Rgb expected) {
    return std::abs(actual.r - expected.r) <= 8 && std::abs(actual.g - expected.g) <= 8 &&
           std::abs(actual.b - expected.b) <= 8;
  };
  EXPECT_PRED2(near, At(148, 352), (Rgb{255, 0, 0})) << "top left";
  EXPECT_PRED2(near, At(212, 352), (Rgb{0, 255, 0})) << "top right";
  EXPECT_PRED2(near, At(148, 288), (Rgb{0, 0, 255})) << "bottom left";
  EXPECT_PRED2(near, At(212, 288), (Rgb{0, 0, 0})) << "bottom right, frame 0";
  for (int i = 0; i < 30; ++i) ASSERT_TRUE(Frame());  // half a second: frame 5
  EXPECT_PRED2(near, At(212, 288), (Rgb{58, 58, 58}));
}

}  // namespace
}  // namespace rs::test
