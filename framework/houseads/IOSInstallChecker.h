#pragma once

#include <cstdint>
#include <string_view>

namespace rs {

/// The installed-app check of iOS builds: asks the native plug-in function
/// `isKestrivaneInstalled` whether an app with the given URL scheme is installed. Android
/// builds, and this desktop one, ask DeviceManager::IsPackageInstalled instead; here the native
/// function is a stand-in that answers 0 (not installed) until another is set.
class IOSInstallChecker {
 public:
  IOSInstallChecker() = delete;

  /// The native function's shape: a NUL-terminated 8-bit scheme name in, 1 for installed.
  using NativeFunction = int32_t (*)(const char* schemeName);

  /// True exactly when the native function answers 1 for `schemeName`. A name holding a NUL
  /// byte cannot be passed whole and answers false without asking.
  static bool IsPackageInstalled(std::string_view schemeName);

  /// Replaces the native function (tests, a platform binding); null restores the stand-in.
  static void SetNativeFunction(NativeFunction function);
};

}  // namespace rs
