#pragma once

#include <cstdint>
#include <istream>
#include <iterator>
#include <string>
#include <vector>

namespace rs {

/// The rest of a binary stream, as `Bytes` (a vector of bytes or a string): read in one go when
/// the stream can tell its size (a file), byte by byte beyond that or when it cannot (a pipe),
/// so a file that grew since is read whole too. The stream's bad bit tells a failed read.
template <class Bytes>
Bytes ReadStreamBytes(std::istream& in) {
  Bytes bytes;
  const std::istream::pos_type start = in.tellg();
  if (start != std::istream::pos_type(-1) && in.seekg(0, std::ios::end)) {
    const std::streamoff size = in.tellg() - start;
    in.seekg(start);
    if (size > 0) {
      bytes.resize(static_cast<size_t>(size));
      in.read(reinterpret_cast<char*>(bytes.data()), size);
      bytes.resize(static_cast<size_t>(in.gcount()));
    }
  }
  if (in.bad()) return bytes;
  in.clear();
  bytes.insert(bytes.end(), std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return bytes;
}

}  // namespace rs
