#pragma once

#include <memory>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Reflection.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/Texture.h"

namespace rs {

namespace detail {
class VideoDecoder;
struct DecodedFrame;
}  // namespace detail

/// Plays a video file into a texture shown by a raw image. The file is decoded on a thread of
/// its own a few frames ahead; each frame takes the picture that is due, copying it into the
/// texture's own pixels, so a playing video allocates nothing.
///
/// Preparing starts with Play or Prepare and ends at the first frame (Update) after the first
/// picture was decoded: IsPrepared is then true, the texture holds that picture at the video's
/// size and the target raw image shows it. A file that cannot be played never becomes prepared
/// and logs one error; playing it again does not retry it, setting it again does. Playback
/// advances by the frame's real (unscaled) time times PlaybackSpeed.
///
/// While frames wait for the decoder (the default, see SetWaitForFrames) a frame that needs a
/// picture not yet decoded waits for it, so a run at a fixed frame delta shows the same
/// pictures at the same frames every time; the desktop window turns the waiting off and shows
/// the newest picture decoded instead.
class VideoPlayer : public Component {
 public:
  /// Whether frames wait for pictures the decoder has not delivered yet (process-wide; true by
  /// default, for reproducible headless runs and tests).
  static void SetWaitForFrames(bool wait);
  static bool WaitsForFrames();
  /// Whether anything draws the players' pictures (process-wide; true by default). A program
  /// that draws none, as the headless runner, turns it off: videos are decoded all the same,
  /// their pictures shown at the same frames with the same times, sizes and errors, but their
  /// pixels are not made, and the textures keep the pixels they have. Takes effect at the next
  /// start of a decoder.
  static void SetPicturesDrawn(bool drawn);
  static bool PicturesDrawn();
  /// Starts loading the video library in the background, for a program that will soon play a
  /// video: the first Play then finds it loaded instead of loading it on the decoder's thread.
  static void LoadLibraryAhead();
  /// False where every Play fails (the browser build's page in a browser that cannot play the
  /// game's videos; its node runner, drawing none, plays them): a caller with something else to
  /// show shows that instead of asking.
  static bool DecoderBuilt();

  VideoPlayer();
  ~VideoPlayer() override;

  /// The file played: a path (relative paths from the working folder). Setting another source
  /// stops what plays and unprepares the player; setting the same one changes nothing, unless
  /// it failed: then it is tried again at the next Prepare or Play (the file may be new).
  const std::string& Url() const { return url_; }
  void SetUrl(std::string url);
  /// True when the source could not be played (the error was logged once); until the source is
  /// set again, Prepare and Play do not try it again.
  bool HasFailed() const { return !url_.empty() && url_ == failedUrl_; }

  /// Starts preparing the source unless it is prepared, preparing, or failed before. Does
  /// nothing without a source.
  void Prepare();
  /// Prepares when needed and plays: the picture advances from the next frame on. After the end
  /// of a video that does not loop, it plays again from the start.
  void Play();
  /// Holds the current picture; Play goes on from it.
  void Pause();
  /// Stops decoding and unprepares; the texture keeps its last picture. The decoder starts over
  /// on its file and waits, so that the next Play of the file, by this player or another, finds
  /// the first pictures decoded (while the file is unchanged: see detail::DecoderPark).
  void Stop();

  /// True from the frame the first picture arrived until the source changes or Stop.
  bool IsPrepared() const { return prepared_; }
  /// True while asked to play and not at the end of a video that does not loop.
  bool IsPlaying() const { return playing_; }
  /// How fast playback runs: 1 is normal speed, 2 twice as fast, 0 holds the picture.
  float PlaybackSpeed() const { return playbackSpeed_; }
  /// Sets the speed, clamped to [0, kMaxPlaybackSpeed]; NaN counts as 1.
  void SetPlaybackSpeed(float speed);
  static constexpr float kMaxPlaybackSpeed = 10.0f;
  /// Whether the video starts over at its end (true by default: promotion videos repeat).
  bool IsLooping() const { return isLooping_; }
  void SetLooping(bool looping);
  /// Whether the player plays its source each time it is enabled.
  bool PlayOnAwake() const { return playOnAwake_; }
  void SetPlayOnAwake(bool play) { playOnAwake_ = play; }

  /// Where in the file the picture shown is, in seconds (0 before the first picture).
  double PlaybackTime() const { return shownFileTime_; }
  /// Pictures shown since the source was prepared, the first one counted.
  uint64_t FramesShown() const { return framesShown_; }
  /// The picture size in pixels; 0 until prepared.
  int Width() const;
  int Height() const;

  /// The texture the pictures go into; it keeps the last picture after Stop.
  const std::shared_ptr<Texture>& GetTexture() const { return texture_; }
  /// The raw image that shows the texture; when unset at creation, the one on this object.
  RawImage* TargetRawImage() const { return targetRawImage_.Get(); }
  void SetTargetRawImage(RawImage* image);

  void Awake() override;
  void OnEnable() override;
  /// Takes the due picture; finishes preparing.
  void Update() override;
  /// Stops as Stop does.
  void OnDisable() override;
  /// Ends the decoder, whatever it is doing (and the one it parked last, if still parked).
  void OnDestroy() override;

  /// Editor fields: url, playOnAwake false, isLooping true, playbackSpeed 1, targetRawImage.
  static void Reflect(FieldList<VideoPlayer>& f);

 private:
  void StartDecoder();
  void FinishPreparing();
  void Advance(float seconds);
  void Show(detail::DecodedFrame& frame);
  void ShowTexture();

  std::string url_;
  bool playOnAwake_ = false;
  bool isLooping_ = true;
  float playbackSpeed_ = 1;
  Handle<RawImage> targetRawImage_;

  std::unique_ptr<detail::VideoDecoder> decoder_;
  uint64_t parkedTicket_ = 0;  // the decoder Stop parked last, ended with the player
  std::shared_ptr<Texture> texture_;
  std::string failedUrl_;  // a source that failed; not tried again until the source is set
  bool prepared_ = false;
  bool playing_ = false;
  double clock_ = 0;  // playback seconds since the first picture, over every loop
  double shownFileTime_ = 0;
  uint64_t framesShown_ = 0;
};

}  // namespace rs
