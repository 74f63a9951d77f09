// The video decoder of the browser build, which has no FFmpeg. A decoder with pictures fails at
// once, as one does on a desktop whose FFmpeg cannot be loaded: the player reports it and shows
// nothing. A decoder without pictures (a run that draws nothing: the headless runner) needs only
// the frames' times and the picture size, which an MP4 file's header holds: it reads them from
// the video track's sample tables, as FFmpeg's demuxer does, and delivers the frames with the
// times the desktop's decoder gives them, so a headless run plays its videos as natively.
//
// In a page a decoder with pictures is the page's own <video> element instead: the element plays
// the file by itself (muted, inline), each new picture it presents is one frame, and the drawing
// backend copies that picture straight from the element into the video texture's WebGL texture
// (Texture::ExternalSource), so no pixels pass through memory.
#include <emscripten.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <numeric>

#include "platform/core/Log.h"
#include "platform/video/VideoPlayer.h"
#include "platform/video/detail/VideoDecoder.h"

namespace rs::detail {

namespace {

constexpr int kMaxSide = 2048;
constexpr double kDefaultFrameDuration = 1.0 / 25.0;
// A header larger than this is not read.
constexpr uint64_t kMaxHeaderBytes = 16 * 1024 * 1024;
constexpr size_t kMaxFrames = 1'000'000;

/// One file's frames: their times within a pass, and how long a pass lasts.
struct Timeline {
  std::vector<double> fileTimes;  // in presentation order, from the first frame
  double passSeconds = 0;         // a later pass starts one frame after the last of the one before
  double passStart = 0;  // seconds of the passes before, summed as the desktop's decoder does
  size_t delivered = 0;  // frames made since the start
};

// Each decoder's timeline; the browser build runs on one thread.
std::map<const VideoDecoder*, Timeline>& Timelines() {
  static std::map<const VideoDecoder*, Timeline> timelines;
  return timelines;
}

struct VideoTrack {
  int width = 0;
  int height = 0;
  double timeBase = 0;
  double frameDuration = kDefaultFrameDuration;
  std::vector<double> fileTimes;
  std::string error;
};

uint32_t Be32(const uint8_t* p) {
  return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3];
}
uint64_t Be64(const uint8_t* p) { return (uint64_t{Be32(p)} << 32) | Be32(p + 4); }

struct Box {
  char type[5] = {};
  const uint8_t* body = nullptr;
  size_t size = 0;  // of the body
};

// The boxes directly inside [data, data + size); false when one is malformed.
bool Children(const uint8_t* data, size_t size, std::vector<Box>& out) {
  size_t offset = 0;
  while (offset + 8 <= size) {
    uint64_t boxSize = Be32(data + offset);
    size_t header = 8;
    if (boxSize == 1) {
      if (offset + 16 > size) return false;
      boxSize = Be64(data + offset + 8);
      header = 16;
    } else if (boxSize == 0) {
      boxSize = size - offset;
    }
    if (boxSize < header || boxSize > size - offset) return false;
    Box box;
    std::memcpy(box.type, data + offset + 4, 4);
    box.body = data + offset + header;
    box.size = static_cast<size_t>(boxSize) - header;
    out.push_back(box);
    offset += static_cast<size_t>(boxSize);
  }
  return true;
}

// The box `path` names ("mdia/minf/stbl") below `box`.
bool Descend(const Box& box, std::string_view path, Box& out) {
  Box at = box;
  while (!path.empty()) {
    const size_t slash = path.find('/');
    const std::string_view name = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    std::vector<Box> children;
    if (!Children(at.body, at.size, children)) return false;
    const auto child = std::find_if(children.begin(), children.end(),
                                    [&](const Box& b) { return name == b.type; });
    if (child == children.end()) return false;
    at = *child;
  }
  out = at;
  return true;
}

// The body of the file's top-level moov box.
bool ReadMovie(const std::string& path, std::vector<uint8_t>& movie) {
  std::ifstream in(path, std::ios::binary);
  uint64_t offset = 0;
  uint8_t header[16];
  while (in.seekg(static_cast<std::streamoff>(offset)) &&
         in.read(reinterpret_cast<char*>(header), 8)) {
    uint64_t size = Be32(header);
    uint64_t headerSize = 8;
    if (size == 1) {
      if (!in.read(reinterpret_cast<char*>(header + 8), 8)) return false;
      size = Be64(header + 8);
      headerSize = 16;
    }
    if (size < headerSize) return false;
    if (std::memcmp(header + 4, "moov", 4) == 0) {
      if (size - headerSize > kMaxHeaderBytes) return false;
      movie.resize(static_cast<size_t>(size - headerSize));
      return static_cast<bool>(in.read(reinterpret_cast<char*>(movie.data()),
                                       static_cast<std::streamsize>(movie.size())));
    }
    offset += size;
  }
  return false;
}

// The start of the first edit that shows media (an empty edit, media time -1, only delays).
int64_t EditStart(const Box& trak) {
  Box elst;
  if (!Descend(trak, "edts/elst", elst) || elst.size < 8) return 0;
  const bool wide = elst.body[0] == 1;
  const size_t entry = wide ? 20 : 12;
  const uint32_t count = Be32(elst.body + 4);
  for (uint32_t i = 0; i < count && elst.size >= 8 + (i + 1) * entry; ++i) {
    const uint8_t* at = elst.body + 8 + i * entry;
    const int64_t mediaTime =
        wide ? static_cast<int64_t>(Be64(at + 8)) : int64_t{static_cast<int32_t>(Be32(at + 4))};
    if (mediaTime >= 0) return mediaTime;
  }
  return 0;
}

// The presentation times: decoding times from stts plus the composition offsets of ctts, less
// the edit's start; a frame before the edit is left out, as the demuxer discards it.
bool ReadTimes(const Box& stbl, int64_t editStart, uint32_t timescale, VideoTrack& track) {
  Box stts;
  if (!Descend(stbl, "stts", stts) || stts.size < 8) return false;
  const uint32_t entries = Be32(stts.body + 4);
  if (stts.size < 8 + uint64_t{entries} * 8) return false;
  std::vector<int64_t> pts;
  int64_t dts = 0;
  for (uint32_t i = 0; i < entries; ++i) {
    const uint32_t count = Be32(stts.body + 8 + i * 8);
    const uint32_t delta = Be32(stts.body + 12 + i * 8);
    if (count > kMaxFrames - pts.size()) return false;
    for (uint32_t k = 0; k < count; ++k, dts += delta) pts.push_back(dts);
  }
  const int64_t duration = dts;
  Box ctts;
  if (Descend(stbl, "ctts", ctts) && ctts.size >= 8) {
    const bool signedOffsets = ctts.body[0] == 1;
    const uint32_t count = Be32(ctts.body + 4);
    if (ctts.size < 8 + uint64_t{count} * 8) return false;
    size_t sample = 0;
    for (uint32_t i = 0; i < count; ++i) {
      const uint32_t samples = Be32(ctts.body + 8 + i * 8);
      const uint32_t raw = Be32(ctts.body + 12 + i * 8);
      const int64_t offset = signedOffsets ? int64_t{static_cast<int32_t>(raw)} : int64_t{raw};
      for (uint32_t k = 0; k < samples && sample < pts.size(); ++k) pts[sample++] += offset;
    }
  }
  for (int64_t& p : pts) p -= editStart;
  std::erase_if(pts, [](int64_t p) { return p < 0; });
  if (pts.empty()) return false;
  std::sort(pts.begin(), pts.end());
  for (const int64_t p : pts)
    track.fileTimes.push_back(std::max(0.0, static_cast<double>(p - pts.front()) * track.timeBase));
  if (duration > 0) {
    // The demuxer's average frame rate, frames over the track's duration: its inverse.
    const uint64_t num = pts.size() * uint64_t{timescale};
    const auto den = static_cast<uint64_t>(duration);
    const uint64_t common = std::gcd(num, den);
    track.frameDuration = static_cast<double>(den / common) / static_cast<double>(num / common);
  }
  return true;
}

VideoTrack ReadVideoTrack(const std::string& path) {
  VideoTrack track;
  std::error_code error;
  if (!std::filesystem::is_regular_file(path, error)) {
    track.error = std::filesystem::exists(path, error) ? "not a regular file" : "no such file";
    return track;
  }
  std::vector<uint8_t> movie;
  std::vector<Box> boxes;
  if (!ReadMovie(path, movie) || !Children(movie.data(), movie.size(), boxes)) {
    track.error = "not an MP4 file this build can read";
    return track;
  }
  for (const Box& trak : boxes) {
    Box hdlr, mdhd, stbl, stsd;
    if (std::strcmp(trak.type, "trak") != 0 || !Descend(trak, "mdia/hdlr", hdlr) ||
        hdlr.size < 12 || std::memcmp(hdlr.body + 8, "vide", 4) != 0)
      continue;
    if (!Descend(trak, "mdia/mdhd", mdhd) || !Descend(trak, "mdia/minf/stbl", stbl) ||
        !Descend(stbl, "stsd", stsd) || mdhd.size < 24 || stsd.size < 8 + 36)
      break;
    const uint32_t timescale = Be32(mdhd.body + (mdhd.body[0] == 1 ? 20 : 12));
    if (timescale == 0) break;
    track.timeBase = 1.0 / static_cast<double>(timescale);
    const uint8_t* entry = stsd.body + 8;  // the first sample description
    track.width = (entry[32] << 8) | entry[33];
    track.height = (entry[34] << 8) | entry[35];
    if (!ReadTimes(stbl, EditStart(trak), timescale, track)) break;
    if (track.width < 1 || track.height < 1 || track.width > kMaxSide || track.height > kMaxSide)
      track.error = "picture size " + std::to_string(track.width) + "x" +
                    std::to_string(track.height) + " is outside 1 to " + std::to_string(kMaxSide);
    return track;
  }
  track.error = "no video stream it can decode";
  return track;
}

// The page's videos live in Module.rsVideos by id. Each record holds the element, the Blob URL
// made for a file (revoked on close), whether a picture came that was not taken yet, the media
// time of the last one taken, and why the element failed (empty while it has not).
// clang-format off
EM_JS(int, rs_video_open, (const char* path, int looping), {
  var videos = Module["rsVideos"];
  if (!videos) {
    videos = Module["rsVideos"] = {next : 1, byId : {}};
    // The drawing backend's copy of the picture shown into the bound TEXTURE_2D: 0 when the
    // element has no picture of that size (the caller then uploads the texture's own pixels).
    Module["rsUploadPicture"] = function(id, width, height, sameSize) {
      var record = videos.byId[id];
      if (!record) return 0;
      var video = record.video;
      if (video.readyState < 2 || video.videoWidth != width || video.videoHeight != height)
        return 0;
      try {
        if (sameSize)
          GLctx.texSubImage2D(GLctx.TEXTURE_2D, 0, 0, 0, GLctx.RGBA, GLctx.UNSIGNED_BYTE, video);
        else
          GLctx.texImage2D(GLctx.TEXTURE_2D, 0, GLctx.RGBA8, GLctx.RGBA, GLctx.UNSIGNED_BYTE, video);
      } catch (e) {
        return 0;
      }
      return 1;
    };
    videos.play = function(record) {
      var started = record.video.play();
      if (started && started.catch) started.catch(function(e) {
        // A pause (a restart held at the start) interrupts a play that had not begun yet.
        if (e && e.name == "AbortError") return;
        if (!record.error)
          record.error = "the browser refused to play it (" + String((e && e.name) || "Error") +
                         ": " + String((e && e.message) || e) + ")";
      });
    };
  }
  var id = videos.next++;
  var text = UTF8ToString(path);
  var video = document.createElement("video");
  var record = {video : video, blob : "", fresh : false, shown : -1, error : ""};
  videos.byId[id] = record;
  video.muted = true;
  video.defaultMuted = true;
  video.playsInline = true;
  video.setAttribute("muted", "");
  video.setAttribute("playsinline", "");
  video.crossOrigin = "anonymous";
  video.preload = "auto";
  video.loop = !!looping;
  video.addEventListener("error", function() {
    var error = video.error;
    if (!error || record.error) return;
    var names = [ "", "MEDIA_ERR_ABORTED", "MEDIA_ERR_NETWORK", "MEDIA_ERR_DECODE",
                  "MEDIA_ERR_SRC_NOT_SUPPORTED" ];
    record.error = "the browser cannot play it (" + (names[error.code] || "error " + error.code) +
                   (error.message ? ": " + error.message : "") + ")";
  });
  // The first picture, and the one a seek lands on while paused, come with these events.
  video.addEventListener("loadeddata", function() { record.fresh = true; });
  video.addEventListener("seeked", function() { record.fresh = true; });
  if (video.requestVideoFrameCallback) {
    var onFrame = function() {
      if (videos.byId[id] !== record) return;
      record.fresh = true;
      video.requestVideoFrameCallback(onFrame);
    };
    video.requestVideoFrameCallback(onFrame);
  }
  var lower = text.toLowerCase();
  if (lower.indexOf("http:") == 0 || lower.indexOf("https:") == 0) {
    video.src = text;
  } else {
    try {
      var bytes = FS.readFile(text);
      var type = lower.slice(-5) == ".webm" ? "video/webm" : "video/mp4";
      record.blob = URL.createObjectURL(new Blob([bytes], {type : type}));
    } catch (e) {
      record.error = "cannot open it (" + String((e && e.code) || (e && e.message) || e) + ")";
      return id;
    }
    video.src = record.blob;
  }
  videos.play(record);
  return id;
});

// 1: a new picture is there (taken now), 0: none yet, 2: the end of a video that does not
// loop, -1: the element failed.
EM_JS(int, rs_video_poll, (int id), {
  var record = Module["rsVideos"].byId[id];
  if (!record || record.error) return -1;
  var video = record.video;
  // Without frame callbacks a change of the playback position is taken for a new picture.
  if (!video.requestVideoFrameCallback && video.currentTime != record.shown) record.fresh = true;
  if (record.fresh && video.readyState >= 2 && video.videoWidth > 0) {
    record.fresh = false;
    record.shown = video.currentTime;
    return 1;
  }
  return video.ended && !video.loop ? 2 : 0;
});

EM_JS(double, rs_video_time, (int id), {
  var record = Module["rsVideos"].byId[id];
  return record ? Math.max(record.shown, 0) : 0;
});

EM_JS(int, rs_video_width, (int id), {
  var record = Module["rsVideos"].byId[id];
  return record ? record.video.videoWidth : 0;
});

EM_JS(int, rs_video_height, (int id), {
  var record = Module["rsVideos"].byId[id];
  return record ? record.video.videoHeight : 0;
});

// Why the element failed, copied into `buffer`; empty while it has not.
EM_JS(void, rs_video_error, (int id, char* buffer, int size), {
  var record = Module["rsVideos"].byId[id];
  stringToUTF8(record ? record.error : "the video is closed", buffer, size);
});

EM_JS(void, rs_video_set_looping, (int id, int looping), {
  var record = Module["rsVideos"].byId[id];
  if (record) record.video.loop = !!looping;
});

EM_JS(void, rs_video_restart, (int id, int held), {
  var videos = Module["rsVideos"];
  var record = videos.byId[id];
  if (!record || record.error) return;
  record.fresh = false;
  record.shown = -1;
  record.video.currentTime = 0;
  if (held) record.video.pause();
  else videos.play(record);
});

EM_JS(void, rs_video_release, (int id, int looping), {
  var videos = Module["rsVideos"];
  var record = videos.byId[id];
  if (!record || record.error) return;
  record.video.loop = !!looping;
  videos.play(record);
});

EM_JS(void, rs_video_close, (int id), {
  var videos = Module["rsVideos"];
  var record = videos && videos.byId[id];
  if (!record) return;
  delete videos.byId[id];
  record.video.pause();
  record.video.removeAttribute("src");
  record.video.load();
  if (record.blob) URL.revokeObjectURL(record.blob);
});

// 1: the page can play the game's videos (H.264 in MP4), 0: it cannot, -1: there is no page.
EM_JS(int, rs_video_playable, (), {
  if (typeof document == "undefined") return -1;
  var video = document.createElement("video");
  return video.canPlayType("video/mp4; codecs=\"avc1.4D401E\"") ? 1 : 0;
});
// clang-format on

int Playable() {
  static const int playable = [] {
    const int answer = rs_video_playable();
    if (answer == 0)
      Log::Info(
          "VideoPlayer: this browser cannot play H.264 MP4 video; promotion panels show "
          "their still pictures");
    return answer;
  }();
  return playable;
}

}  // namespace

