#include "platform/core/Assert.h"

#include <cstdio>
#include <cstdlib>

namespace rs::detail {

void AssertFailed(const char* condition, const char* reason, const char* file, int line) {
  // Straight to standard error: the log's sinks may be what broke.
  std::fprintf(stderr, "%s:%d: contract broken: %s (%s)\n", file, line, reason, condition);
  std::fflush(stderr);
  std::abort();
}

}  // namespace rs::detail
