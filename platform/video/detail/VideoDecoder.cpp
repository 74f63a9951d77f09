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
#include <filesystem>
#include <mutex>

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

std::string ErrorText(int code) {
  char text[AV_ERROR_MAX_STRING_SIZE] = {};
  av_strerror(code, text, sizeof text);
  return text;
}

}  // namespace

struct VideoDecoder::Codec {
  AVFormatContext* format = nullptr;
  AVCodecContext* context = nullptr;
  SwsContext* scaler = nullptr;
  AVPacket* packet = nullptr;
  AVFrame* frame = nullptr;
  int stream = -1;
  double timeBase = 0;
  double frameDuration = kDefaultFrameDuration;
  int64_t firstPts = AV_NOPTS_VALUE;
  double passOffset = 0;  // seconds of the passes before this one
  double lastFileTime = 0;
  int64_t framesThisPass = 0;

  ~Codec() {
    av_frame_free(&frame);
    av_packet_free(&packet);
    sws_freeContext(scaler);
    avcodec_free_context(&context);
    avformat_close_input(&format);
  }
};

VideoDecoder::VideoDecoder(std::string path, bool looping)
    : path_(std::move(path)), looping_(looping) {
  // Failures reach the log once, through the player; the library's own lines would repeat them.
  static std::once_flag quiet;
  std::call_once(quiet, [] { av_log_set_level(AV_LOG_QUIET); });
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

VideoDecoder::State VideoDecoder::GetState() const {
  std::lock_guard lock(mutex_);
  return state_;
}

std::string VideoDecoder::Error() const {
  std::lock_guard lock(mutex_);
  return error_;
}

const DecodedFrame* VideoDecoder::Peek(int index, bool wait) {
  std::unique_lock lock(mutex_);
  if (wait)
    changed_.wait(lock,
                  [&] { return count_ > index || ended_ || state_ == State::Failed || stop_; });
  return count_ > index ? &ring_[(head_ + index) % kRingSize] : nullptr;
}

void VideoDecoder::Pop(int count) {
  {
    std::lock_guard lock(mutex_);
    count = std::min(count, count_);
    head_ = (head_ + count) % kRingSize;
    count_ -= count;
  }
  changed_.notify_all();
}

bool VideoDecoder::Finished() const {
  std::lock_guard lock(mutex_);
  return ended_ && count_ == 0;
}

int VideoDecoder::Interrupted(void* decoder) {
  return static_cast<VideoDecoder*>(decoder)->stop_ ? 1 : 0;
}

void VideoDecoder::Fail(std::string error) {
  {
    std::lock_guard lock(mutex_);
    state_ = State::Failed;
    error_ = std::move(error);
  }
  changed_.notify_all();
}

void VideoDecoder::Run() {
  Codec codec;
  if (!Open(codec)) return;
  {
    std::lock_guard lock(mutex_);
    state_ = State::Decoding;
  }
  if (!DecodeAll(codec) || stop_) return;
  {
    std::lock_guard lock(mutex_);
    ended_ = true;
  }
  changed_.notify_all();
}

bool VideoDecoder::Open(Codec& codec) {
  // Opening a FIFO or a device would block the thread, and the player's frames with it.
  std::error_code error;
  if (!std::filesystem::is_regular_file(path_, error)) {
    Fail(std::filesystem::exists(path_, error) ? "not a regular file" : "no such file");
    return false;
  }
  codec.format = avformat_alloc_context();
  if (!codec.format) {
    Fail("out of memory");
    return false;
  }
  codec.format->interrupt_callback = {&VideoDecoder::Interrupted, this};
  AVDictionary* options = nullptr;
  av_dict_set(&options, "format_whitelist", kFormatWhitelist, 0);
  av_dict_set(&options, "protocol_whitelist", kProtocolWhitelist, 0);
  // The file protocol takes the rest as a plain path, so a ':' in it names no other protocol.
  const std::string url = "file:" + path_;
  int result = avformat_open_input(&codec.format, url.c_str(), nullptr, &options);
  av_dict_free(&options);
  if (result < 0) {
    Fail(ErrorText(result));
    return false;
  }
  if ((result = avformat_find_stream_info(codec.format, nullptr)) < 0) {
    Fail(ErrorText(result));
    return false;
  }
  const AVCodec* decoder = nullptr;
  codec.stream = av_find_best_stream(codec.format, AVMEDIA_TYPE_VIDEO, -1, -1, &decoder, 0);
  if (codec.stream < 0 || !decoder) {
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
  codec.context = avcodec_alloc_context3(decoder);
  codec.packet = av_packet_alloc();
  codec.frame = av_frame_alloc();
  if (!codec.context || !codec.packet || !codec.frame) {
    Fail("out of memory");
    return false;
  }
  avcodec_parameters_to_context(codec.context, stream->codecpar);
  // One decoding thread per video: promotion videos are small, and the frame keeps its cores.
  codec.context->thread_count = 1;
  if ((result = avcodec_open2(codec.context, decoder, nullptr)) < 0) {
    Fail(ErrorText(result));
    return false;
  }
  codec.timeBase = av_q2d(stream->time_base);
  if (stream->avg_frame_rate.num > 0 && stream->avg_frame_rate.den > 0)
    codec.frameDuration = av_q2d(av_inv_q(stream->avg_frame_rate));
  for (int i = 0; i < kRingSize; ++i)
    ring_.push_back({std::vector<uint8_t>(static_cast<size_t>(width) * height * 4), 0, 0});
  width_ = width;
  height_ = height;
  return true;
}

bool VideoDecoder::DecodeAll(Codec& codec) {
  while (!stop_) {
    const int result = av_read_frame(codec.format, codec.packet);
    if (result == AVERROR_EOF) {
      avcodec_send_packet(codec.context, nullptr);  // drain the frames held back
      if (!ReceiveFrames(codec)) return false;
      if (codec.framesThisPass == 0) {
        Fail("no picture in the file could be decoded");
        return false;
      }
      if (!looping_) return true;
      codec.passOffset += codec.lastFileTime + codec.frameDuration;
      codec.framesThisPass = 0;
      if (av_seek_frame(codec.format, codec.stream, 0, AVSEEK_FLAG_BACKWARD) < 0) return true;
      avcodec_flush_buffers(codec.context);
      continue;
    }
    if (result < 0) {
      if (stop_) return false;
      Fail(ErrorText(result));
      return false;
    }
    if (codec.packet->stream_index == codec.stream) {
      // A damaged packet is skipped; the decoder recovers at the next key frame.
      if (avcodec_send_packet(codec.context, codec.packet) >= 0 && !ReceiveFrames(codec)) {
        av_packet_unref(codec.packet);
        return false;
      }
    }
    av_packet_unref(codec.packet);
  }
  return false;
}

bool VideoDecoder::ReceiveFrames(Codec& codec) {
  while (avcodec_receive_frame(codec.context, codec.frame) >= 0) {
    const bool delivered = Deliver(codec);
    av_frame_unref(codec.frame);
    if (!delivered) return false;
  }
  return true;
}

bool VideoDecoder::Deliver(Codec& codec) {
  AVFrame& frame = *codec.frame;
  const int width = width_;
  const int height = height_;
  codec.scaler = sws_getCachedContext(codec.scaler, frame.width, frame.height,
                                      static_cast<AVPixelFormat>(frame.format), width, height,
                                      AV_PIX_FMT_RGBA, SWS_BILINEAR, nullptr, nullptr, nullptr);
  if (!codec.scaler) {
    Fail("pixel format cannot be converted");
    return false;
  }
  int slot = 0;
  {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return count_ < kRingSize || stop_; });
    if (stop_) return false;
    slot = (head_ + count_) % kRingSize;
  }
  // The slot is not visible to the main thread until it is counted below.
  DecodedFrame& out = ring_[slot];
  uint8_t* planes[4] = {out.pixels.data(), nullptr, nullptr, nullptr};
  const int strides[4] = {width * 4, 0, 0, 0};
  sws_scale(codec.scaler, frame.data, frame.linesize, 0, frame.height, planes, strides);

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
  ++codec.framesThisPass;
  {
    std::lock_guard lock(mutex_);
    ++count_;
  }
  changed_.notify_all();
  return true;
}

}  // namespace rs::detail
