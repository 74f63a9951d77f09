/*
 * Takes the screen's figures once at start-up and answers later questions from them, and passes
 * questions about locale, network, packages and vibration on to the platform. Awake is the one
 * writer of the size figures, which live in a DeviceFigures extension on the engine, so each
 * engine has its own set. The static readers go through Figures(), and the four screen classes are
 * all worked out from the stored ratio. Landscape and the pixel, dp and canvas conversions ask
 * Screen afresh on each call, so they can differ from the start-up figures.
 */
#include "framework/services/DeviceManager.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <stdexcept>
#include <string>

#include "framework/services/SoundManager.h"
#include "framework/ui/CommonUI.h"
#include "platform/core/Engine.h"
#include "platform/core/EngineExtension.h"
#include "platform/device/Application.h"
#include "platform/device/PhoneBridge.h"
#include "platform/device/Region.h"
#include "platform/device/Screen.h"
#include "platform/device/Vibration.h"
#include "platform/ui/CanvasScaler.h"

namespace rs {

namespace {

/// The screen's figures as the engine's manager took them at start-up.
struct DeviceFigures : EngineExtension {
  float screenRatio = 0;
  float screenWidth = 0;
  float screenHeight = 0;
  float diagonalInches = 0;
  bool resolutionChanged = false;
};

// Looks the figures up without creating them. With no running engine, or none whose manager has
// woken, it returns the shared all-zero `none`, so the readers below need no null check.
const DeviceFigures& Figures() {
  static const DeviceFigures none;
  const Engine* engine = Engine::Current();
  const DeviceFigures* figures = engine ? engine->FindExtension<DeviceFigures>() : nullptr;
  return figures ? *figures : none;
}

// The writing counterpart of Figures(): it returns null instead of a shared default, because a
// write must never land in an object that stands for "no figures".
DeviceFigures* MutableFigures() {
  Engine* engine = Engine::Current();
  return engine ? engine->FindExtension<DeviceFigures>() : nullptr;
}

constexpr size_t kVersionDigits = 2;

}  // namespace

void DeviceManager::Awake() {
  // A duplicate manager leaves here, before it can overwrite the figures taken by the first one or
  // start a second routine.
  if (!EngineSingleton<DeviceManager>::Claim(*this)) return;
  // Extension hands back a reference to write through, while the readers use FindExtension and
  // cope with null.
  DeviceFigures& figures = GetEngine().Extension<DeviceFigures>();
  const auto width = static_cast<float>(Screen::Width(GetEngine()));
  const auto height = static_cast<float>(Screen::Height(GetEngine()));
  // The long side over the short one, whichever way the device is held.
  const ScreenOrientation orientation = Screen::Orientation(GetEngine());
  const bool landscape = orientation == ScreenOrientation::LandscapeLeft ||
                         orientation == ScreenOrientation::LandscapeRight;
  // A portrait 1080 x 1920 screen gives 1920 / 1080 = 1.78, and the same screen held landscape,
  // 1920 x 1080, gives 1.78 too.
  figures.screenRatio = landscape ? width / height : height / width;
  figures.screenWidth = width;
  figures.screenHeight = height;
  const float dpi = Screen::Dpi(GetEngine());
  // The pixel diagonal divided by pixels per inch: 1080 x 1920 at 440 dpi is about 2203 / 440 =
  // 5.0 inches. A density of 0 would divide by zero, so it yields 0.
  figures.diagonalInches = dpi > 0 ? std::sqrt(width * width + height * height) / dpi : 0.0f;
  Application::SetScreenSleepTimeout(SleepTimeout::NeverSleep);
  Application::SetTargetFrameRate(kTargetFrameRate);
  StartCoroutine(ResolutionChangedRoutine());
}

// Raises the flag, waits for one resumption, then lowers it, which makes ResolutionChanged a pulse
// and not a lasting state.
Routine DeviceManager::ResolutionChangedRoutine() {
  if (DeviceFigures* figures = MutableFigures()) figures->resolutionChanged = true;
  co_yield nullptr;
  // The figures are looked up again after the wait, since a pointer kept across the yield could
  // outlive the engine that owned it.
  if (DeviceFigures* figures = MutableFigures()) figures->resolutionChanged = false;
}

float DeviceManager::ScreenRatio() { return Figures().screenRatio; }
float DeviceManager::ScreenWidth() { return Figures().screenWidth; }
float DeviceManager::ScreenHeight() { return Figures().screenHeight; }
float DeviceManager::DiagonalInches() { return Figures().diagonalInches; }
bool DeviceManager::ResolutionChanged() { return Figures().resolutionChanged; }

bool DeviceManager::GalaxyScreen() { return ScreenRatio() >= kGalaxyScreenRatio; }

// The classes are half-open ranges that share their bounds, so a ratio of exactly 1.7 belongs here
// and not to GalaxyTabScreen. Changing one constant moves both neighbouring classes.
bool DeviceManager::StandardScreen() {
  const float r = ScreenRatio();
  return r >= kStandardScreenRatio && r < kGalaxyScreenRatio;
}

// A 2560 x 1600 tablet has ratio 1.6 and falls in this class.
bool DeviceManager::GalaxyTabScreen() {
  const float r = ScreenRatio();
  return r >= kGalaxyTabScreenRatio && r < kStandardScreenRatio;
}

// The test for r > 0 keeps the "no manager yet" value of 0 out of this class. A 2048 x 1536
// screen, ratio 1.33, belongs to it.
bool DeviceManager::IpadScreen() {
  const float r = ScreenRatio();
  return r > 0 && r < kGalaxyTabScreenRatio;
}

bool DeviceManager::Landscape() {
  const ScreenOrientation orientation = Screen::Orientation();
  return orientation == ScreenOrientation::LandscapeLeft ||
         orientation == ScreenOrientation::LandscapeRight;
}

bool DeviceManager::InternetEnabled() {
  return Application::InternetReachability() != NetworkReachability::NotReachable;
}

void DeviceManager::SetInternetEnabled(bool enabled) { PhoneBridge::SetWifiEnabled(enabled); }

// At 320 dpi, 10 dp become 320 x 10 / 160 = 20 pixels; ConvertPxToDp turns the 20 back into 10.
float DeviceManager::ConvertDpToPx(float dp) { return Screen::Dpi() * dp / kReferenceDpi; }

float DeviceManager::ConvertPxToDp(float px) { return px * kReferenceDpi / Screen::Dpi(); }

// On a screen 1080 pixels wide with a canvas 720 units wide, the factor is 1.5 and a length of 100
// gives 150 pixels.
float DeviceManager::ConvertCanvasToScreenX(float canvasLength) {
  return static_cast<float>(Screen::Width()) / CommonUI::RectSize().x * canvasLength;
}

float DeviceManager::ConvertCanvasToScreenY(float canvasLength) {
  return static_cast<float>(Screen::Height()) / CommonUI::RectSize().y * canvasLength;
}

// The inverse of ConvertCanvasToScreenX. It uses the widths alone, so it matches
// ConvertCanvasToScreenY only where both axes have the same scale.
float DeviceManager::ConvertScreenToCanvas(float screenLength) {
  return screenLength / (static_cast<float>(Screen::Width()) / CommonUI::RectSize().x);
}

// With a reference height of 1280 and a canvas height of 1600, a length of 80 becomes 1.25 x 80 =
// 100. A missing scaler is reported by an exception, as there is no reference height to divide by.
float DeviceManager::ScaleCanvasLengthReferenceToDevice(float referenceLength) {
  const CanvasScaler* scaler = CommonUI::ReferenceScaler();
  if (!scaler)
    throw std::logic_error(
        "DeviceManager::ScaleCanvasLengthReferenceToDevice: CommonUI has no referenceScaler");
  return CommonUI::RectSize().y / scaler->ReferenceResolution().y * referenceLength;
}

bool DeviceManager::GetAndroidVersionNum(int& version) {
  return ParseAndroidVersionNum(Application::OperatingSystem(), version);
}

// A description containing "API-29" gives 29, and "API-9 " gives 9 once the blank is trimmed. A
// hyphen at the very end leaves no digits and returns false.
bool DeviceManager::ParseAndroidVersionNum(std::string_view operatingSystem, int& version) {
  const size_t hyphen = operatingSystem.find('-');
  std::string_view digits = hyphen == std::string_view::npos
                                ? operatingSystem.substr(0, kVersionDigits)
                                : operatingSystem.substr(hyphen + 1, kVersionDigits);
  // Read as an integer with optional surrounding blanks and sign.
  auto blank = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
  while (!digits.empty() && blank(digits.front())) digits.remove_prefix(1);
  while (!digits.empty() && blank(digits.back())) digits.remove_suffix(1);
  // std::from_chars accepts a leading minus but not a plus, so the plus is removed by hand.
  if (!digits.empty() && digits.front() == '+') digits.remove_prefix(1);
  if (digits.empty()) return false;
  int parsed = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), parsed);
  // from_chars stops at the first character it can't use, so the end is checked too: "1a" would
  // otherwise pass as 1. `version` is written only after this test.
  if (error != std::errc() || end != digits.data() + digits.size()) return false;
  version = parsed;
  return true;
}

