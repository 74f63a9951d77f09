#pragma once

#include <sys/types.h>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <ctime>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

struct SwsContext;

namespace rs::detail {

/// One decoded picture: RGBA bytes, top row first, and when it is due.
struct DecodedFrame {
  /// Empty for a decoder without pictures.
  std::vector<uint8_t> pixels;
  /// Seconds from the first frame of the first pass; later passes of a looping decoder go on
  /// counting, so times only grow.
  double time = 0;
  /// Seconds from the first frame of the file.
  double fileTime = 0;
  /// In the browser build, the video element the picture is in (its pixels are empty: see
  /// Texture::ExternalSource); 0 elsewhere.
  int source = 0;
};

/// Decodes a video file on a thread of its own into a small ring of RGBA frames that the main
/// thread takes in order. The scaler is made with the first picture and each frame of the ring
/// when it is first filled; decoding reuses them, and so does a decoder started over on the same
/// file. The destructor stops the thread and waits for it, whatever it is doing.
///
/// A decoder without pictures decodes every frame of the file as one with pictures does, with
/// the same times, sizes and errors, but does not convert them to RGBA (its frames hold no
/// pixels) and skips the decoder's loop filter and inverse transforms, which only change the
/// pixels: for programs that draw nothing.
class VideoDecoder {
 public:
  /// The most a player looks ahead, and the fewest frames a ring of pictures holds.
  static constexpr int kRingSize = 4;
  /// A ring of small pictures holds more, up to kMaxRingSize frames within kRingBytes, so that
  /// they are handed over in larger batches (see HandOff).
  static constexpr int kMaxRingSize = 8;
  static constexpr size_t kRingBytes = 2 * 1024 * 1024;
  /// Frames a held decoder without pictures decodes ahead (see Restart): they cost no memory,
  /// and a video started on a parked decoder finds its first half second decoded. Playing, it
  /// keeps kRingSize ahead.
  static constexpr int kTimesOnlyRingSize = 16;
  /// Frames of a pass a decoder without pictures keeps for a restart (a minute at 30 fps).
  static constexpr size_t kMaxKeptFrames = 1800;

  enum class State { Opening, Decoding, Failed };

  /// Starts loading FFmpeg on a thread of its own, once a process, so that the first decoder
  /// finds it loaded; the program's end waits for the load. A decoder started meanwhile waits
  /// for it as it would for its own load.
  static void LoadLibraryAhead();
  /// False where every decoder started now fails at once: the browser build while pictures are
  /// drawn outside a page that plays H.264 MP4 (frames times alone it can always read).
  static bool Built();

  /// Starts opening `path` on the decoding thread. With `looping` the decoder starts the file
  /// over at its end, else it ends there.
  VideoDecoder(std::string path, bool looping, bool pictures = true);
  ~VideoDecoder();
  VideoDecoder(const VideoDecoder&) = delete;
  VideoDecoder& operator=(const VideoDecoder&) = delete;

  const std::string& Path() const { return path_; }
  bool DecodesPictures() const { return pictures_; }

  /// Takes effect at the file's next end.
  void SetLooping(bool looping);

  /// Drops what is decoded and starts again from opening the file, as a new decoder of the same
  /// file would; the frames it then decodes are the same, with the same times. While `held` it
  /// waits at the file's end instead of ending or looping, until Release. A decoder without
  /// pictures that has kept every frame of its pass (it neither failed nor reached the file's
  /// end, and the file is unchanged) delivers those frames again instead, and decodes on after
  /// the last of them.
  void Restart(bool held);
  /// Ends the hold of Restart; the file's end then loops or ends as `looping` says.
  void Release(bool looping);
  /// False when the file at the path is no longer the one this decoder opened (another size,
  /// modification time or file); true too while it has not opened it yet since the last start.
  bool OpenedFileUnchanged() const;

  State GetState() const;
  /// Why opening or decoding failed; empty otherwise.
  std::string Error() const;
  /// The picture size, known once a frame was decoded (0 before).
  int Width() const { return width_; }
  int Height() const { return height_; }

  /// The ready frame `index` places after the oldest one not yet taken (0: the oldest), or null
  /// when it is not ready. With `wait` it waits until it is ready or will never be (the end of a
  /// file that does not loop, or a failure). `index` is below kRingSize. The frame is the
  /// caller's until it is popped: its pixels may be taken (exchanged for a buffer of the same
  /// size), as the decoder writes every byte of a slot again before it next counts it ready.
  DecodedFrame* Peek(int index, bool wait);
  /// Gives the oldest `count` ready frames back to the ring.
  void Pop(int count = 1);
  /// True once the file ended without looping and every frame was taken.
  bool Finished() const;

