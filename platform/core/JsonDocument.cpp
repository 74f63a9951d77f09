#include "platform/core/JsonDocument.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <iterator>
#include <vector>

#include <nlohmann/json.hpp>

namespace rs {
namespace {

/// Where the parser is: one entry per open object or array.
struct Frame {
  bool isArray = false;
  size_t index = 0;                  // of the element being read, in an array
  const std::string* key = nullptr;  // of the member being read, in an object
  nlohmann::json* slot = nullptr;    // the member made for `key`, which its value fills
};

std::string PointerOf(const std::vector<Frame>& frames, size_t count) {
  std::string pointer;
  for (size_t i = 0; i < count; ++i)
    pointer += "/" + (frames[i].isArray ? std::to_string(frames[i].index)
                      : frames[i].key   ? JsonPointerToken(*frames[i].key)
                                        : std::string());
  return pointer;
}

/// nlohmann's message without its prefix and the echo of the bytes read (`lastRead`), which may be
/// anything.
std::string SyntaxMessage(const std::string& what, const std::string& lastRead) {
  std::string message = what;
  const size_t column = message.find(", column ");
  if (column != std::string::npos) {
    const size_t colon = message.find(": ", column);
    if (colon != std::string::npos) message = message.substr(colon + 2);
  }
  // Cut as a whole: the echo may itself hold "'; ".
  const std::string echo = "; last read: '" + lastRead + "'";
  const size_t at = message.find(echo);
  if (at != std::string::npos) message.erase(at, echo.size());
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

/// The text as the parser reads it: outside strings, every run of whitespace is cut to its first
/// character. The parser skips a run whole wherever it may stand and stops at its first character
/// where it may not, so it reads the same values and stops at the same fault, without a call per
/// character of a pretty-printed file's indentation (two thirds of its bytes).
class CompactText {
 public:
  using iterator_category = std::forward_iterator_tag;
  using value_type = char;
  using difference_type = std::ptrdiff_t;
  using pointer = const char*;
  using reference = const char&;

  CompactText() = default;
  CompactText(const char* at, const char* end) : at_(at), end_(end) {}

  reference operator*() const { return *at_; }
  CompactText& operator++() {
    const char c = *at_++;
    if (inString_) {
      if (escaped_)
        escaped_ = false;
      else if (c == '\\')
        escaped_ = true;
      else if (c == '"')
        inString_ = false;
    } else if (c == '"') {
      inString_ = true;
    } else if (IsSpace(c)) {
      while (at_ != end_ && IsSpace(*at_)) ++at_;
    }
    return *this;
  }
  CompactText operator++(int) {
    CompactText before = *this;
    ++*this;
    return before;
  }
  bool operator==(const CompactText& other) const { return at_ == other.at_; }

  /// Where the character at `index` of the compacted text lies in `text`; the end of `text` for
  /// an index at or beyond the compacted text's end.
  static size_t OffsetOf(std::string_view text, size_t index) {
    CompactText it(text.data(), text.data() + text.size());
    const CompactText end(text.data() + text.size(), text.data() + text.size());
    for (size_t i = 0; i < index && !(it == end); ++i) ++it;
    return static_cast<size_t>(it.at_ - text.data());
  }

 private:
  static bool IsSpace(char c) { return c == ' ' || c == '\n' || c == '\t' || c == '\r'; }

  const char* at_ = nullptr;
  const char* end_ = nullptr;
  bool inString_ = false;
  bool escaped_ = false;  // the character before was a backslash inside a string
};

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
    // One search of the object's members both refuses a repeated key and makes the member.
    auto [member, added] = open_.back()->get_ref<json::object_t&>().try_emplace(key);
    frame.key = &member->first;
    if (!added)
      throw FileError(display_, PointerOf(frames_, frames_.size()),
                      "key \"" + key + "\" is given twice");
    frame.slot = &member->second;
    return true;
  }
  bool parse_error(std::size_t position, const std::string& lastRead,
                   const nlohmann::json::exception& e) {
    // The only range fault of the parser is a number beyond a double; the frames still point
    // at the value being read.
    if (dynamic_cast<const json::out_of_range*>(&e))
      throw FileError(display_, PointerOf(frames_, frames_.size()),
                      "number " + OverflowingNumber(e.what()) + " is too large");
    // `position` counts the characters of the compacted text read, the offending one included.
    const size_t at = CompactText::OffsetOf(text_, position == 0 ? 0 : position - 1);
    throw FileError(display_, LineAndColumn(text_, at), SyntaxMessage(e.what(), lastRead));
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
  const char* end = text.data() + text.size();
  nlohmann::json::sax_parse(CompactText(text.data(), end), CompactText(end, end), &builder);
  return builder.Take();
}

nlohmann::json LoadDocument(const std::filesystem::path& path, const std::string& display) {
  return ParseDocument(ReadDocumentFile(path, display), display);
}

}  // namespace rs
