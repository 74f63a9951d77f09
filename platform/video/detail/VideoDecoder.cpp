#include "platform/video/detail/VideoDecoder.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/error.h>
#include <libavutil/imgutils.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <thread>

#include "platform/video/detail/FfmpegLibrary.h"

namespace rs::detail {

namespace {

/// Pictures larger than this on either side are refused, so a file cannot ask for gigabytes.
constexpr int kMaxSide = 2048;
/// Frame duration assumed when the stream names no frame rate.
constexpr double kDefaultFrameDuration = 1.0 / 25.0;
/// Only real video containers are opened: a downloaded file cannot make the demuxer read
/// playlists, other files or the network.
constexpr const char* kFormatWhitelist = "mov,mp4,m4a,3gp,3g2,mj2,matroska,webm,avi,mpegts,ogg";
constexpr const char* kProtocolWhitelist = "file";
/// FFmpeg's demuxer of MP4 and QuickTime files: it seeks by the sample index read from the
/// file's header, so a seek to the start gives the packets a new open reads, from the first.
constexpr const char* kMovDemuxer = "mov,mp4,m4a,3gp,3g2,mj2";

}  // namespace

struct VideoDecoder::Codec {
  explicit Codec(const Ffmpeg& functions) : ff(functions) {}
  Codec(const Codec&) = delete;
  Codec& operator=(const Codec&) = delete;

  const Ffmpeg& ff;
  AVFormatContext* format = nullptr;
  AVCodecContext* context = nullptr;
  AVPacket* packet = nullptr;
  AVFrame* frame = nullptr;
  const AVCodec* decoder = nullptr;
  int stream = -1;
  int width = 0;
  int height = 0;
  FileStamp stamp;  // the file as it was when it opened
  bool stamped = false;
  double timeBase = 0;
  double frameDuration = kDefaultFrameDuration;
  int64_t firstPts = AV_NOPTS_VALUE;
  double passOffset = 0;  // seconds of the passes before this one
  double lastFileTime = 0;
  int64_t framesThisPass = 0;

  ~Codec() {
    ff.frameFree(&frame);
    ff.packetFree(&packet);
    ff.codecFreeContext(&context);
    ff.formatCloseInput(&format);
  }
};

bool VideoDecoder::Built() { return true; }

VideoDecoder::VideoDecoder(std::string path, bool looping, bool pictures)
    : path_(std::move(path)),
      pictures_(pictures),
      capacity_(pictures ? kRingSize : kTimesOnlyRingSize),
      looping_(looping) {
  thread_ = std::thread([this] { Run(); });
}

VideoDecoder::~VideoDecoder() {
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  changed_.notify_all();
  thread_.join();
}

void VideoDecoder::SetLooping(bool looping) { looping_ = looping; }

void VideoDecoder::Restart(bool held) {
  {
    std::lock_guard lock(mutex_);
    held_ = held;
    FileStamp now;
    if (!pictures_ && !restart_ && state_ == State::Decoding && keptFromStart_ && !reachedEnd_ &&
        openedKnown_ && Stamp(path_, now) && now == opened_) {
      // Every frame of the pass is still kept: they are the frames a new decoder would deliver
      // first, and the thread goes on after the last of them.
      head_ = 0;
      count_ = static_cast<int>(kept_.size());
    } else {
      // What the thread still does for the pass before is dropped: it counts no frame, sets no
      // state and reports no failure while restart_ is set, and clears it when it starts over.
      restart_ = true;
      head_ = 0;
      count_ = 0;
      state_ = State::Opening;
      ended_ = false;
      error_.clear();
      openedKnown_ = false;
      kept_.clear();
      keptFromStart_ = true;
      reachedEnd_ = false;
    }
  }
  changed_.notify_all();
}

void VideoDecoder::Release(bool looping) {
  {
    std::lock_guard lock(mutex_);
    looping_ = looping;
    held_ = false;
  }
  changed_.notify_all();
}

VideoDecoder::State VideoDecoder::GetState() const {
  std::lock_guard lock(mutex_);
  return state_;
}

std::string VideoDecoder::Error() const {
  std::lock_guard lock(mutex_);
  return error_;
}

DecodedFrame* VideoDecoder::Peek(int index, bool wait) {
  std::unique_lock lock(mutex_);
  if (wait && count_ <= index) {
    wanted_ = index + 1;
    // A thread waiting for room below a full ring goes on for a frame the player waits for.
    if (roomWanted_) changed_.notify_all();
    changed_.wait(lock,
                  [&] { return count_ > index || ended_ || state_ == State::Failed || stop_; });
    wanted_ = 0;
  }
  if (count_ <= index) return nullptr;
  return pictures_ ? &ring_[(head_ + index) % capacity_] : &kept_[head_ + index];
}

void VideoDecoder::Pop(int count) {
  bool wake = false;
  {
    std::lock_guard lock(mutex_);
    count = std::min(count, count_);
    count_ -= count;
    if (pictures_) {
      head_ = (head_ + count) % capacity_;
    } else {
      head_ += count;
      if (!keptFromStart_) {
        kept_.erase(kept_.begin(), kept_.begin() + head_);
        head_ = 0;
      }
    }
    wake = roomWanted_ && count_ <= Limit() - HandOff();
  }
  if (wake) changed_.notify_all();
}

bool VideoDecoder::Finished() const {
  std::lock_guard lock(mutex_);
  return ended_ && count_ == 0;
}

void VideoDecoder::WakeWaitingPeek() {
  if (wanted_ > 0 && count_ >= wanted_) changed_.notify_all();
}

int VideoDecoder::Interrupted(void* decoder) {
  return static_cast<VideoDecoder*>(decoder)->Interrupted() ? 1 : 0;
}

void VideoDecoder::Fail(std::string error) {
  {
    std::lock_guard lock(mutex_);
    if (restart_) return;
    state_ = State::Failed;
    error_ = std::move(error);
  }
  changed_.notify_all();
}

void VideoDecoder::Run() {
  std::string error;
  const Ffmpeg* ff = LoadedFfmpeg(error);
  std::unique_ptr<Codec> codec;
  for (;;) {
    if (!ff) {
      Fail(error);
    } else {
      if (!codec || !Rewind(*codec)) {
        codec.reset();  // the file closes before it opens again
        codec = std::make_unique<Codec>(*ff);
        if (!Open(*codec)) codec.reset();
      }
      if (codec) {
        {
          std::lock_guard lock(mutex_);
          if (!restart_) state_ = State::Decoding;
        }
        const bool ended = DecodeAll(*codec);
        {
          std::lock_guard lock(mutex_);
          if (ended && !restart_) ended_ = true;
        }
        // After a failure the next start opens the file again.
        if (!ended && !Interrupted()) codec.reset();
        changed_.notify_all();
      }
    }
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return stop_ || restart_; });
    if (stop_) break;
    restart_ = false;
    width_ = 0;
    height_ = 0;
  }
  codec.reset();
  if (ff) ff->scalerFreeContext(scaler_);
}

