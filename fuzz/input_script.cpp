// Input scripts: parsed, then fed frame by frame as the runner does. A bad script must end in
// InputScriptError, nothing else.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/backends/headless/InputScript.h"
#include "platform/input/InputState.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  rs::InputScript script;
  try {
    script = rs::InputScript::Parse(std::string_view(reinterpret_cast<const char*>(data), size),
                                    "input.json");
  } catch (const rs::InputScriptError&) {
    return 0;
  }
  rs::InputState::Reset();
  for (uint64_t frame = 1; frame <= 120 && !script.Finished(); ++frame) {
    rs::InputState::BeginFrame();
    script.FeedFrame(frame, static_cast<double>(frame) / 60.0);
  }
  return 0;
}
