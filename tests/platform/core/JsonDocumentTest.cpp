#include "platform/core/JsonDocument.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/OneLine.h"

namespace rs {
namespace {

namespace fs = std::filesystem;

/// The one line ParseDocument throws for `text`, or "" when it parses.
std::string ParseError(const std::string& text) {
  try {
    ParseDocument(text, "d.json");
    return "";
  } catch (const FileError& e) {
    return e.what();
  }
}

std::string ReadError(const fs::path& path) {
  try {
    ReadDocumentFile(path, "f.json");
    return "";
  } catch (const FileError& e) {
    return e.what();
  }
}

TEST(JsonDocumentTest, RefusesBadDocumentsAtThePlaceOfTheFault) {
  const std::string deep(300, '[');
  std::string deepPointer;
  for (int i = 0; i < 256; ++i) deepPointer += "/0";
  struct Case {
    std::string text;
    std::string error;
  };
  const Case cases[] = {
      {R"({"a": 1, "b": {"c": 2, "c": 3}})", "d.json: /b/c: key \"c\" is given twice"},
      {R"([{"x": 1}, {"y": 2, "y": 2}])", "d.json: /1/y: key \"y\" is given twice"},
      {R"({"speed": 1e400})", "d.json: /speed: number 1e400 is too large"},
      {R"({"list": [0, 1, -1e400]})", "d.json: /list/2: number -1e400 is too large"},
      {"1e400", "d.json: number 1e400 is too large"},
      // The array that opens level 257 is the fault: 256 arrays hold it.
      {deep, "d.json: " + deepPointer + ": nested deeper than 256 levels of arrays and objects"},
      // Columns count characters; the bytes read are not echoed.
      {"{\"\xC3\xA9\xC3\xA9\": x}",
       "d.json: line 1, column 8: syntax error while parsing value - invalid literal"},
      {"{\"a\": \"\xFF\"}",
       "d.json: line 1, column 8: syntax error while parsing value - invalid string: ill-formed "
       "UTF-8 byte"},
      // Faults just after, inside and beyond runs of whitespace, which the parser skips whole.
      {"[1.\n   2]",
       "d.json: line 1, column 4: syntax error while parsing value - invalid number; expected "
       "digit after '.'"},
      {"{\"a\":  \n\n   tru  e}",
       "d.json: line 3, column 7: syntax error while parsing value - invalid literal"},
      {"[1,  \n  \"a  \tb\"]",
       "d.json: line 2, column 7: syntax error while parsing value - invalid string: control "
       "character U+0009 (HT) must be escaped to \\u0009 or \\t"},
      {"{\"a\": 1}  \r\n\t x",
       "d.json: line 2, column 3: syntax error while parsing value - "
       "invalid literal; expected end of input"},
      {"[1,\n  \n",
       "d.json: line 3, column 1: syntax error while parsing value - unexpected end "
       "of input; expected '[', '{', or a literal"},
      // The echo of the bytes read is cut whole, whatever it holds.
      {"[\"'; \",   tru]",
       "d.json: line 1, column 14: syntax error while parsing value - invalid literal"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text.substr(0, 40));
    EXPECT_EQ(ParseError(c.text), c.error);
  }
  EXPECT_EQ(ParseError(R"({"a": [1, {"b": null}], "c": 1e-400})"), "");
}

TEST(JsonDocumentTest, RefusesNestingOfAnyDepthWithoutExhaustingTheStack) {
  // Ten million levels would overflow any recursive reader; this one stops at the limit.
  const std::string nested = std::string(10'000'000, '[') + std::string(10'000'000, ']');
  EXPECT_NE(ParseError(nested).find("nested deeper than 256 levels"), std::string::npos);
  const std::string objects = [] {
    std::string text;
    for (int i = 0; i < 100'000; ++i) text += "{\"a\":";
    return text + "1" + std::string(100'000, '}');
  }();
  EXPECT_NE(ParseError(objects).find("nested deeper than 256 levels"), std::string::npos);
}

class JsonFileTest : public testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::path(testing::TempDir()) / ("json-file-" + std::to_string(::getpid()));
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  fs::path dir_;
};

TEST_F(JsonFileTest, ReadsOrdinaryFilesAndRefusesEverythingElseAtOnce) {
  std::ofstream(dir_ / "good.json") << R"({"a": 1})";
  EXPECT_EQ(ReadDocumentFile(dir_ / "good.json", "f.json"), R"({"a": 1})");
  EXPECT_EQ(LoadDocument(dir_ / "good.json", "f.json")["a"], 1);

  ASSERT_EQ(::mkfifo((dir_ / "fifo").c_str(), 0600), 0);
  // Just beyond the limit; sparse, so the test writes nothing.
  fs::path large = dir_ / "large.json";
  std::ofstream(large).close();
  fs::resize_file(large, JsonLimits::kMaxFileBytes + 1);
  fs::path exact = dir_ / "exact.json";
  std::ofstream(exact).close();
  fs::resize_file(exact, JsonLimits::kMaxFileBytes);

  // A FIFO without a writer would block a plain open for ever; /dev/zero would never end.
  EXPECT_EQ(ReadError(dir_ / "fifo"), "f.json: cannot read the file: it is not a regular file");
  EXPECT_EQ(ReadError("/dev/zero"), "f.json: cannot read the file: it is not a regular file");
  EXPECT_EQ(ReadError(dir_), "f.json: cannot read the file: it is a folder");
  EXPECT_EQ(ReadError(dir_ / "none.json"), "f.json: no such file");
  EXPECT_EQ(ReadError(dir_ / "good.json" / "x"), "f.json: no such file");
  EXPECT_EQ(ReadError(large), "f.json: cannot read the file: it is larger than 64 MiB");
  EXPECT_EQ(ReadError(exact), "");
  EXPECT_EQ(ReadError(fs::path(std::string("good.json\0../x", 15))),
            "f.json: the path holds a NUL byte");
}

TEST(OneLineTest, EscapesControlCharactersAndBytesThatAreNotUtf8) {
  EXPECT_EQ(OneLine("a\nb\tc\x7f"), "a\\u000ab\\u0009c\\u007f");
  // Well-formed UTF-8 of every length stays as it is.
  EXPECT_EQ(OneLine("\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80"),
            "\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80");
  // A stray continuation byte, a truncated sequence, an overlong form, a surrogate, a byte
  // that never starts a sequence.
  EXPECT_EQ(OneLine("\x80"), "\\x80");
  EXPECT_EQ(OneLine("\xE2\x82"), "\\xE2\\x82");
  EXPECT_EQ(OneLine("\xC0\xAF"), "\\xC0\\xAF");
  EXPECT_EQ(OneLine("\xED\xA0\x80"), "\\xED\\xA0\\x80");
  EXPECT_EQ(OneLine("a\xFFz"), "a\\xFFz");
}

}  // namespace
}  // namespace rs
