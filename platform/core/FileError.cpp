/*
 * Builds the one-line error text for the InputError base, leaving out an empty place, and keeps
 * file, place and message for separate reading.
 */
#include "platform/core/FileError.h"

#include "platform/core/OneLine.h"

namespace rs {
namespace {

std::string Compose(const std::string& file, const std::string& place, const std::string& message) {
  std::string line = file + ": ";
  if (!place.empty()) line += place + ": ";
  return OneLine(line + message);
}

}  // namespace

// The base is initialised first, so Compose reads the three strings before they are moved into the
// members.
FileError::FileError(std::string file, std::string place, std::string message)
    : InputError(Compose(file, place, message)),
      file_(std::move(file)),
      place_(std::move(place)),
      message_(std::move(message)) {}

}  // namespace rs
