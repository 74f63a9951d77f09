/*
 * Composes a scene error's text as one line, "file: place: message", leaving out an empty place.
 * The base class is built first, so Compose reads the three strings before they are moved into the
 * members.
 */
#include "platform/scene/SceneError.h"

#include <cstdio>

namespace rs {
namespace {

std::string OneLine(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    const auto u = static_cast<unsigned char>(c);
    if (u < 0x20 || u == 0x7f) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\u%04x", u);
      out += escaped;
    } else {
      out += c;
    }
  }
  return out;
}

std::string Compose(const std::string& file, const std::string& place, const std::string& message) {
  std::string line = file + ": ";
  if (!place.empty()) line += place + ": ";
  return OneLine(line + message);
}

}  // namespace

SceneError::SceneError(std::string file, std::string place, std::string message)
    : std::runtime_error(Compose(file, place, message)),
      file_(std::move(file)),
      place_(std::move(place)),
      message_(std::move(message)) {}

}  // namespace rs
