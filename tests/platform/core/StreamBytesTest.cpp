#include "platform/core/StreamBytes.h"

#include <gtest/gtest.h>

#include <sstream>
#include <streambuf>
#include <string>
#include <vector>

namespace rs::test {
namespace {

/// A stream that cannot seek, as a pipe's.
class Unseekable : public std::streambuf {
 public:
  explicit Unseekable(std::string text) : text_(std::move(text)) {
    setg(text_.data(), text_.data(), text_.data() + text_.size());
  }

 private:
  std::string text_;
};

// The rest of the stream from where it stands, whole, whether its size can be told or not.
TEST(StreamBytesTest, ReadsTheRestOfAnyStreamWhole) {
  std::string big(100000, 'x');
  big[99999] = 'y';
  for (const std::string& text : {std::string(), std::string("a\0b", 3), big}) {
    std::istringstream seekable(text);
    EXPECT_EQ(ReadStreamBytes<std::string>(seekable), text);
    Unseekable buffer(text);
    std::istream unseekable(&buffer);
    EXPECT_EQ(ReadStreamBytes<std::string>(unseekable), text);
  }
  std::istringstream partly("headerbody");
  partly.ignore(6);
  const std::vector<uint8_t> body = ReadStreamBytes<std::vector<uint8_t>>(partly);
  EXPECT_EQ(std::string(body.begin(), body.end()), "body");
}

}  // namespace
}  // namespace rs::test
