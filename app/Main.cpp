#include <exception>
#include <iostream>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/Runner.h"
#include "platform/backends/headless/InputScript.h"
#include "platform/core/StartupLog.h"
#include "platform/scene/SceneLoader.h"

namespace {

/// Exit status for a bad scene, input script or option.
constexpr int kBadInput = 2;

}  // namespace

int main(int argc, char** argv) {
  rs::StartupLog::Mark("libraries loaded, main entered");
  try {
    const std::optional<rs::Options> options =
        rs::ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc), std::cout);
    if (!options) return 0;
    return rs::Runner(*options).Run();
  } catch (const rs::FileError& e) {
    // A bad scene, template file, input script or atlas: its one line names the file and place.
    std::cerr << e.what() << '\n';
    return kBadInput;
  } catch (const std::invalid_argument& e) {
    std::cerr << "railstrike: " << e.what() << '\n';
    return kBadInput;
  } catch (const std::exception& e) {
    std::cerr << "railstrike: " << e.what() << '\n';
    return 1;
  }
}