bool DeviceManager::IsPackageInstalled(std::string_view packageName) {
  return PhoneBridge::IsPackageInstalled(packageName);
}

std::string DeviceManager::GetCountryName() {
  const std::string locale = PhoneBridge::DefaultLocale();
  const std::string country = PhoneBridge::CountryOf(locale);
  // An empty country is refused before the lookup, so the message can tell "no country in the
  // locale" from "a country the tables don't know".
  if (country.empty())
    throw RegionError("DeviceManager::GetCountryName: the device's locale \"" + locale +
                      "\" names no country");
  try {
    return Region::EnglishName(country);
  } catch (const RegionError& e) {
    // Thrown anew to add the device's locale to the message, keeping the type that callers catch.
    throw RegionError("DeviceManager::GetCountryName: the device's locale \"" + locale +
                      "\": " + e.what());
  }
}

std::vector<std::string> DeviceManager::GetCountryList() {
  std::vector<std::string> list;
  // The linear search keeps the first occurrence of each name and so the order of the source; a
  // name is moved out only after it was found to be new.
  for (std::string& name : Region::SpecificCultureEnglishNames())
    if (std::find(list.begin(), list.end(), name) == list.end()) list.push_back(std::move(name));
  return list;
}

void DeviceManager::Vibrate(int millisec) {
  // The mute is asked at each call, so a change of the sound setting applies to the next
  // vibration.
  if (SoundManager::Mute()) return;
  Vibration::Vibrate(millisec);
}

}  // namespace rs
