// The runner's command line, one argument per line of the input (NUL bytes kept inside them).
// A bad command line must end in BadOption, nothing else.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "app/CommandLine.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<std::string> args;
  std::string arg;
  for (size_t i = 0; i < size; ++i) {
    if (data[i] == '\n') {
      args.push_back(arg);
      arg.clear();
    } else {
      arg += static_cast<char>(data[i]);
    }
  }
  if (!arg.empty()) args.push_back(arg);
  std::ostringstream help;
  try {
    rs::ParseCommandLine(args, help);
  } catch (const rs::BadOption&) {
  }
  return 0;
}
