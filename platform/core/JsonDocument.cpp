#include "platform/core/JsonDocument.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <set>
#include <vector>

#include <nlohmann/json.hpp>

namespace rs {
namespace {

/// Where the parser is: one entry per open object or array.
struct Frame {
  bool isArray = false;
  size_t index = 0;  // of the element being read, in an array
  std::string key;   // being read, in an object
  std::set<std::string, std::less<>> keys;
};

std::string PointerOf(const std::vector<Frame>& frames, size_t count) {
  std::string pointer;
  for (size_t i = 0; i < count; ++i)
    pointer += "/" + (frames[i].isArray ? std::to_string(frames[i].index)
                                        : JsonPointerToken(frames[i].key));
  return pointer;
}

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
    size_t end = message.find("'; ", lastRead + 14);
    end = end == std::string::npos ? message.size() : end + 1;
    message.erase(lastRead, end - lastRead);
  }
  return message;
}

/// "line L, column C" of byte `at`; UTF-8 continuation bytes belong to the character before.
std::string LineAndColumn(std::string_view text, size_t at) {
  size_t line = 1, column = 1;
  for (size_t i = 0; i < at && i < text.size(); ++i) {
    if (text[i] == '\n') {
      ++line;
      column = 1;
    } else if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) {
      ++column;
    }
  }
  return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

/// The number in nlohmann's "number overflow parsing '1e400'": digits, signs, dots and exponents.
std::string OverflowingNumber(const std::string& what) {
  const size_t open = what.find('\'');
  const size_t close = what.rfind('\'');
  if (open == std::string::npos || close <= open) return "";
  return what.substr(open + 1, close - open - 1);
}

[[noreturn]] void Refuse(const std::string& display, const std::string& what) {
  throw FileError(display, "", what);
}

}  // namespace

std::string JsonPointerToken(std::string_view key) {
  std::string token;
  token.reserve(key.size());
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

std::string ReadDocumentFile(const std::filesystem::path& path, const std::string& display) {
  const std::string& name = path.native();
  if (name.find('\0') != std::string::npos) Refuse(display, "the path holds a NUL byte");
  // Checked before opening: opening a FIFO or a device could block or never end.
  struct stat info {};
  if (::stat(name.c_str(), &info) != 0)
    Refuse(display, errno == ENOENT || errno == ENOTDIR ? "no such file" : "cannot read the file");
  if (S_ISDIR(info.st_mode)) Refuse(display, "cannot read the file: it is a folder");
  if (!S_ISREG(info.st_mode)) Refuse(display, "cannot read the file: it is not a regular file");
  const std::string tooLarge = "cannot read the file: it is larger than " +
                               std::to_string(JsonLimits::kMaxFileBytes >> 20) + " MiB";
  if (static_cast<std::uintmax_t>(info.st_size) > JsonLimits::kMaxFileBytes)
    Refuse(display, tooLarge);
  // O_NONBLOCK: should the path have become a FIFO since, opening it does not wait for a writer.
  const int fd = ::open(name.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) Refuse(display, "cannot read the file");
  struct Closer {
    int fd;
    ~Closer() { ::close(fd); }
  } closer{fd};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode))
    Refuse(display, "cannot read the file: it is not a regular file");
  std::string text;
  text.resize(static_cast<size_t>(info.st_size));
  size_t filled = 0;
  // Reads at most one byte beyond the limit, so a file that grows while read is still refused.
  for (;;) {
    if (filled == text.size()) {
      if (text.size() > JsonLimits::kMaxFileBytes) Refuse(display, tooLarge);
      text.resize(std::min<size_t>(text.size() + 65536, JsonLimits::kMaxFileBytes + 1));
    }
    const ssize_t got = ::read(fd, text.data() + filled, text.size() - filled);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) Refuse(display, "cannot read the file");
    if (got == 0) break;
    filled += static_cast<size_t>(got);
  }
  text.resize(filled);
  return text;
}

nlohmann::json ParseDocument(std::string_view text, const std::string& display) {
  using Event = nlohmann::json::parse_event_t;
  std::vector<Frame> frames;
  auto callback = [&](int, Event event, nlohmann::json& parsed) {
    switch (event) {
      case Event::object_start:
      case Event::array_start:
        if (frames.size() >= JsonLimits::kMaxDepth)
          throw FileError(display, PointerOf(frames, frames.size()),
                          "nested deeper than " + std::to_string(JsonLimits::kMaxDepth) +
                              " levels of arrays and objects");
        frames.push_back({});
        frames.back().isArray = event == Event::array_start;
        break;
      case Event::key: {
        Frame& frame = frames.back();
        frame.key = parsed.get<std::string>();
        if (!frame.keys.insert(frame.key).second)
          throw FileError(display, PointerOf(frames, frames.size()),
                          "key \"" + frame.key + "\" is given twice");
        break;
      }
      case Event::object_end:
      case Event::array_end:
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
    return nlohmann::json::parse(text, callback);
  } catch (const nlohmann::json::parse_error& e) {
    // e.byte counts the bytes read, the offending one included.
    const size_t at = std::min<size_t>(e.byte == 0 ? 0 : e.byte - 1, text.size());
    throw FileError(display, LineAndColumn(text, at), SyntaxMessage(e.what()));
  } catch (const nlohmann::json::out_of_range& e) {
    // The only range fault of the parser is a number beyond a double; the frames still point
    // at the value being read.
    throw FileError(display, PointerOf(frames, frames.size()),
                    "number " + OverflowingNumber(e.what()) + " is too large");
  }
}

nlohmann::json LoadDocument(const std::filesystem::path& path, const std::string& display) {
  return ParseDocument(ReadDocumentFile(path, display), display);
}

}  // namespace rs
