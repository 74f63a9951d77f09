/*
 * Drives a background decoder from the component callbacks and moves its pictures into one
 * texture. Play and Prepare only obtain a decoder; Update then runs FinishPreparing until a first
 * picture or a failure arrives, and afterwards Advance while playing. A decoder without prepared_
 * set means preparation is under way. Stop parks the decoder instead of ending it, and
 * StartDecoder asks the park before building a new one.
 */
#include "platform/video/VideoPlayer.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/routines/Clock.h"
#include "platform/video/detail/VideoDecoder.h"

namespace rs {

namespace {

std::atomic<bool> waitForFrames{true};
std::atomic<bool> picturesDrawn{true};

}  // namespace

void VideoPlayer::SetWaitForFrames(bool wait) { waitForFrames = wait; }
bool VideoPlayer::WaitsForFrames() { return waitForFrames; }

void VideoPlayer::SetPicturesDrawn(bool drawn) { picturesDrawn = drawn; }
bool VideoPlayer::PicturesDrawn() { return picturesDrawn; }
void VideoPlayer::LoadLibraryAhead() { detail::VideoDecoder::LoadLibraryAhead(); }
bool VideoPlayer::DecoderBuilt() { return detail::VideoDecoder::Built(); }

VideoPlayer::VideoPlayer() : texture_(std::make_shared<Texture>(1, 1)) {}
VideoPlayer::~VideoPlayer() { detail::DecoderPark::Discard(parkedTicket_); }

void VideoPlayer::Reflect(FieldList<VideoPlayer>& f) {
  f.Field("url", &VideoPlayer::url_);
  f.Field("playOnAwake", &VideoPlayer::playOnAwake_);
  f.Field("isLooping", &VideoPlayer::isLooping_);
  f.Field("playbackSpeed", &VideoPlayer::playbackSpeed_);
  f.Field("targetRawImage", &VideoPlayer::targetRawImage_);
}

void VideoPlayer::SetUrl(std::string url) {
  // After a failure the same url passes through, which clears failedUrl_ and allows another try.
  if (url == url_ && !HasFailed()) return;
  Stop();
  url_ = std::move(url);
  failedUrl_.clear();
}

void VideoPlayer::Prepare() {
  if (prepared_ || decoder_ || url_.empty() || url_ == failedUrl_) return;
  StartDecoder();
}

void VideoPlayer::Play() {
  // A paused video has not finished, so it skips this and goes on from its picture.
  if (prepared_ && !playing_ && decoder_ && decoder_->Finished()) {
    // The end of a video that does not loop: start it over.
    Stop();
  }
  Prepare();
  // Without a url, or after a failure, there is no decoder and the player does not count as
  // playing.
  if (decoder_) playing_ = true;
}

void VideoPlayer::Pause() { playing_ = false; }

void VideoPlayer::Stop() {
  // The decoder waits at its file's start for the next Play of the file, by any player.
  if (decoder_) parkedTicket_ = detail::DecoderPark::Park(std::move(decoder_));
  prepared_ = false;
  playing_ = false;
  clock_ = 0;
  shownFileTime_ = 0;
  framesShown_ = 0;
}

void VideoPlayer::SetPlaybackSpeed(float speed) {
  // std::clamp would let NaN through, since comparisons with it are false.
  if (std::isnan(speed)) speed = 1;
  playbackSpeed_ = std::clamp(speed, 0.0f, kMaxPlaybackSpeed);
}

void VideoPlayer::SetLooping(bool looping) {
  isLooping_ = looping;
  if (decoder_) decoder_->SetLooping(looping);
}

int VideoPlayer::Width() const { return prepared_ ? texture_->Width() : 0; }
int VideoPlayer::Height() const { return prepared_ ? texture_->Height() : 0; }

void VideoPlayer::SetTargetRawImage(RawImage* image) {
  targetRawImage_ = image;
  if (prepared_) ShowTexture();
}

void VideoPlayer::Awake() {
  if (!targetRawImage_) targetRawImage_ = GetGameObject().GetComponent<RawImage>();
  // Reflect binds the field directly, so a value loaded that way gets its range check here.
  SetPlaybackSpeed(playbackSpeed_);
}

void VideoPlayer::OnEnable() {
  if (playOnAwake_) Play();
}

void VideoPlayer::OnDisable() { Stop(); }

void VideoPlayer::OnDestroy() {
  // Dropping the decoder first leaves the Stop below nothing to park, so it only resets the state.
  decoder_.reset();
  // OnDisable, which comes first, parked it: a destroyed player leaves no decoding behind.
  detail::DecoderPark::Discard(parkedTicket_);
  parkedTicket_ = 0;
  Stop();
}

void VideoPlayer::StartDecoder() {
  const bool pictures = picturesDrawn;
  // A parked decoder has to match the url, the picture setting and the looping asked for now.
  decoder_ = detail::DecoderPark::Take(url_, pictures, isLooping_);
  if (!decoder_) decoder_ = std::make_unique<detail::VideoDecoder>(url_, isLooping_, pictures);
}

void VideoPlayer::Update() {
  if (!decoder_) return;
  if (!prepared_) {
    FinishPreparing();
    return;
  }
  if (playing_) Advance(Time().UnscaledDeltaTime() * playbackSpeed_);
}

void VideoPlayer::FinishPreparing() {
  detail::DecodedFrame* first = decoder_->Peek(0, waitForFrames);
  if (!first) {
    // Nothing has arrived but the decoder is still working: the next Update asks again.
    if (decoder_->GetState() != detail::VideoDecoder::State::Failed && !decoder_->Finished())
      return;
    std::string error = decoder_->GetState() == detail::VideoDecoder::State::Failed
                            ? decoder_->Error()
                            : "no picture in the file";
    Log::Error("VideoPlayer on " + Name() + ": '" + url_ + "' cannot be played: " + error);
    // Remembering the url keeps Prepare from starting a decoder that would fail and log again.
    failedUrl_ = url_;
    decoder_.reset();
    playing_ = false;
    return;
  }
  if (texture_->Width() != decoder_->Width() || texture_->Height() != decoder_->Height())
    texture_->Reinitialize(decoder_->Width(), decoder_->Height());
  prepared_ = true;
  // The clock starts at the first picture's own time, so a file whose times do not begin at 0
  // shows no gap.
  clock_ = first->time;
  Show(*first);
  // Popped only after Show, which works on the frame while it is still in the ring.
  decoder_->Pop();
  ShowTexture();
}

void VideoPlayer::Advance(float seconds) {
  clock_ += seconds;
  // Of the pictures that are due only the newest is shown; the others came too late.
  detail::DecodedFrame* due = nullptr;
  int taken = 0;
  // With the clock at 0.10 and pictures at 0.04, 0.08 and 0.12, the loop stops at the third with
  // taken at 2: 0.08 is shown and both are popped. The ring size bounds how many one update can
  // take.
  while (taken < detail::VideoDecoder::kRingSize) {
    detail::DecodedFrame* next = decoder_->Peek(taken, waitForFrames);
    if (!next || next->time > clock_) break;
    due = next;
    ++taken;
  }
  if (due) {
    Show(*due);
    decoder_->Pop(taken);
  }
  // Only playing_ is cleared: the last picture stays, and the decoder is kept so that Play can
  // recognise the end.
  if (decoder_->Finished()) playing_ = false;
}

void VideoPlayer::Show(detail::DecodedFrame& frame) {
  // The texture takes the frame's buffer and leaves its own in the ring for the decoder to fill,
  // instead of copying a whole picture each time.
  if (!frame.pixels.empty() && !texture_->SwapPixels(frame.pixels)) {
    // The swap was refused, so the pixels are copied, limited to the smaller of the two buffers.
    std::span<uint8_t> pixels = texture_->MutablePixels();
    const size_t bytes = std::min(pixels.size(), frame.pixels.size());
    std::memcpy(pixels.data(), frame.pixels.data(), bytes);
  }
  texture_->SetExternalSource(frame.source);
  texture_->MarkChanged();
  // This is the place in the file, while frame.time is compared with the running clock.
  shownFileTime_ = frame.fileTime;
  ++framesShown_;
}

void VideoPlayer::ShowTexture() {
  if (RawImage* image = targetRawImage_.Get()) image->SetTexture(texture_);
}

}  // namespace rs
