#include <sys/utsname.h>

#include <optional>
#include <utility>

#include "platform/core/Trace.h"
#include "platform/device/Application.h"
#include "platform/device/CacheFolder.h"
#include "platform/device/UrlHandler.h"

namespace rs {

namespace {

struct ApplicationInfo {
  std::shared_ptr<UrlHandler> urlHandler;
  std::string productName = "Rail Strike";
  std::string dataPath = std::string(RS_SOURCE_DIR) + "/assets";
  bool runInBackground = true;
  NetworkReachability reachability = NetworkReachability::ReachableViaLocalAreaNetwork;
  std::optional<std::string> cachePath;
  std::optional<std::string> deviceModel;
  std::optional<std::string> operatingSystem;
  int targetFrameRate = -1;
  int sleepTimeout = SleepTimeout::SystemSetting;
};

ApplicationInfo& Info() {
  static ApplicationInfo info;
  return info;
}

const utsname& Uname() {
  static const utsname name = [] {
    utsname n{};
    if (uname(&n) != 0) n = {};
    return n;
  }();
  return name;
}

}  // namespace

void Application::OpenURL(std::string_view url) {
  if (Trace::Enabled()) Trace::Emit("open_url", {{"url", url}});
  if (UrlHandler* handler = Info().urlHandler.get()) handler->Open(std::string(url));
}

void Application::SetUrlHandler(std::shared_ptr<UrlHandler> handler) {
  Info().urlHandler = std::move(handler);
}

UrlHandler* Application::GetUrlHandler() { return Info().urlHandler.get(); }

const std::string& Application::ProductName() { return Info().productName; }

void Application::SetProductName(std::string name) { Info().productName = std::move(name); }

const std::string& Application::DataPath() { return Info().dataPath; }

void Application::SetDataPath(std::string path) { Info().dataPath = std::move(path); }

const std::string& Application::TemporaryCachePath() {
  auto& path = Info().cachePath;
  if (!path) path = DefaultCacheFolder().string();
  return *path;
}

void Application::SetTemporaryCachePath(std::string path) { Info().cachePath = std::move(path); }

NetworkReachability Application::InternetReachability() { return Info().reachability; }

void Application::SetInternetReachability(NetworkReachability reachability) {
  Info().reachability = reachability;
}

bool Application::RunInBackground() { return Info().runInBackground; }

void Application::SetRunInBackground(bool value) { Info().runInBackground = value; }

const std::string& Application::DeviceModel() {
  auto& model = Info().deviceModel;
  if (!model) model = Uname().machine[0] ? std::string(Uname().machine) : "Desktop";
  return *model;
}

void Application::SetDeviceModel(std::string model) { Info().deviceModel = std::move(model); }

const std::string& Application::OperatingSystem() {
  auto& system = Info().operatingSystem;
  if (!system) system = std::string(Uname().sysname) + " " + Uname().release;
  return *system;
}

void Application::SetOperatingSystem(std::string system) {
  Info().operatingSystem = std::move(system);
}

int Application::TargetFrameRate() { return Info().targetFrameRate; }

void Application::SetTargetFrameRate(int framesPerSecond) {
  Info().targetFrameRate = framesPerSecond;
}

int Application::ScreenSleepTimeout() { return Info().sleepTimeout; }

void Application::SetScreenSleepTimeout(int timeout) { Info().sleepTimeout = timeout; }

}  // namespace rs
