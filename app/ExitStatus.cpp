#include "app/ExitStatus.h"

#include <exception>

#include "platform/core/FileError.h"
#include "platform/core/InputError.h"

namespace rs {

int RunReportingErrors(const std::function<int()>& run, std::ostream& err) {
  try {
    return run();
  } catch (const FileError& e) {
    // A bad scene, template file, input script or atlas: its one line names the file and place.
    err << e.what() << '\n';
    return kExitBadInput;
  } catch (const InputError& e) {
    // A bad option, or a folder or file an option names that cannot be used.
    err << "railstrike: " << e.what() << '\n';
    return kExitBadInput;
  } catch (const std::exception& e) {
    err << "railstrike: " << e.what() << '\n';
    return kExitFailure;
  }
}

}  // namespace rs
