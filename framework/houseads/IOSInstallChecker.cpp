#include "framework/houseads/IOSInstallChecker.h"

#include <string>

namespace rs {
namespace {

/// Stands in for the iOS plug-in, which this platform does not have.
int32_t isKestrivaneInstalled(const char*) { return 0; }

IOSInstallChecker::NativeFunction& Native() {
  static IOSInstallChecker::NativeFunction function = isKestrivaneInstalled;
  return function;
}

}  // namespace

bool IOSInstallChecker::IsPackageInstalled(std::string_view schemeName) {
  if (schemeName.find('\0') != std::string_view::npos) return false;
  const std::string terminated(schemeName);
  return Native()(terminated.c_str()) == 1;
}

void IOSInstallChecker::SetNativeFunction(NativeFunction function) {
  Native() = function ? function : isKestrivaneInstalled;
}

}  // namespace rs
