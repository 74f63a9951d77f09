#include "platform/core/JsonDocument.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

#include <nlohmann/json.hpp>

namespace rs {
namespace {

/// Where the parser is: one entry per open object or array.
struct Frame {
  bool isArray = false;
  size_t index = 0;                // of the element being read, in an array
  std::string key;                 // being read, in an object
  nlohmann::json* slot = nullptr;  // the member made for `key`, which its value fills
};

std::string PointerOf(const std::vector<Frame>& frames, size_t count) {
  std::string pointer;
  for (size_t i = 0; i < count; ++i)
    pointer += "/" + (frames[i].isArray ? std::to_string(frames[i].index)
                                        : JsonPointerToken(frames[i].key));
  return pointer;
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

namespace {

/// Builds the document from the parser's events, checking each key and level as it comes.
/// nlohmann's callback parser is not used: it scans an object's members at the end of each
/// member object, which makes a file with many templates or objects take quadratic time.
class DocumentBuilder {
 public:
  using json = nlohmann::json;

  DocumentBuilder(std::string_view text, const std::string& display)
      : text_(text), display_(display) {}

  json Take() { return std::move(root_); }

  bool null() { return Add(nullptr); }
  bool boolean(bool value) { return Add(value); }
  bool number_integer(json::number_integer_t value) { return Add(value); }
  bool number_unsigned(json::number_unsigned_t value) { return Add(value); }
  bool number_float(json::number_float_t value, const json::string_t&) { return Add(value); }
  bool string(json::string_t& value) { return Add(std::move(value)); }
  bool binary(json::binary_t& value) { return Add(json::binary(std::move(value))); }
  bool start_object(std::size_t) { return Open(json::object(), false); }
  bool start_array(std::size_t) { return Open(json::array(), true); }
  bool end_object() { return Close(); }
  bool end_array() { return Close(); }
  bool key(json::string_t& key) {
    Frame& frame = frames_.back();
    frame.key = key;
    // One search of the object's members both refuses a repeated key and makes the member.
    auto [member, added] = open_.back()->get_ref<json::object_t&>().try_emplace(key);
    if (!added)
      throw FileError(display_, PointerOf(frames_, frames_.size()),
                      "key \"" + key + "\" is given twice");
    frame.slot = &member->second;
    return true;
  }
  bool parse_error(std::size_t position, const std::string&, const nlohmann::json::exception& e) {
    // The only range fault of the parser is a number beyond a double; the frames still point
    // at the value being read.
    if (dynamic_cast<const json::out_of_range*>(&e))
      throw FileError(display_, PointerOf(frames_, frames_.size()),
                      "number " + OverflowingNumber(e.what()) + " is too large");
    // `position` counts the bytes read, the offending one included.
    const size_t at = std::min<size_t>(position == 0 ? 0 : position - 1, text_.size());
    throw FileError(display_, LineAndColumn(text_, at), SyntaxMessage(e.what()));
  }

 private:
  /// Puts `value` where the parser is and returns it there.
  json* Place(json&& value) {
    if (open_.empty()) {
      root_ = std::move(value);
      return &root_;
    }
    json& parent = *open_.back();
    Frame& frame = frames_.back();
    if (frame.isArray) {
      parent.push_back(std::move(value));
      return &parent.back();
    }
    *frame.slot = std::move(value);
    return frame.slot;
  }
  bool Add(json&& value) {
    Place(std::move(value));
    NextElement();
    return true;
  }
  /// In an array, the parser moves on to the next element.
  void NextElement() {
    if (!frames_.empty() && frames_.back().isArray) ++frames_.back().index;
  }
  bool Open(json&& value, bool isArray) {
    if (frames_.size() >= JsonLimits::kMaxDepth)
      throw FileError(display_, PointerOf(frames_, frames_.size()),
                      "nested deeper than " + std::to_string(JsonLimits::kMaxDepth) +
                          " levels of arrays and objects");
    // The parent does not grow while this value is open, so the pointer stays valid.
    open_.push_back(Place(std::move(value)));
    frames_.push_back({});
    frames_.back().isArray = isArray;
    return true;
  }
  bool Close() {
    open_.pop_back();
    frames_.pop_back();
    NextElement();
    return true;
  }

  std::string_view text_;
  const std::string& display_;
  json root_;
  std::vector<json*> open_;    // the arrays and objects being filled, outermost first
  std::vector<Frame> frames_;  // where in each of them the parser is
};

}  // namespace

nlohmann::json ParseDocument(std::string_view text, const std::string& display) {
  DocumentBuilder builder(text, display);
  nlohmann::json::sax_parse(text, &builder);
  return builder.Take();
}

nlohmann::json LoadDocument(const std::filesystem::path& path, const std::string& display) {
  return ParseDocument(ReadDocumentFile(path, display), display);
}

}  // namespace rs