bool VideoDecoder::Rewind(Codec& codec) {
  // Only where the seek is exact (see kMovDemuxer), the file read without an error (a stop or a
  // start over interrupts reads, which leaves one) and unchanged since it opened: else the file
  // opens again, as for a new decoder.
  const Ffmpeg& ff = codec.ff;
  if (std::strcmp(codec.format->iformat->name, kMovDemuxer) != 0 || !codec.format->pb ||
      codec.format->pb->error != 0)
    return false;
  if (!codec.stamped) return false;
  {
    // Checked and published at once: a Take that found no stamp yet and handed this decoder out
    // comes before the check, which then sees the file as it is now.
    std::lock_guard lock(mutex_);
    FileStamp now;
    if (restart_ || !Stamp(path_, now) || !(now == codec.stamp)) return false;
    opened_ = codec.stamp;
    openedKnown_ = true;
  }
  if (ff.seekFrame(codec.format, codec.stream, 0, AVSEEK_FLAG_BACKWARD) < 0) return false;
  // A new decoder context, as a new open makes: nothing the last pass taught the old one (frame
  // delays, timestamp corrections) carries over.
  ff.codecFreeContext(&codec.context);
  if (OpenContext(codec) < 0) return false;
  codec.firstPts = AV_NOPTS_VALUE;
  codec.passOffset = 0;
  codec.lastFileTime = 0;
  codec.framesThisPass = 0;
  width_ = codec.width;
  height_ = codec.height;
  return true;
}

int VideoDecoder::OpenContext(Codec& codec) {
  const Ffmpeg& ff = codec.ff;
  codec.context = ff.codecAllocContext(codec.decoder);
  if (!codec.context) return AVERROR(ENOMEM);
  ff.codecParametersToContext(codec.context, codec.format->streams[codec.stream]->codecpar);
  // One decoding thread per video: promotion videos are small, and the frame keeps its cores.
  codec.context->thread_count = 1;
  if (!pictures_) {
    // Both only change the pixels: the bitstream is parsed whole, so the frames, their times
    // and the errors of damaged data stay those of a decoder with pictures.
    codec.context->skip_loop_filter = AVDISCARD_ALL;
    codec.context->skip_idct = AVDISCARD_ALL;
  }
  return ff.codecOpen(codec.context, codec.decoder, nullptr);
}

