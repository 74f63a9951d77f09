/*
 * Answers what the application reports about itself and its device from one ApplicationInfo per
 * engine, and hands URLs to the handler stored there. Plain values are read through Info and
 * written through SetInfo, each passing the name of the public call to the service. The cache
 * path, device model and operating system start empty instead and go through FilledOnFirstRead,
 * which asks the environment or uname only when nothing was set before. Getters that return
 * references point into that shared state and hand out no copies.
 */
#include <sys/utsname.h>

#include <optional>
#include <utility>

#include "platform/core/ServiceState.h"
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
  // The three optionals tell "not set yet" from "set to an empty string"; the fields around them
  // have defaults that need no system call.
  std::optional<std::string> cachePath;
  std::optional<std::string> deviceModel;
  std::optional<std::string> operatingSystem;
  int targetFrameRate = -1;
  int sleepTimeout = SleepTimeout::SystemSetting;
};

using InfoService = ServiceState<ApplicationInfo>;

// What the running engine's application reports; the defaults while several engines are alive
// and none is running.
const ApplicationInfo& Info(const char* call) {
  static const ApplicationInfo defaults;
  return InfoService::Read(call, defaults);
}

// Sets what the running engine's application reports (ServiceState::Assign: while it is the
// only engine, what later engines start from too).
template <class Member, class Value>
void SetInfo(const char* call, Member ApplicationInfo::*member, const Value& value) {
  // The value is copied, not moved, so the lambda can be applied to more than one info. Value is
  // deduced apart from Member, which lets a plain string be assigned to an optional field.
  InfoService::Assign(call, [&](ApplicationInfo& info) { info.*member = value; });
}

const utsname& Uname() {
  // Asked once and kept, since the answer is read several times. A failed call leaves every field
  // an empty string, which MachineName turns into "Desktop".
  static const utsname name = [] {
    utsname n{};
    if (uname(&n) != 0) n = {};
    return n;
  }();
  return name;
}

// A value worked out when first read, unless set: kept in the running engine's info once read.
// While several engines are alive and none is running, the worked-out value.
template <std::optional<std::string> ApplicationInfo::*Member>
const std::string& FilledOnFirstRead(const char* call, std::string (*work)()) {
  // The lookup has to give a writable info, because a first read stores its result there; Info
  // gives only a const one.
  ApplicationInfo* info = InfoService::For(call);
  if (!info) {
    // Member is a template argument, so each field has its own instantiation and its own static
    // here. Were it an ordinary parameter, the device model and the cache path would share one
    // string.
    static const std::string worked = work();
    return worked;
  }
  std::optional<std::string>& value = info->*Member;
  // A value set to "" counts as set and is returned as it is; only an optional without a value
  // triggers the work.
  if (!value) value = work();
  return *value;
}

// Wraps the path as a string to fit the function pointer FilledOnFirstRead takes. An empty result
// is kept like any other, so the variables are not read again for that info.
std::string DefaultCachePath() { return DefaultCacheFolder().string(); }

std::string MachineName() { return Uname().machine[0] ? std::string(Uname().machine) : "Desktop"; }

std::string SystemAndRelease() { return std::string(Uname().sysname) + " " + Uname().release; }

}  // namespace

void Application::OpenURL(std::string_view url) {
  // Traced before the handler runs, so the event is recorded even when opening fails or no handler
  // is set.
  if (Trace::Enabled()) Trace::Emit("open_url", {{"url", url}});
  if (UrlHandler* handler = Info("Application::OpenURL").urlHandler.get())
    handler->Open(std::string(url));
}

void Application::SetUrlHandler(std::shared_ptr<UrlHandler> handler) {
  SetInfo("Application::SetUrlHandler", &ApplicationInfo::urlHandler, handler);
}

UrlHandler* Application::GetUrlHandler() {
  // The info keeps its share of the ownership; the pointer is only borrowed and may dangle once
  // another handler is set.
  return Info("Application::GetUrlHandler").urlHandler.get();
}

const std::string& Application::ProductName() {
  return Info("Application::ProductName").productName;
}

void Application::SetProductName(std::string name) {
  SetInfo("Application::SetProductName", &ApplicationInfo::productName, name);
}

const std::string& Application::DataPath() { return Info("Application::DataPath").dataPath; }

void Application::SetDataPath(std::string path) {
  SetInfo("Application::SetDataPath", &ApplicationInfo::dataPath, path);
}

const std::string& Application::TemporaryCachePath() {
  return FilledOnFirstRead<&ApplicationInfo::cachePath>("Application::TemporaryCachePath",
                                                        DefaultCachePath);
}

void Application::SetTemporaryCachePath(std::string path) {
  // Set before the first read, this keeps the environment from being consulted at all for that
  // info.
  SetInfo("Application::SetTemporaryCachePath", &ApplicationInfo::cachePath, path);
}

NetworkReachability Application::InternetReachability() {
  return Info("Application::InternetReachability").reachability;
}

void Application::SetInternetReachability(NetworkReachability reachability) {
  SetInfo("Application::SetInternetReachability", &ApplicationInfo::reachability, reachability);
}

bool Application::RunInBackground() { return Info("Application::RunInBackground").runInBackground; }

void Application::SetRunInBackground(bool value) {
  SetInfo("Application::SetRunInBackground", &ApplicationInfo::runInBackground, value);
}

const std::string& Application::DeviceModel() {
  return FilledOnFirstRead<&ApplicationInfo::deviceModel>("Application::DeviceModel", MachineName);
}

void Application::SetDeviceModel(std::string model) {
  SetInfo("Application::SetDeviceModel", &ApplicationInfo::deviceModel, model);
}

const std::string& Application::OperatingSystem() {
  return FilledOnFirstRead<&ApplicationInfo::operatingSystem>("Application::OperatingSystem",
                                                              SystemAndRelease);
}

void Application::SetOperatingSystem(std::string system) {
  SetInfo("Application::SetOperatingSystem", &ApplicationInfo::operatingSystem, system);
}

int Application::TargetFrameRate() { return Info("Application::TargetFrameRate").targetFrameRate; }

void Application::SetTargetFrameRate(int framesPerSecond) {
  SetInfo("Application::SetTargetFrameRate", &ApplicationInfo::targetFrameRate, framesPerSecond);
}

int Application::ScreenSleepTimeout() {
  return Info("Application::ScreenSleepTimeout").sleepTimeout;
}

void Application::SetScreenSleepTimeout(int timeout) {
  // Stored without a range check, as the negative SleepTimeout values carry meanings of their own.
  SetInfo("Application::SetScreenSleepTimeout", &ApplicationInfo::sleepTimeout, timeout);
}

}  // namespace rs
