#pragma once

#include <stdexcept>
#include <string>

namespace rs {

/// A fault in a scene or template file. what() is one line, `FILE: PLACE: MESSAGE`, where PLACE
/// is the JSON pointer (RFC 6901) of the offending value or `line L, column C` for a syntax
/// error; a fault of the file as a whole (unreadable, not an object) has no place and reads
/// `FILE: MESSAGE`. Control characters are escaped so the line never breaks.
class SceneError : public std::runtime_error {
 public:
  SceneError(std::string file, std::string place, std::string message);

  /// The file as the loader was given it, or relative to it for a template file it names.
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
