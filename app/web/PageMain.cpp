// The browser page's program: the runner on the page's canvas (BrowserPage). Its command line
// comes from the page's address (the shell passes each "arg" of the query, in order); the assets
// are the page's preloaded /assets and the data folder the one it keeps in IndexedDB, unless the
// command line names others.
#include <algorithm>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/ExitStatus.h"
#include "app/Runner.h"
#include "platform/backends/headless/HeadlessHost.h"
#include "platform/backends/web/BrowserPage.h"
#include "platform/backends/web/BrowserServices.h"
#include "platform/backends/web/BrowserStorage.h"
#include "platform/core/StartupLog.h"

namespace {

// Where the page's build puts the assets folder (--preload-file).
constexpr const char* kAssets = "/assets";

std::unique_ptr<rs::Host> OpenPage(const rs::Options& options) {
  if (options.headless || options.check) return std::make_unique<rs::HeadlessHost>(options.dt);
  rs::BrowserPageSettings settings;
  if (options.dtGiven) settings.fixedDelta = options.dt;
  return std::make_unique<rs::BrowserPage>(settings);
}

}  // namespace

int main(int argc, char** argv) {
  rs::StartupLog::Mark("libraries loaded, main entered");
  rs::BrowserServices::Install();
  const std::string dataDir = rs::BrowserStorage::Open();
  return rs::RunReportingErrors(
      [&] {
        std::vector<std::string> args(argv + 1, argv + argc);
        const auto given = [&](const char* option) {
          return std::find(args.begin(), args.end(), option) != args.end();
        };
        // The page's files: the assets and the stored data where the page keeps them.
        if (!given("--assets")) args.insert(args.begin(), {"--assets", kAssets});
        if (!given("--data-dir")) args.insert(args.begin(), {"--data-dir", dataDir});
        const std::optional<rs::Options> options = rs::ParseCommandLine(args, std::cout);
        if (!options) return 0;
        return rs::Runner(*options, OpenPage).Run();
      },
      std::cerr);
}
