#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace rs::detail {

/// One decoded picture: RGBA bytes, top row first, and when it is due.
struct DecodedFrame {
  std::vector<uint8_t> pixels;
  /// Seconds from the first frame of the first pass; later passes of a looping decoder go on
  /// counting, so times only grow.
  double time = 0;
  /// Seconds from the first frame of the file.
  double fileTime = 0;
};

/// Decodes a video file on a thread of its own into a small ring of RGBA frames that the main
/// thread takes in order. Frames and the scaler are allocated when the file opens; decoding
/// reuses them. The destructor stops the thread and waits for it, whatever it is doing.
class VideoDecoder {
 public:
  /// Frames decoded ahead of the one shown.
  static constexpr int kRingSize = 4;

  enum class State { Opening, Decoding, Failed };

  /// Starts opening `path` on the decoding thread. With `looping` the decoder starts the file
  /// over at its end, else it ends there.
  VideoDecoder(std::string path, bool looping);
  ~VideoDecoder();
  VideoDecoder(const VideoDecoder&) = delete;
  VideoDecoder& operator=(const VideoDecoder&) = delete;

  /// Takes effect at the file's next end.
  void SetLooping(bool looping);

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

  void Run();
  bool Open(Codec& codec);
  bool DecodeAll(Codec& codec);
  bool ReceiveFrames(Codec& codec);
  bool Deliver(Codec& codec);
  void Fail(std::string error);
  static int Interrupted(void* decoder);

  const std::string path_;
  mutable std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<DecodedFrame> ring_;
  int head_ = 0;   // oldest frame ready (main thread takes it)
  int count_ = 0;  // frames ready
  State state_ = State::Opening;
  bool ended_ = false;
  std::atomic<bool> stop_{false};
  std::atomic<bool> looping_;
  std::string error_;
  std::atomic<int> width_{0};
  std::atomic<int> height_{0};
  std::thread thread_;
};

}  // namespace rs::detail