bool VideoDecoder::Open(Codec& codec) {
  // Opening a FIFO or a device would block the thread, and the player's frames with it.
  std::error_code error;
  if (!std::filesystem::is_regular_file(path_, error)) {
    Fail(std::filesystem::exists(path_, error) ? "not a regular file" : "no such file");
    return false;
  }
  // Taken before the file opens, so that a file replaced after it never matches the stamp.
  if ((codec.stamped = Stamp(path_, codec.stamp))) {
    std::lock_guard lock(mutex_);
    if (!restart_) {
      opened_ = codec.stamp;
      openedKnown_ = true;
    }
  }
  const Ffmpeg& ff = codec.ff;
  codec.format = ff.formatAllocContext();
  if (!codec.format) {
    Fail("out of memory");
    return false;
  }
  codec.format->interrupt_callback = {&VideoDecoder::Interrupted, this};
  AVDictionary* options = nullptr;
  ff.dictSet(&options, "format_whitelist", kFormatWhitelist, 0);
  ff.dictSet(&options, "protocol_whitelist", kProtocolWhitelist, 0);
  // The file protocol takes the rest as a plain path, so a ':' in it names no other protocol.
  const std::string url = "file:" + path_;
  int result = ff.formatOpenInput(&codec.format, url.c_str(), nullptr, &options);
  ff.dictFree(&options);
  if (result < 0) {
    Fail(ErrorText(ff, result));
    return false;
  }
  if ((result = ff.formatFindStreamInfo(codec.format, nullptr)) < 0) {
    Fail(ErrorText(ff, result));
    return false;
  }
  codec.stream = ff.findBestStream(codec.format, AVMEDIA_TYPE_VIDEO, -1, -1, &codec.decoder, 0);
  if (codec.stream < 0 || !codec.decoder) {
    Fail("no video stream it can decode");
    return false;
  }
  const AVStream* stream = codec.format->streams[codec.stream];
  const int width = stream->codecpar->width;
  const int height = stream->codecpar->height;
  if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) {
    Fail("picture size " + std::to_string(width) + "x" + std::to_string(height) +
         " is outside 1 to " + std::to_string(kMaxSide));
    return false;
  }
  codec.packet = ff.packetAlloc();
  codec.frame = ff.frameAlloc();
  if (!codec.packet || !codec.frame) {
    Fail("out of memory");
    return false;
  }
  if ((result = OpenContext(codec)) < 0) {
    Fail(codec.context ? ErrorText(ff, result) : "out of memory");
    return false;
  }
  codec.timeBase = av_q2d(stream->time_base);
  if (stream->avg_frame_rate.num > 0 && stream->avg_frame_rate.den > 0)
    codec.frameDuration = av_q2d(av_inv_q(stream->avg_frame_rate));
  // A decoder started over on a file of the same size keeps its ring; the main thread reads no
  // slot until one is counted ready. A slot's pixels are allocated when it is first filled, so
  // that the first picture waits for one slot only.
  const size_t bytes = static_cast<size_t>(width) * height * 4;
  if (pictures_) {
    const int slots =
        static_cast<int>(std::clamp(kRingBytes / bytes, size_t{kRingSize}, size_t{kMaxRingSize}));
    const bool fits = static_cast<int>(ring_.size()) == slots &&
                      std::all_of(ring_.begin(), ring_.end(), [&](auto& f) {
                        return f.pixels.empty() || f.pixels.size() == bytes;
                      });
    if (!fits) {
      ring_.clear();
      ring_.resize(static_cast<size_t>(slots));
    }
    std::lock_guard lock(mutex_);
    capacity_ = slots;
  }
  codec.width = width;
  codec.height = height;
  width_ = width;
  height_ = height;
  return true;
}

bool VideoDecoder::DecodeAll(Codec& codec) {
  const Ffmpeg& ff = codec.ff;
  while (!Interrupted()) {
    const int result = ff.readFrame(codec.format, codec.packet);
    if (result == AVERROR_EOF) {
      ff.codecSendPacket(codec.context, nullptr);  // drain the frames held back
      if (!ReceiveFrames(codec)) return false;
      if (codec.framesThisPass == 0) {
        Fail("no picture in the file could be decoded");
        return false;
      }
      {
        // A parked decoder leaves looping or ending to the player that takes it over.
        std::unique_lock lock(mutex_);
        if (!restart_) reachedEnd_ = true;
        if (held_) WakeWaitingPeek();
        changed_.wait(lock, [&] { return !held_ || Interrupted(); });
      }
      if (Interrupted()) return false;
      if (!looping_) return true;
      codec.passOffset += codec.lastFileTime + codec.frameDuration;
      codec.framesThisPass = 0;
      if (ff.seekFrame(codec.format, codec.stream, 0, AVSEEK_FLAG_BACKWARD) < 0) return true;
      ff.codecFlushBuffers(codec.context);
      continue;
    }
    if (result < 0) {
      if (Interrupted()) return false;
      Fail(ErrorText(ff, result));
      return false;
    }
    if (codec.packet->stream_index == codec.stream) {
      // A damaged packet is skipped; the decoder recovers at the next key frame.
      if (ff.codecSendPacket(codec.context, codec.packet) >= 0 && !ReceiveFrames(codec)) {
        ff.packetUnref(codec.packet);
        return false;
      }
    }
    ff.packetUnref(codec.packet);
  }
  return false;
}

