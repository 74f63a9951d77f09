#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/audio/SoundPool.h"

namespace rs {

/// A sound pool that plays nothing and records every call, for headless runs and tests.
///
/// It checks that a loaded file exists, and takes a stream as sounding for as long as the file
/// would play (read from a WAV file's header; other files sound until stopped), timed by the
/// clock given at construction so that headless runs stay deterministic.
class SilentSoundPool : public SoundPool {
 public:
  /// Seconds of real time; the default reads the running engine's unscaled clock (0 without one).
  using TimeSource = std::function<double()>;

  /// How many calls are kept; older ones are dropped so a long run does not grow without end.
  static constexpr size_t kMaxCalls = 1024;

  /// A pool of `maxStreams` streams (at least 1) timed by `now`.
  explicit SilentSoundPool(int maxStreams, TimeSource now = {});
  /// Stops and forgets everything.
  ~SilentSoundPool() override;

  /// Always Silent.
  AudioBackend Backend() const override { return AudioBackend::Silent; }

  /// The calls made so far, oldest first (at most kMaxCalls of the latest).
  const std::vector<SoundPoolCall>& Calls() const { return calls_; }
  /// Forgets the calls recorded so far.
  void ClearCalls() { calls_.clear(); }

 protected:
  bool LoadSound(int soundId, const std::string& path) override;
  void UnloadSound(int soundId) override;
  bool StartStream(int slot, int soundId, float leftVolume, float rightVolume, int loop,
                   float rate) override;
  void SetStreamVolume(int, float, float) override {}
  void StopStream(int slot) override;
  bool StreamSounding(int slot) const override;
  void OnCall(const SoundPoolCall& call) override;

 private:
  static constexpr double kForever = -1;

  double Now() const;

  TimeSource now_;
  std::vector<double> soundSeconds_;  // index soundId - 1; kForever when not known
  std::vector<double> streamEnds_;    // per slot: end time, kForever, or 0 when silent
  std::vector<bool> streamActive_;
  std::vector<SoundPoolCall> calls_;
};

}  // namespace rs
