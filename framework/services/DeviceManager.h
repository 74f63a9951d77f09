#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "framework/services/EngineSingleton.h"
#include "platform/core/Component.h"
#include "platform/routines/Routine.h"

namespace rs {

/// The framework's questions about the device: the screen's size and shape and the screen class
/// that picks a layout variant, physical size, density and canvas conversions, the network, the
/// Android version, other installed apps, the user's country and vibration. One manager per
/// run, in the first scene; every operation is static. The screen figures are taken once, when
/// the manager is created, and read 0 (no class holds) before that.
class DeviceManager : public Component {
 public:
  /// Lowest ratio of each screen class (long side / short side).
  static constexpr float kGalaxyScreenRatio = 1.9f;
  static constexpr float kStandardScreenRatio = 1.7f;
  static constexpr float kGalaxyTabScreenRatio = 1.45f;
  /// The frame rate the app aims at from start-up.
  static constexpr int kTargetFrameRate = 60;
  /// The length of a vibration unless one is given.
  static constexpr int kDefaultVibrateMilliseconds = 300;
  /// The density that density-independent pixels are measured against.
  static constexpr float kReferenceDpi = 160;

  /// The live manager, or null.
  static DeviceManager* Instance() { return EngineSingleton<DeviceManager>::Get(); }

  /// Long side / short side of the screen in pixels, taken in the orientation at start-up
  /// (about 1.78 on a 16:9 phone held either way); 0 before a manager was created.
  static float ScreenRatio();
  /// The display's native width and height in pixels at start-up.
  static float ScreenWidth();
  static float ScreenHeight();
  /// The screen's diagonal in inches; 0 when the device reports no density.
  static float DiagonalInches();
  /// True during the first frame after start-up, false afterwards.
  static bool ResolutionChanged();

  /// Screen classes by ScreenRatio r; exactly one holds for any r > 0, none for r = 0.
  /// r >= 1.9: tall phones.
  static bool GalaxyScreen();
  /// 1.7 <= r < 1.9: 16:9 phones.
  static bool StandardScreen();
  /// 1.45 <= r < 1.7: 16:10 and 3:2 tablets.
  static bool GalaxyTabScreen();
  /// 0 < r < 1.45: 4:3 tablets.
  static bool IpadScreen();

  /// True when the screen is held landscape-left or landscape-right (now, not at start-up).
  static bool Landscape();
  /// True when any network is reachable.
  static bool InternetEnabled();
  /// Asks the device to switch wifi on or off; never fails, and changes nothing where refused
  /// (always on the desktop).
  static void SetInternetEnabled(bool enabled);

  /// dpi x dp / 160.
  static float ConvertDpToPx(float dp);
  /// px x 160 / dpi.
  static float ConvertPxToDp(float px);
  /// Screen pixels for a canvas length along x (screen width / canvas width x length); needs
  /// the shared user interface (CommonUI), as do the three below.
  static float ConvertCanvasToScreenX(float canvasLength);
  /// Screen pixels for a canvas length along y.
  static float ConvertCanvasToScreenY(float canvasLength);
  /// Canvas units for a length in screen pixels along x.
  static float ConvertScreenToCanvas(float screenLength);
  /// Canvas height / the scaler's reference height x `referenceLength`.
  static float ScaleCanvasLengthReferenceToDevice(float referenceLength);

  /// Reads the Android API level from the operating-system description into `version`: the two
  /// characters after the first "-" (the first two characters when there is none), parsed as
  /// an int. Returns false, leaving `version` alone, when they are no number. Levels of three
  /// digits give their first two.
  static bool GetAndroidVersionNum(int& version);
  /// The same on a given description.
  static bool ParseAndroidVersionNum(std::string_view operatingSystem, int& version);
  /// True when the device knows the package; never fails.
  static bool IsPackageInstalled(std::string_view packageName);

  /// The English name of the country of the device's default locale ("United States" for
  /// en_US). Throws RegionError when the locale names no country or one the region tables do
  /// not know.
  static std::string GetCountryName();
  /// The English country names of every specific culture the region tables know, in their
  /// order, each name once.
  static std::vector<std::string> GetCountryList();

  /// Vibrates for `millisec` unless sound is muted (SoundManager::Mute, start-up mute included).
  static void Vibrate(int millisec = kDefaultVibrateMilliseconds);

  /// Claims the manager's place (a duplicate switches its object off), takes the screen's
  /// figures, keeps the screen awake, aims at 60 frames a second and marks the first frame.
  void Awake() override;

 private:
  static Routine ResolutionChangedRoutine();
};

}  // namespace rs
