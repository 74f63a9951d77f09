/*
 * Works out a WAV file's playing time by walking its RIFF chunks: the fmt chunk gives the bytes
 * played per second, and the data chunk's length divided by that rate is the answer.
 */
#include "platform/audio/detail/WavInfo.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <fstream>

namespace rs::detail {

namespace {

// Builds the value byte by byte, so the host's byte order doesn't matter: 44 AC 00 00 in hex gives
// 44100.
uint32_t ReadLe32(const unsigned char* p) {
  return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
}

}  // namespace

double WavSeconds(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  unsigned char riff[12];
  if (!in.read(reinterpret_cast<char*>(riff), sizeof riff)) return -1;
  if (std::memcmp(riff, "RIFF", 4) != 0 || std::memcmp(riff + 8, "WAVE", 4) != 0) return -1;
  uint32_t byteRate = 0;
  unsigned char header[8];
  while (in.read(reinterpret_cast<char*>(header), sizeof header)) {
    const uint32_t size = ReadLe32(header + 4);
    const std::streamoff start = in.tellg();
    if (std::memcmp(header, "fmt ", 4) == 0) {
      unsigned char fmt[12];
      if (size < sizeof fmt || !in.read(reinterpret_cast<char*>(fmt), sizeof fmt)) return -1;
      // The byte rate sits after the format tag, channel count and sample rate; 176400 data bytes
      // at 88200 per second give 2.0.
      byteRate = ReadLe32(fmt + 8);
    } else if (std::memcmp(header, "data", 4) == 0) {
      if (byteRate == 0) return -1;
      // A header written while streaming may overstate the size; the file's end bounds it.
      in.seekg(0, std::ios::end);
      const std::streamoff left = in.tellg() - start;
      return static_cast<double>(std::min<std::streamoff>(size, left)) / byteRate;
    }
    in.clear();
    in.seekg(start + static_cast<std::streamoff>(size + (size & 1)));  // chunks are word-aligned
  }
  return -1;
}

}  // namespace rs::detail
