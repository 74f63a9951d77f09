/*
 * Reads text files and parses JSON so that each fault becomes a SceneError with a usable place.
 * While nlohmann's parser runs, a callback keeps a stack of open objects and arrays, which gives
 * the JSON pointer of a repeated key. Syntax errors are placed by line and column instead, counted
 * from the parser's byte offset.
 */
#include "platform/scene/detail/JsonFile.h"

#include <fstream>
#include <set>
#include <sstream>
#include <system_error>
#include <vector>

#include "platform/scene/SceneError.h"

namespace rs::detail {
namespace {

/// Where the parser is: one entry per open object or array.
struct Frame {
  bool isArray = false;
  size_t index = 0;  // of the element being read, in an array
  std::string key;   // being read, in an object
  // Names already seen in this object, to detect a repeat.
  std::set<std::string> keys;
};

std::string PointerOf(const std::vector<Frame>& frames, size_t count) {
  std::string pointer;
  for (size_t i = 0; i < count; ++i)
    pointer +=
        "/" + (frames[i].isArray ? std::to_string(frames[i].index) : PointerToken(frames[i].key));
  return pointer;
}

// Moves an enclosing array on to its next element. Inside an object it does nothing, since the
// next key event replaces `key`.
void ValueDone(std::vector<Frame>& frames) {
  if (!frames.empty() && frames.back().isArray) ++frames.back().index;
}

/// nlohmann's message without its prefix and the echo of the bytes read, which may be anything.
std::string SyntaxMessage(const std::string& what) {
  std::string message = what;
  const size_t column = message.find(", column ");
  if (column != std::string::npos) {
    const size_t colon = message.find(": ", column);
    if (colon != std::string::npos) message = message.substr(colon + 2);
  }
  const size_t lastRead = message.find("; last read: '");
  if (lastRead != std::string::npos) {
    // The 14 skips the marker itself. The closing quote goes and the "; " after it stays: "invalid
    // literal; last read: 'tx'; expected '}'" becomes "invalid literal; expected '}'".
    size_t end = message.find("'; ", lastRead + 14);
    end = end == std::string::npos ? message.size() : end + 1;
    message.erase(lastRead, end - lastRead);
  }
  return message;
}

}  // namespace

std::string PointerToken(std::string_view key) {
  std::string token;
  token.reserve(key.size());
  // Escapes as JSON Pointer requires, so a key holding a slash is not taken for two steps: "a/b~c"
  // becomes "a~1b~0c".
  for (char c : key) {
    if (c == '~')
      token += "~0";
    else if (c == '/')
      token += "~1";
    else
      token += c;
  }
  return token;
}

std::string ReadTextFile(const std::filesystem::path& path, const std::string& display) {
  std::error_code ec;
  // Tested first because some platforms open a folder as a stream and fail only when reading.
  if (std::filesystem::is_directory(path, ec))
    throw SceneError(display, "", "cannot read the file: it is a folder");
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    const bool exists = std::filesystem::exists(path, ec);
    throw SceneError(display, "", exists ? "cannot read the file" : "no such file");
  }
  std::ostringstream text;
  text << in.rdbuf();
  // Tests `in`, not `text`: copying an empty file sets the fail bit on `text`, yet an empty file
  // is valid here and returns "".
  if (in.bad()) throw SceneError(display, "", "cannot read the file");
  return text.str();
}

nlohmann::json ParseJson(const std::string& text, const std::string& display) {
  using Event = nlohmann::json::parse_event_t;
  std::vector<Frame> frames;
  // Needed because the parser by itself accepts a repeated key without complaint.
  auto callback = [&](int, Event event, nlohmann::json& parsed) {
    switch (event) {
      case Event::object_start:
      case Event::array_start:
        frames.push_back({});
        frames.back().isArray = event == Event::array_start;
        break;
      case Event::key: {
        Frame& frame = frames.back();
        // Stored before the check, so the pointer in the error ends at the repeated key.
        frame.key = parsed.get<std::string>();
        if (!frame.keys.insert(frame.key).second)
          throw SceneError(display, PointerOf(frames, frames.size()),
                           "key \"" + frame.key + "\" is given twice");
        break;
      }
      case Event::object_end:
      case Event::array_end:
        // The closed container is itself a value of its parent, so the frame is popped first and
        // the parent's index then advances.
        frames.pop_back();
        ValueDone(frames);
        break;
      case Event::value:
        ValueDone(frames);
        break;
    }
    return true;
  };
  try {
    // A SceneError thrown by the callback is not a parse_error, so it passes this catch with its
    // pointer intact.
    return nlohmann::json::parse(text, callback);
  } catch (const nlohmann::json::parse_error& e) {
    // e.byte counts the bytes read, the offending one included.
    const size_t at = std::min<size_t>(e.byte == 0 ? 0 : e.byte - 1, text.size());
    size_t line = 1, column = 1;
    for (size_t i = 0; i < at; ++i) {
      if (text[i] == '\n') {
        ++line;
        column = 1;
      } else if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) {
        ++column;  // UTF-8 continuation bytes belong to the character before
      }
    }
    throw SceneError(display, "line " + std::to_string(line) + ", column " + std::to_string(column),
                     SyntaxMessage(e.what()));
  }
}

}  // namespace rs::detail
