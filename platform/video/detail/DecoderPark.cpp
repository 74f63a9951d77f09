/*
 * Keeps decoders between players in one mutex-guarded list, ordered by parking time. Parking
 * restarts a decoder as held and appends it; taking one removes it and ends the hold. Destroying a
 * decoder joins its thread, so decoders leave the list under the lock and die after its release.
 * The closed flag keeps calls made after the list's destruction at exit from touching it.
 */
#include <algorithm>
#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/video/detail/VideoDecoder.h"

namespace rs::detail {

namespace {

/// Set once the park is gone at the program's end: decoders parked later are destroyed.
constinit std::atomic<bool> parkClosed{false};

struct Parked {
  struct Entry {
    uint64_t ticket;
    std::unique_ptr<VideoDecoder> decoder;
  };
  std::mutex mutex;
  std::vector<Entry> entries;  // parked longest first
  uint64_t lastTicket = 0;

  // The flag is set first, so a call that begins afterwards returns early. The lock, declared
  // after gone, is released before the decoders in it are destroyed.
  ~Parked() {
    parkClosed = true;
    std::vector<Entry> gone;
    std::lock_guard lock(mutex);
    gone.swap(entries);
  }
};

Parked& ThePark() {
  static Parked park;
  return park;
}

}  // namespace

uint64_t DecoderPark::Park(std::unique_ptr<VideoDecoder> decoder) {
  // Read before Restart, after which the decoding thread resets the size to 0. 1280x720 gives
  // 921600 and is kept; 1920x1080 gives 2073600 and is refused.
  const int64_t pixels = decoder ? int64_t{decoder->Width()} * decoder->Height() : 0;
  if (pixels == 0 || pixels > kMaxParkedPixels || parkClosed) return 0;
  decoder->Restart(true);
  std::unique_ptr<VideoDecoder> evicted;  // destroyed outside the lock
  Parked& park = ThePark();
  std::lock_guard lock(park.mutex);
  if (park.entries.size() >= kMaxParked) {
    evicted = std::move(park.entries.front().decoder);
    park.entries.erase(park.entries.begin());
  }
  // Tickets start at 1, so 0 can mean not parked.
  park.entries.push_back({++park.lastTicket, std::move(decoder)});
  return park.lastTicket;
}

void DecoderPark::Discard(uint64_t ticket) {
  if (ticket == 0 || parkClosed) return;
  std::unique_ptr<VideoDecoder> gone;  // destroyed outside the lock
  Parked& park = ThePark();
  std::lock_guard lock(park.mutex);
  auto& all = park.entries;
  auto it = std::find_if(all.begin(), all.end(), [&](auto& e) { return e.ticket == ticket; });
  if (it == all.end()) return;
  gone = std::move(it->decoder);
  all.erase(it);
}

std::unique_ptr<VideoDecoder> DecoderPark::Take(const std::string& path, bool pictures,
                                                bool looping) {
  if (parkClosed) return nullptr;
  std::vector<std::unique_ptr<VideoDecoder>> stale;  // destroyed outside the lock
  std::unique_ptr<VideoDecoder> taken;
  {
    Parked& park = ThePark();
    std::lock_guard lock(park.mutex);
    auto& all = park.entries;
    // Backwards, so an erase shifts only entries already visited, and of several usable decoders
    // the one parked last is taken.
    for (size_t i = all.size(); i-- > 0;) {
      VideoDecoder& d = *all[i].decoder;
      if (d.Path() != path || d.DecodesPictures() != pictures) continue;
      // A decoder that failed may have met a passing trouble; a new one tries again.
      const bool usable = d.OpenedFileUnchanged() && d.GetState() != VideoDecoder::State::Failed;
      if (usable && taken) continue;  // another player of the file may take it
      (usable ? taken : stale.emplace_back()) = std::move(all[i].decoder);
      all.erase(all.begin() + static_cast<std::ptrdiff_t>(i));
    }
  }
  if (taken) taken->Release(looping);
  return taken;
}

void DecoderPark::AwaitFirstPictures() {
  if (parkClosed) return;
  Parked& park = ThePark();
  std::lock_guard lock(park.mutex);
  // Peek also returns when decoding fails. The park stays locked during the waits, so no entry can
  // be taken or destroyed meanwhile.
  for (auto& entry : park.entries) entry.decoder->Peek(0, true);
}

void DecoderPark::Clear() {
  if (parkClosed) return;
  std::vector<Parked::Entry> gone;
  Parked& park = ThePark();
  std::lock_guard lock(park.mutex);
  gone.swap(park.entries);
}

size_t DecoderPark::Count() {
  if (parkClosed) return 0;
  Parked& park = ThePark();
  std::lock_guard lock(park.mutex);
  return park.entries.size();
}

}  // namespace rs::detail