void VideoDecoder::LoadLibraryAhead() {}

// Frame times it can always make; pictures only in a page that plays the game's videos.
bool VideoDecoder::Built() { return !VideoPlayer::PicturesDrawn() || Playable() == 1; }

VideoDecoder::VideoDecoder(std::string path, bool looping, bool pictures)
    : path_(std::move(path)),
      pictures_(pictures),
      capacity_(pictures ? kRingSize : kTimesOnlyRingSize),
      looping_(looping) {
  if (pictures_ && Playable() == 1) {
    openedKnown_ = Stamp(path_, opened_);
    element_ = rs_video_open(path_.c_str(), looping ? 1 : 0);
    return;
  }
  Restart(false);
}

VideoDecoder::~VideoDecoder() {
  if (element_ != 0) rs_video_close(element_);
  Timelines().erase(this);
}

void VideoDecoder::SetLooping(bool looping) {
  looping_ = looping;
  if (element_ != 0) rs_video_set_looping(element_, looping ? 1 : 0);
}

void VideoDecoder::Restart(bool held) {
  if (element_ != 0) {
    count_ = 0;
    ended_ = false;
    held_ = held;
    rs_video_restart(element_, held ? 1 : 0);
    return;
  }
  {
    std::lock_guard lock(mutex_);
    held_ = held;
    kept_.clear();
    head_ = 0;
    count_ = 0;
    ended_ = false;
    reachedEnd_ = false;
    error_.clear();
    Timelines().erase(this);
    if (pictures_) {
      state_ = State::Failed;
      error_ = "this build has no video decoder";
      return;
    }
    VideoTrack track = ReadVideoTrack(path_);
    if (!track.error.empty()) {
      state_ = State::Failed;
      error_ = track.error;
      return;
    }
    state_ = State::Decoding;
    openedKnown_ = Stamp(path_, opened_);
    width_ = track.width;
    height_ = track.height;
    Timeline& timeline = Timelines()[this];
    timeline.passSeconds = track.fileTimes.back() + track.frameDuration;
    timeline.fileTimes = std::move(track.fileTimes);
  }
  Run();
}

