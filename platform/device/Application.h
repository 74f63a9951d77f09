#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace rs {

class UrlHandler;

/// What kind of network the device reports (the run's --offline gives NotReachable).
enum class NetworkReachability {
  NotReachable,
  ReachableViaCarrierDataNetwork,
  ReachableViaLocalAreaNetwork
};

/// The screen's sleep time-out values with a meaning of their own (others are seconds).
struct SleepTimeout {
  /// The screen never dims while the app runs.
  static constexpr int NeverSleep = -1;
  /// The device's own setting rules.
  static constexpr int SystemSetting = -2;
};

/// Application services of the device: the quit request and the handler asked before it goes
/// through. The backends end their frame loop after the frame in which a quit went through.
/// Each engine has its own; the static calls act on the current engine's. The information set
/// while one engine or none is alive (folders, network, product name, ...) is also where engines
/// made later start.
class Application {
 public:
  Application() = delete;

  /// Sets the function asked before the application quits; when it returns false the
  /// application keeps running. Null (the default) lets every quit through.
  static void SetWantsToQuit(std::function<bool()> handler);
  /// Asks to quit (the window's close button, the game's own quit): the wants-to-quit handler
  /// is asked first, and an exception escaping it is logged and lets the quit through. A quit
  /// asked from inside the handler is ignored.
  static void Quit();
  /// True once a quit went through.
  static bool IsQuitting();
  /// Forgets a quit that went through, for a new run in the same process; the handler stays.
  static void ResetQuit();

  /// Hands `url` to the system's handler (browser, store, mail client) and traces
  /// {"ev":"open_url","url":U}. Without a handler set (headless runs, tests) it is only traced.
  static void OpenURL(std::string_view url);
  /// Sets the handler OpenURL hands URLs to; null leaves URLs traced only.
  static void SetUrlHandler(std::shared_ptr<UrlHandler> handler);
  /// The handler set, or null.
  static UrlHandler* GetUrlHandler();

  /// The application's name as shown to users ("Rail Strike" until a scene's settings set it).
  static const std::string& ProductName();
  static void SetProductName(std::string name);
  /// The folder of the packaged data files (sounds, data texts); the source tree's assets
  /// folder until set at start-up.
  static const std::string& DataPath();
  static void SetDataPath(std::string path);
  /// The folder the app keeps downloaded copies in (the runner's --cache-dir); until set, the
  /// XDG cache folder: $XDG_CACHE_HOME/railstrike, else ~/.cache/railstrike (empty when
  /// neither variable is set). Nothing creates it here: whoever sets it makes sure it exists.
  static const std::string& TemporaryCachePath();
  static void SetTemporaryCachePath(std::string path);
  /// The device's network as last reported; ReachableViaLocalAreaNetwork until set.
  static NetworkReachability InternetReachability();
  static void SetInternetReachability(NetworkReachability reachability);
  /// Whether the app keeps running while it is in the background; true until set.
  static bool RunInBackground();
  static void SetRunInBackground(bool value);
  /// The device's model name; on the desktop the machine's hardware name (uname), unless set.
  static const std::string& DeviceModel();
  static void SetDeviceModel(std::string model);
  /// The operating system with its version; on the desktop uname's system and release, unless set.
  static const std::string& OperatingSystem();
  static void SetOperatingSystem(std::string system);

  /// The frame rate the app aims at; -1 (the platform's default) until set.
  static int TargetFrameRate();
  static void SetTargetFrameRate(int framesPerSecond);
  /// When the screen may dim: SleepTimeout::SystemSetting until set. The desktop window keeps
  /// the screen saver off while it reads NeverSleep.
  static int ScreenSleepTimeout();
  static void SetScreenSleepTimeout(int timeout);
};

}  // namespace rs
