#include <iostream>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/ExitStatus.h"
#include "app/Runner.h"
#include "platform/core/StartupLog.h"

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
