#pragma once

#include <memory>
#include <string>
#include <vector>

namespace rs::detail {

/// The one open SDL_mixer device, shared by every SDL sound pool: opened by the first pool,
/// closed when the last one lets go. Hands out mixer channels so that pools never share one.
class SdlMixer {
 public:
  /// The open device, opening it if no pool holds it; null (with `error` set) when SDL's audio
  /// or the mixer cannot be opened. Takes the device OpenAhead opened, waiting for it when it is
  /// still opening, and reports its error the same way.
  static std::shared_ptr<SdlMixer> Acquire(std::string& error);
  /// Starts opening the device on a thread of its own, so that the seconds an audio system can
  /// take to answer (or to fail) pass while the window and the scene are set up; the next
  /// Acquire takes the result. Call it after SDL's video is initialised, from the thread that
  /// calls Acquire; does nothing while a device is open or opening.
  static void OpenAhead();
  /// Waits for the device OpenAhead is opening and tells whether it opened, keeping it for the
  /// next Acquire; false with `error` set when it did not. True when a device is open, or when
  /// none is being opened ahead (Acquire will try then).
  static bool AwaitOpenedAhead(std::string& error);
  /// True once the device OpenAhead started opening has opened or failed, so that
  /// AwaitOpenedAhead returns at once; also when nothing is being opened ahead. Never waits.
  static bool OpenedAheadFinished();
  /// Waits for a device OpenAhead opened and closes it unless a pool took it; call it before
  /// SDL_Quit.
  static void DiscardOpenedAhead();

  SdlMixer(const SdlMixer&) = delete;
  SdlMixer& operator=(const SdlMixer&) = delete;
  /// Halts every channel and closes the device.
  ~SdlMixer();

  /// Reserves `count` channels for one pool, growing the mixer's channel count when needed.
  std::vector<int> ReserveChannels(int count);
  /// Halts the channels and gives them back.
  void ReturnChannels(const std::vector<int>& channels);

  /// The device's sample rate and channel count; samples are always signed 16-bit.
  int Frequency() const { return frequency_; }
  int OutputChannels() const { return outputChannels_; }

 private:
  SdlMixer() = default;
  bool Open(std::string& error);
  /// The body of the thread OpenAhead starts.
  static int OpenOnThread(void* unused);

  std::vector<bool> channelInUse_;
  int frequency_ = 0;
  int outputChannels_ = 0;
  bool audioInitialised_ = false;
  bool deviceOpen_ = false;
};

}  // namespace rs::detail
