#pragma once

#include <string>

#include "platform/core/InputError.h"

namespace rs {

/// A fault in a file the program reads (a scene, a template file, an input script, a sprite
/// atlas). what() is one line, `FILE: PLACE: MESSAGE`, where PLACE is the JSON pointer (RFC 6901)
/// of the offending value or `line L, column C` for a syntax error; a fault of the file as a whole
/// (unreadable, not an object) has no place and reads `FILE: MESSAGE`. Control characters and
/// bytes that are not UTF-8 are escaped, so the line never breaks and never carries raw bytes.
class FileError : public InputError {
 public:
  FileError(std::string file, std::string place, std::string message);

  /// The file as the reader was given it, or relative to it for a file it names.
  const std::string& File() const { return file_; }
  /// The JSON pointer or "line L, column C"; empty for the file as a whole.
  const std::string& Place() const { return place_; }
  /// What is wrong, without the file and place.
  const std::string& Message() const { return message_; }

 private:
  std::string file_;
  std::string place_;
  std::string message_;
};

}  // namespace rs