void VideoDecoder::Release(bool looping) {
  if (element_ != 0) {
    looping_ = looping;
    held_ = false;
    rs_video_release(element_, looping ? 1 : 0);
    return;
  }
  {
    std::lock_guard lock(mutex_);
    looping_ = looping;
    held_ = false;
  }
  Run();
}

VideoDecoder::State VideoDecoder::GetState() const {
  std::lock_guard lock(mutex_);
  if (state_ == State::Failed || element_ == 0) return state_;
  char error[8];
  rs_video_error(element_, error, sizeof error);
  return error[0] != '\0' ? State::Failed : state_;
}

std::string VideoDecoder::Error() const {
  std::lock_guard lock(mutex_);
  if (!error_.empty() || element_ == 0) return error_;
  char error[512];
  rs_video_error(element_, error, sizeof error);
  return error;
}

DecodedFrame* VideoDecoder::PeekElement(int index) {
  // The element keeps its own clock: the newest picture it presented is the one frame there is,
  // and it is due at once (time 0), whatever the player's clock says.
  if (index != 0) return nullptr;
  if (count_ == 0) {
    const int polled = rs_video_poll(element_);
    if (polled == 2) ended_ = true;
    if (polled != 1) return nullptr;
    if (ring_.empty()) ring_.resize(1);
    DecodedFrame& frame = ring_.front();
    frame.time = 0;
    frame.fileTime = rs_video_time(element_);
    frame.source = element_;
    width_ = rs_video_width(element_);
    height_ = rs_video_height(element_);
    state_ = State::Decoding;
    count_ = 1;
  }
  return &ring_.front();
}

