// Checks the browser build's libraries once each: a WebGL2 context through SDL2, a Bullet world
// step, an SQLite query, a JSON parse, a PNG written with libpng and read back by it and by
// SDL_image, a text measured with SDL_ttf, a WAV file decoded by SDL_mixer.
// Prints "probe: ok" and the figures, or "probe: FAIL" and what failed.
#include <GLES3/gl3.h>
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_mixer.h>
#include <SDL_ttf.h>
#include <btBulletDynamicsCommon.h>
#include <png.h>
#include <sqlite3.h>
#include <nlohmann/json.hpp>

#include <array>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

// Thrown by require and caught in main, so the first check that fails ends the run and the later
// ones are not tried.
struct Failure {
  std::string what;
};

// The message is built by the caller on every call, even when the condition holds, so its
// expression must be valid in both cases.
void require(bool condition, const std::string& what) {
  if (!condition) throw Failure{what};
}

std::string openWebGl2() {
  require(SDL_Init(SDL_INIT_VIDEO) == 0, std::string("SDL_Init: ") + SDL_GetError());
  // SDL reads these attributes when it creates the window and the context, so they are set before
  // both. ES 3.0 is the profile that WebGL2 answers to.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_Window* window = SDL_CreateWindow("probe", 0, 0, 64, 64, SDL_WINDOW_OPENGL);
  require(window != nullptr, std::string("SDL_CreateWindow: ") + SDL_GetError());
  SDL_GLContext context = SDL_GL_CreateContext(window);
  require(context != nullptr, std::string("SDL_GL_CreateContext: ") + SDL_GetError());
  glClearColor(0.0f, 1.0f, 0.0f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT);
  // Starts as zeros, so a read that writes nothing fails the green check below instead of passing
  // by chance.
  std::array<unsigned char, 4> pixel{};
  glReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel.data());
  require(pixel[1] == 255 && pixel[0] == 0, "the cleared pixel is not green");
  const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  // The version text must begin with "OpenGL ES 3.0"; finding it further in does not count. The
  // null test is repeated in the message because that is built even when the check passes.
  require(version != nullptr && std::string(version).find("OpenGL ES 3.0") == 0,
          std::string("not WebGL2: ") + (version ? version : "no version"));
  return version;
}

// Lets a sphere of mass 1 fall freely from y = 10 for one simulated second and returns the height
// it reached. The world keeps pointers to the objects declared before it, so they must outlive it.
double dropSphere() {
  btDefaultCollisionConfiguration configuration;
  btCollisionDispatcher dispatcher(&configuration);
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world(&dispatcher, &broadphase, &solver, &configuration);
  world.setGravity(btVector3(0, -10, 0));
  btSphereShape shape(1);
  btDefaultMotionState motion(btTransform(btQuaternion::getIdentity(), btVector3(0, 10, 0)));
  btRigidBody body(
      btRigidBody::btRigidBodyConstructionInfo(1, &motion, &shape, btVector3(1, 1, 1)));
  world.addRigidBody(&body);
  // Each call advances exactly one fixed step of 1/60 s. Bullet updates the velocity before the
  // position, so the fall is 10 * (1 + 2 + ... + 60) / 3600 = 5.08 and y ends near 4.92, inside
  // the 4 to 6 accepted below.
  for (int i = 0; i < 60; ++i) world.stepSimulation(1.0 / 60.0, 1, 1.0 / 60.0);
  // The body is declared after the world and so is destroyed first; it has to leave the world
  // before that.
  world.removeRigidBody(&body);
  const double y = body.getWorldTransform().getOrigin().y();
  require(y < 6.0 && y > 4.0, "the sphere did not fall as expected");
  return y;
}

long long sumInSqlite() {
  sqlite3* raw = nullptr;
  require(sqlite3_open(":memory:", &raw) == SQLITE_OK, "sqlite3_open");
  // Owns the connection from here on, so it is closed on return and also when a later check
  // throws.
  std::unique_ptr<sqlite3, decltype(&sqlite3_close)> db(raw, sqlite3_close);
  require(
      sqlite3_exec(db.get(), "CREATE TABLE t(v INTEGER)", nullptr, nullptr, nullptr) == SQLITE_OK,
      "CREATE TABLE");
  sqlite3_stmt* insert = nullptr;
  sqlite3_prepare_v2(db.get(), "INSERT INTO t VALUES(?)", -1, &insert, nullptr);
  for (int v = 1; v <= 4; ++v) {
    sqlite3_bind_int(insert, 1, v);
    require(sqlite3_step(insert) == SQLITE_DONE, "INSERT");
    // A statement that has been stepped must be reset before a new value can be bound to it.
    sqlite3_reset(insert);
  }
  sqlite3_finalize(insert);
  sqlite3_stmt* select = nullptr;
  sqlite3_prepare_v2(db.get(), "SELECT sum(v) FROM t", -1, &select, nullptr);
  require(sqlite3_step(select) == SQLITE_ROW, "SELECT");
  const long long sum = sqlite3_column_int64(select, 0);
  // The sum is copied out first, because the column value goes with the statement. The statement
  // must be finalized before the connection closes, as sqlite3_close refuses while one is open.
  sqlite3_finalize(select);
  require(sum == 10, "wrong sum from SQLite");
  return sum;
}