 private:
  struct Codec;
  /// What identifies a file's contents on disk, as stat reports it.
  struct FileStamp {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec modified{};
    bool operator==(const FileStamp& o) const;
  };
  static bool Stamp(const std::string& path, FileStamp& out);

  void Run();
  bool Open(Codec& codec);
  /// Takes an open file back to its start for another pass, as a new open would give it; false
  /// when it cannot be sure to.
  bool Rewind(Codec& codec);
  /// Makes and opens the decoder's context for the stream; FFmpeg's error code, or 0.
  int OpenContext(Codec& codec);
  bool DecodeAll(Codec& codec);
  bool ReceiveFrames(Codec& codec);
  bool Deliver(Codec& codec);
  /// Frames the thread decodes ahead before it waits for room (the mutex held): held, the whole
  /// ring; playing, a ring of pictures and kRingSize of the frames' times alone.
  int Limit() const { return held_ || pictures_ ? capacity_ : kRingSize; }
  /// Frames handed over at a time, half of what is decoded ahead while playing: a Peek that
  /// waits is woken once that many frames from the one it waits for are ready (or the thread
  /// stops short of them), and a thread whose ring is full goes on once that many slots are
  /// free, so that neither side sleeps and wakes for every picture.
  int HandOff() const { return (pictures_ ? capacity_ : kRingSize) / 2; }
  /// Wakes a waiting Peek whose frame is ready: called before the thread waits or ends (the
  /// mutex held; the call itself notifies).
  void WakeWaitingPeek();
  void Fail(std::string error);
  /// Peek of a decoder played by the page's video element (the browser build).
  DecodedFrame* PeekElement(int index);
  /// Stopping or starting over: what runs on the thread gives up.
  bool Interrupted() const { return stop_ || restart_; }
  static int Interrupted(void* decoder);

  const std::string path_;
  const bool pictures_;
  int capacity_;  // frames the ring holds; of pictures, set when the file opens
  mutable std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<DecodedFrame> ring_;  // with pictures
  // Without pictures, every frame of the pass decoded so far while keptFromStart_ (from its
  // first), else those not taken yet; head_ indexes it.
  std::deque<DecodedFrame> kept_;
  bool keptFromStart_ = true;
  bool reachedEnd_ = false;  // the pass came to the file's end
  int head_ = 0;             // oldest frame ready (main thread takes it)
  int count_ = 0;            // frames ready
  int wanted_ = 0;           // frames ready a waiting Peek needs; 0 while none waits
  bool roomWanted_ = false;  // the thread waits for room in the ring
  State state_ = State::Opening;
  bool ended_ = false;
  bool held_ = false;  // waits at the file's end (see Restart)
  FileStamp opened_;   // the file as it was when opened
  bool openedKnown_ = false;
  std::atomic<bool> stop_{false};
  std::atomic<bool> restart_{false};
  std::atomic<bool> looping_;
  std::string error_;
  std::atomic<int> width_{0};
  std::atomic<int> height_{0};
  SwsContext* scaler_ = nullptr;  // kept while the picture size and format stay
  int element_ = 0;               // the browser build's video element, by its id in the page
  std::thread thread_;
};

/// Decoders of stopped players, each started over on its file and held there with its first
/// pictures decoded, so that the next Play of the same file takes one over instead of waiting
/// for a new decoder to open it. A decoder is handed out only while the file on disk is the one
/// it opened. At most kMaxParked are kept (a thread, a ring and FFmpeg's decoder each), and
/// only of videos up to kMaxParkedPixels a picture; parking another destroys the one parked
/// longest. What is parked at the program's end is destroyed then.
class DecoderPark {
 public:
  static constexpr size_t kMaxParked = 2;
  static constexpr int64_t kMaxParkedPixels = 1280 * 720;

  /// Starts `decoder` over, held, and keeps it; returns its ticket for Discard. A decoder that
  /// has not opened its file, or of larger pictures, is destroyed instead (ticket 0).
  static uint64_t Park(std::unique_ptr<VideoDecoder> decoder);
  /// Destroys the decoder parked with `ticket` if it is still parked.
  static void Discard(uint64_t ticket);
  /// A parked decoder of `path` with or without pictures whose file is unchanged, released to
  /// go on as `looping` says; null when there is none. Parked decoders of `path` whose file
  /// changed are destroyed.
  static std::unique_ptr<VideoDecoder> Take(const std::string& path, bool pictures, bool looping);
  /// Waits until every parked decoder has its first picture decoded, or will have none.
  static void AwaitFirstPictures();
  /// Destroys every parked decoder.
  static void Clear();
  static size_t Count();
};

}  // namespace rs::detail