DecodedFrame* VideoDecoder::Peek(int index, bool) {
  if (element_ != 0) return PeekElement(index);
  std::lock_guard lock(mutex_);
  if (count_ <= index) return nullptr;
  return &kept_[static_cast<size_t>(head_ + index)];
}

void VideoDecoder::Pop(int count) {
  if (element_ != 0) {
    if (count > 0) count_ = 0;
    return;
  }
  {
    std::lock_guard lock(mutex_);
    count = std::min(count, count_);
    count_ -= count;
    kept_.erase(kept_.begin(), kept_.begin() + head_ + count);
    head_ = 0;
  }
  Run();
}

bool VideoDecoder::Finished() const {
  std::lock_guard lock(mutex_);
  return ended_ && count_ == 0;
}

// Makes the frames that are due next, up to the ring's size: what the desktop's decoding thread
// would have decoded by the time the player asks (it waits for them).
void VideoDecoder::Run() {
  std::lock_guard lock(mutex_);
  const auto found = Timelines().find(this);
  if (state_ != State::Decoding || found == Timelines().end()) return;
  Timeline& timeline = found->second;
  const size_t perPass = timeline.fileTimes.size();
  while (count_ < (held_ ? capacity_ : kRingSize) && !ended_) {
    const size_t pass = timeline.delivered / perPass;
    const size_t frame = timeline.delivered % perPass;
    if (pass > 0 && frame == 0) {
      // The end of a pass: held, it waits there; else it loops or ends.
      reachedEnd_ = true;
      if (held_) return;
      if (!looping_) {
        ended_ = true;
        return;
      }
      timeline.passStart += timeline.passSeconds;
    }
    const double fileTime = timeline.fileTimes[frame];
    kept_.push_back({{}, timeline.passStart + fileTime, fileTime});
    ++count_;
    ++timeline.delivered;
  }
}

void VideoDecoder::Fail(std::string error) {
  std::lock_guard lock(mutex_);
  state_ = State::Failed;
  error_ = std::move(error);
}

}  // namespace rs::detail