// Returns 3 + 4 + 5 = 12, which main prints without checking it. The broken document shows that an
// exception thrown inside the library can be caught here, which a browser build has to be set up
// for.
int parseJson() {
  const auto doc = nlohmann::json::parse(R"({"hits": [3, 4, 5]})");
  int sum = 0;
  for (int v : doc.at("hits")) sum += v;
  bool threw = false;
  try {
    (void)nlohmann::json::parse("{broken");
  } catch (const nlohmann::json::parse_error&) {
    threw = true;
  }
  require(threw, "a broken document parsed without an exception");
  return sum;
}

void pngRoundTrip() {
  // Red, green and blue at full alpha, then a nearly transparent pixel whose colour would be lost
  // if alpha were multiplied in or dropped.
  const std::array<png_byte, 2 * 2 * 4> pixels{255, 0, 0,   255, 0, 255, 0, 255,
                                               0,   0, 255, 255, 9, 9,   9, 9};
  png_image out{};
  out.version = PNG_IMAGE_VERSION;
  out.width = 2;
  out.height = 2;
  out.format = PNG_FORMAT_RGBA;
  png_alloc_size_t size = 0;
  // This macro takes the image itself, not its address, and stores the needed byte count in size.
  // A row stride of 0 means tightly packed rows.
  require(png_image_write_get_memory_size(out, size, 0, pixels.data(), 0, nullptr) != 0,
          "PNG size");
  std::vector<png_byte> file(size);
  require(png_image_write_to_memory(&out, file.data(), &size, 0, pixels.data(), 0, nullptr) != 0,
          "PNG write");
  png_image in{};
  in.version = PNG_IMAGE_VERSION;
  require(png_image_begin_read_from_memory(&in, file.data(), size) != 0, "PNG read header");
  // Set after the header is read, because that call fills in the file's own format; this one picks
  // the layout of the decoded bytes.
  in.format = PNG_FORMAT_RGBA;
  std::array<png_byte, 2 * 2 * 4> decoded{};
  require(png_image_finish_read(&in, nullptr, decoded.data(), 0, nullptr) != 0, "PNG read");
  require(decoded == pixels, "the PNG read back differs");

  SDL_Surface* surface = IMG_LoadPNG_RW(SDL_RWFromConstMem(file.data(), static_cast<int>(size)));
  require(surface != nullptr, std::string("IMG_LoadPNG_RW: ") + IMG_GetError());
  // Noted before the surface is freed, so that the check can throw without leaving it behind.
  const bool twoByTwo = surface->w == 2 && surface->h == 2;
  SDL_FreeSurface(surface);
  require(twoByTwo, "SDL_image read another size");
}

// A one-sample 8-bit mono WAV file, decoded to the opened device's format.
int decodeWav() {
  // The device is opened before loading, since Mix_LoadWAV_RW converts the samples to the format
  // it was opened with.
  require(Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) == 0,
          std::string("Mix_OpenAudio: ") + Mix_GetError());
  // 44 header bytes and one sample. The RIFF size is 45 - 8 = 37, the bytes 0x44 0xAC are 44100 in
  // little-endian order, and 128 is silence in unsigned 8-bit sound.
  const std::array<unsigned char, 45> wav{
      'R', 'I', 'F', 'F', 37, 0, 0,   0,   'W', 'A',  'V',  'E', 'f', 'm',  't',
      ' ', 16,  0,   0,   0,  1, 0,   1,   0,   0x44, 0xAC, 0,   0,   0x44, 0xAC,
      0,   0,   1,   0,   8,  0, 'd', 'a', 't', 'a',  1,    0,   0,   0,    128};
  // The final 1 makes SDL_mixer close the memory stream itself.
  Mix_Chunk* chunk =
      Mix_LoadWAV_RW(SDL_RWFromConstMem(wav.data(), static_cast<int>(wav.size())), 1);
  require(chunk != nullptr, std::string("Mix_LoadWAV_RW: ") + Mix_GetError());
  // Length after conversion: one sample becomes 2 channels of 2 bytes, so 4 bytes if the device
  // opened as asked.
  const int bytes = static_cast<int>(chunk->alen);
  Mix_FreeChunk(chunk);
  Mix_CloseAudio();
  return bytes;
}

int measureText() {
  require(TTF_Init() == 0, std::string("TTF_Init: ") + TTF_GetError());
  // The path is absolute, so the font must be at the root of the file system the program sees.
  TTF_Font* font = TTF_OpenFont("/font.ttf", 24);
  require(font != nullptr, std::string("TTF_OpenFont: ") + TTF_GetError());
  int width = 0;
  int height = 0;
  require(TTF_SizeUTF8(font, "Rail Strike", &width, &height) == 0 && width > 0, "TTF_SizeUTF8");
  TTF_CloseFont(font);
  TTF_Quit();
  return width;
}

}  // namespace

// Runs the checks in turn and prints a single line at the end. The exit status is 0 after a
// Failure too, so a caller has to read that line to learn the result.
int main() {
  try {
    const std::string gl = openWebGl2();
    const double y = dropSphere();
    const long long sum = sumInSqlite();
    const int hits = parseJson();
    pngRoundTrip();
    const int width = measureText();
    const int wavBytes = decodeWav();
    std::printf(
        "probe: ok gl=\"%s\" bullet_y=%.6f sqlite=%lld sqlite_version=%s json=%d png=2x2 "
        "text_width=%d wav_bytes=%d\n",
        gl.c_str(), y, sum, sqlite3_libversion(), hits, width, wavBytes);
  } catch (const Failure& failure) {
    std::printf("probe: FAIL %s\n", failure.what.c_str());
  }
  return 0;
}
