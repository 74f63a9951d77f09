#include <iostream>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/ExitStatus.h"
#include "app/Runner.h"
#include "platform/core/StartupLog.h"

// Read by the leak checker of sanitized builds. FFmpeg, loaded while the program runs, brings
// libsrt, whose start-up allocations nobody frees; whether the checker sees them depends on
// when the load ends against the exit.
extern "C" const char* __lsan_default_suppressions() { return "leak:libsrt-gnutls.so\n"; }

int main(int argc, char** argv) {
  rs::StartupLog::Mark("libraries loaded, main entered");
  return rs::RunReportingErrors(
      [&] {
        const std::optional<rs::Options> options =
            rs::ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc), std::cout);
        if (!options) return 0;
        return rs::Runner(*options).Run();
      },
      std::cerr);
}
