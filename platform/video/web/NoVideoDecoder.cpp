// The browser build has no FFmpeg: every decoder fails at once, as one does on a desktop whose
// FFmpeg cannot be loaded, so a player reports the error and shows no picture.
#include "platform/video/detail/VideoDecoder.h"

namespace rs::detail {

void VideoDecoder::LoadLibraryAhead() {}
bool VideoDecoder::Built() { return false; }

VideoDecoder::VideoDecoder(std::string path, bool looping, bool pictures)
    : path_(std::move(path)),
      pictures_(pictures),
      capacity_(pictures ? kRingSize : kTimesOnlyRingSize),
      looping_(looping) {
  Fail("cannot play " + path_ + ": this build has no video decoder");
}

VideoDecoder::~VideoDecoder() = default;

void VideoDecoder::SetLooping(bool looping) { looping_ = looping; }
void VideoDecoder::Restart(bool) {}
void VideoDecoder::Release(bool looping) { looping_ = looping; }
bool VideoDecoder::OpenedFileUnchanged() const { return true; }

VideoDecoder::State VideoDecoder::GetState() const {
  std::lock_guard lock(mutex_);
  return state_;
}

std::string VideoDecoder::Error() const {
  std::lock_guard lock(mutex_);
  return error_;
}

DecodedFrame* VideoDecoder::Peek(int, bool) { return nullptr; }
void VideoDecoder::Pop(int) {}
bool VideoDecoder::Finished() const { return false; }

void VideoDecoder::Fail(std::string error) {
  std::lock_guard lock(mutex_);
  state_ = State::Failed;
  error_ = std::move(error);
}

}  // namespace rs::detail
