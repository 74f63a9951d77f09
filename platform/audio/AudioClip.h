#pragma once

#include <string>

#include "platform/core/Reflection.h"

namespace rs {

/// A sound file an audio source plays; authored as `{ "asset": "Sounds/x.wav" }`. It is only a
/// name: the file is loaded through the current audio backend when a source first plays it.
struct AudioClip {
  /// The file's path as the backend opens it; empty when no clip is set.
  std::string path;

  /// True when a clip is set.
  explicit operator bool() const { return !path.empty(); }
  friend bool operator==(const AudioClip&, const AudioClip&) = default;
};

/// Reads an asset reference (`null` leaves no clip set).
template <>
struct FieldTraits<AudioClip> {
  static void Read(AudioClip& out, const nlohmann::json& v, FieldReader& r) {
    out.path = detail::IsNull(v) ? std::string() : r.ReadAsset(v);
  }
  static void Copy(AudioClip& out, const AudioClip& in, const CloneMap&) { out = in; }
};

}  // namespace rs