bool VideoDecoder::ReceiveFrames(Codec& codec) {
  while (codec.ff.codecReceiveFrame(codec.context, codec.frame) >= 0) {
    const bool delivered = Deliver(codec);
    codec.ff.frameUnref(codec.frame);
    if (!delivered) return false;
  }
  return true;
}

bool VideoDecoder::Deliver(Codec& codec) {
  AVFrame& frame = *codec.frame;
  const int width = codec.width;
  const int height = codec.height;
  // Made without pictures too: a format it cannot convert fails the same way.
  auto* scaler = codec.ff.scalerGetCachedContext(
      scaler_, frame.width, frame.height, static_cast<AVPixelFormat>(frame.format), width, height,
      AV_PIX_FMT_RGBA, SWS_BILINEAR, nullptr, nullptr, nullptr);
  scaler_ = scaler;
  if (!scaler) {
    Fail("pixel format cannot be converted");
    return false;
  }
  int slot = 0;
  {
    std::unique_lock lock(mutex_);
    // Held, it decodes as far ahead as its ring goes: the start of the next play. Playing, the
    // frames' times alone keep kRingSize ahead, so that little is decoded for nothing when the
    // player stops. A full ring is filled again once HandOff slots are free, or at once for a
    // frame a waiting Peek asks for.
    if (count_ >= Limit()) {
      roomWanted_ = true;
      WakeWaitingPeek();
      changed_.wait(lock, [&] {
        return count_ <= Limit() - HandOff() || (wanted_ > count_ && count_ < Limit()) ||
               Interrupted();
      });
      roomWanted_ = false;
    }
    if (Interrupted()) return false;
    slot = (head_ + count_) % capacity_;
  }
  // The slot is not visible to the main thread until it is counted below.
  DecodedFrame kept;
  DecodedFrame& out = pictures_ ? ring_[slot] : kept;
  if (pictures_) {
    out.pixels.resize(static_cast<size_t>(width) * height * 4);  // the slot's first picture
    uint8_t* planes[4] = {out.pixels.data(), nullptr, nullptr, nullptr};
    const int strides[4] = {width * 4, 0, 0, 0};
    codec.ff.scalerScale(scaler, frame.data, frame.linesize, 0, frame.height, planes, strides);
  }

  int64_t pts = frame.best_effort_timestamp;
  if (pts == AV_NOPTS_VALUE) pts = frame.pts;
  double fileTime = codec.framesThisPass * codec.frameDuration;
  if (pts != AV_NOPTS_VALUE && codec.timeBase > 0) {
    if (codec.firstPts == AV_NOPTS_VALUE) codec.firstPts = pts;
    fileTime = std::max(0.0, (pts - codec.firstPts) * codec.timeBase);
  }
  out.fileTime = fileTime;
  out.time = codec.passOffset + fileTime;
  codec.lastFileTime = fileTime;
  // The first picture since the file opened or started over is handed over alone: a player
  // waits for it to become prepared.
  const bool first = codec.passOffset == 0 && codec.framesThisPass == 0;
  ++codec.framesThisPass;
  bool wake = false;
  {
    std::lock_guard lock(mutex_);
    if (restart_) return false;
    if (!pictures_) {
      if (keptFromStart_ && kept_.size() >= kMaxKeptFrames) {
        // A long pass: frames are kept only until taken, and a restart decodes again.
        keptFromStart_ = false;
        kept_.erase(kept_.begin(), kept_.begin() + head_);
        head_ = 0;
      }
      kept_.push_back(kept);
    }
    ++count_;
    // A Peek waiting for this frame gets the next ones with it, up to HandOff or a full ring.
    wake = wanted_ > 0 && count_ >= (first ? wanted_ : std::min(wanted_ + HandOff() - 1, Limit()));
  }
  if (wake) changed_.notify_all();
  return true;
}

}  // namespace rs::detail
