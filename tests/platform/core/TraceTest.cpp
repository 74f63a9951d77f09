#include "platform/core/Trace.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace rs {
namespace {

struct Seen {
  std::string line;
  std::string ev;
  double number = 0;
};

/// A sink that wants no lines still reads every event's fields; one that wants them, or a line
/// sink set after it, gets the lines again.
TEST(TraceTest, ASinkWithoutLinesReadsTheFieldsAndGetsAnEmptyLine) {
  std::vector<Seen> seen;
  const auto record = [&](const std::string& line, const Trace::Fields& event) {
    seen.push_back({line, std::string(event.Text("ev")), event.Number("n")});
  };
  Trace::SetSink(record, false);
  Trace::Emit("shot", {{"n", 3}});
  Trace::SetSink(record);
  Trace::Emit("hit", {{"n", 4}});
  std::vector<std::string> lines;
  Trace::SetSink([&](const std::string& line) { lines.push_back(line); });
  Trace::Emit("die");
  Trace::SetSink(nullptr);

  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].line, "");
  EXPECT_EQ(seen[0].ev, "shot");
  EXPECT_EQ(seen[0].number, 3);
  EXPECT_EQ(seen[1].line, R"({"frame":0,"t":0.0,"ev":"hit","n":4})");
  EXPECT_EQ(seen[1].ev, "hit");
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0], R"({"frame":0,"t":0.0,"ev":"die"})");
}

}  // namespace
}  // namespace rs
