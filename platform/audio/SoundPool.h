#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace rs {

class Engine;

/// Which library plays sound: SDL_mixer on the desktop, or nothing at all (headless runs, tests).
enum class AudioBackend { Sdl, Silent };

/// One call made on a sound pool, with its arguments as given and what it returned.
struct SoundPoolCall {
  enum class Kind { Load, Unload, Play, SetVolume, Stop, Release };
  Kind kind = Kind::Load;
  std::string path;       // Load
  int soundId = 0;        // Load (the id returned), Unload, Play
  int streamId = 0;       // Play (the id returned), SetVolume, Stop
  float leftVolume = 0;   // Play, SetVolume
  float rightVolume = 0;  // Play, SetVolume
  int priority = 0;       // Play
  int loop = 0;           // Play
  float rate = 0;         // Play
  bool ok = false;        // Unload: a sound was unloaded
};

/// A low-latency pool of short sounds: files are loaded up front to sound ids, and each play
/// takes one of a fixed number of streams and returns that stream's id.
///
/// Ids are positive; 0 means "none" and every call given an id that names nothing (0, unloaded,
/// or a stream that has ended or was taken by a newer play) does nothing. When every stream is
/// busy, a play of priority p takes the stream of the lowest priority, the oldest among equals,
/// provided that priority is at most p; otherwise the play is refused and returns 0.
/// Higher numbers are higher priorities. Everything runs on the main thread.
class SoundPool {
 public:
  /// Makes a pool of `maxStreams` streams (at least 1) on `backend`. When SDL_mixer cannot be
  /// opened it logs a warning and returns a silent pool instead, and the current backend becomes
  /// Silent so that later pools do not retry.
  static std::unique_ptr<SoundPool> Create(AudioBackend backend, int maxStreams);
  /// Makes a pool on the current backend.
  static std::unique_ptr<SoundPool> Create(int maxStreams) {
    return Create(CurrentBackend(), maxStreams);
  }
  /// Makes a pool on `engine`'s backend, a silent one timed by that engine's clock (the pool
  /// must not outlive the engine).
  static std::unique_ptr<SoundPool> Create(Engine& engine, int maxStreams);
  /// Opens a pool on SDL_mixer, or returns null with `error` set when it cannot.
  using Opener = std::unique_ptr<SoundPool> (*)(int maxStreams, std::string& error);
  /// How pools on AudioBackend::Sdl are opened; the desktop backend sets it at start-up. Without
  /// one, such pools are silent as when SDL_mixer cannot be opened.
  static void SetSdlOpener(Opener opener);
  /// Chooses the backend for pools and audio sources made from now on; set once at start-up.
  /// Each engine has its own choice; this sets the current engine's (Engine::CurrentFor), and
  /// before any engine is made, the one every engine starts with.
  static void UseBackend(AudioBackend backend);
  /// The current engine's backend; Silent until one is chosen.
  static AudioBackend CurrentBackend();

  SoundPool(const SoundPool&) = delete;
  SoundPool& operator=(const SoundPool&) = delete;
  /// Backends stop every stream and free every loaded sound (StopAndUnloadAll) as they go.
  virtual ~SoundPool() = default;

  /// The backend that really plays this pool's sounds.
  virtual AudioBackend Backend() const = 0;
  /// The number of streams that can sound at once.
  int MaxStreams() const { return static_cast<int>(streams_.size()); }

  /// Loads the sound file at `path` (a file path, not a scene asset name) and returns its sound
  /// id; a missing or unreadable file logs a warning naming it and returns 0.
  int Load(std::string_view path);
  /// Stops the sound's streams and frees it; false when `soundId` names no loaded sound.
  bool Unload(int soundId);
  /// Plays a loaded sound and returns the stream id, or 0 when the sound id names nothing or
  /// every stream holds a sound of higher priority. Volumes are clamped to 0..1 and the rate
  /// (1 is normal speed) to 0.5..2; `loop` is the number of repeats after the first play, and
  /// any negative value repeats until stopped.
  int Play(int soundId, float leftVolume, float rightVolume, int priority, int loop, float rate);
  /// Sets a sounding stream's volumes, clamped to 0..1.
  void SetVolume(int streamId, float leftVolume, float rightVolume);
  /// Stops a stream; its id names nothing afterwards.
  void Stop(int streamId);
  /// True while the stream is still sounding (it has neither ended, been stopped nor taken).
  bool IsPlaying(int streamId) const;
  /// Stops every stream and unloads every sound; the pool stays usable.
  void Release();

 protected:
  /// A pool of `maxStreams` stream slots (at least 1).
  explicit SoundPool(int maxStreams);

  /// Opens the file for `soundId`; false (after logging why) when it cannot be read.
  virtual bool LoadSound(int soundId, const std::string& path) = 0;
  /// Frees a loaded sound; its streams were stopped already.
  virtual void UnloadSound(int soundId) = 0;
  /// Starts the sound on stream slot `slot` (0 .. MaxStreams-1, known to be silent); the
  /// arguments are already clamped. False when the library refused.
  virtual bool StartStream(int slot, int soundId, float leftVolume, float rightVolume, int loop,
                           float rate) = 0;
  /// Changes the volumes of the sound on `slot` (already clamped).
  virtual void SetStreamVolume(int slot, float leftVolume, float rightVolume) = 0;
  /// Silences `slot`; harmless when it is silent already.
  virtual void StopStream(int slot) = 0;
  /// True while the sound started last on `slot` is still sounding.
  virtual bool StreamSounding(int slot) const = 0;

  /// Called after every public call with its arguments (as given, before clamping) and result.
  virtual void OnCall(const SoundPoolCall& call) { (void)call; }

  /// Sound ids that are loaded, for backends that need to free them all.
  std::vector<int> LoadedSounds() const;
  /// Stops every stream and unloads every sound; backends call it from their destructor, while
  /// their hooks still work.
  void StopAndUnloadAll();

 private:
  struct Stream {
    int id = 0;  // 0: slot never used or stopped
    int soundId = 0;
    int priority = 0;
    uint64_t startOrder = 0;
  };

  int FindSlot(int streamId) const;
  int ChooseSlot(int priority);
  int NextStreamId();
  bool IsLoaded(int soundId) const;

  std::vector<Stream> streams_;
  std::vector<bool> loaded_;  // index soundId - 1
  int lastStreamId_ = 0;
  uint64_t playCount_ = 0;
};

}  // namespace rs
