#pragma once

#include <functional>
#include <string>
#include <vector>

#include "framework/services/EngineSingleton.h"
#include "framework/ui/CautionScreen.h"
#include "framework/ui/LogoScreen.h"
#include "framework/ui/RateAppScreen.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Reflection.h"
#include "platform/math/Vector.h"

namespace rs {

class Camera;
class CanvasScaler;
class RectTransform;

/// The framework's shared user-interface root: one canvas below the app lifecycle manager that
/// holds the start-up logo, a dimming blind, the message dialogs (caution, advertising caution,
/// no-internet, forced update, exit) and the rate-the-app screen. It answers the back key for
/// them before the game sees it, and converts positions between world, screen and canvas.
/// Dialogs are traced as {"ev":"dialog","name":N,"shown":B}.
class CommonUI : public Component {
 public:
  static constexpr const char* adCautionHead = "Is there no advertising?";
  static constexpr const char* adCautionBody = "Sorry, Ad inventory is missing";
  static constexpr const char* forceUpdateHead = "New version available";
  static constexpr const char* forceUpdateBody = "Please, update app to new version";
  /// "{0}" stands for the application's product name.
  static constexpr const char* exitHead = "Quit {0}?";
  static constexpr const char* exitBody = "Would you like to quit the game?";

  /// The live root, or null.
  static CommonUI* Instance() { return EngineSingleton<CommonUI>::Get(); }
  /// The canvas scaler on the root's object.
  static CanvasScaler* ReferenceScaler();
  /// The canvas height in reference units when the canvas is fitted to the screen's width:
  /// reference width x screen height / screen width.
  static float CanvasHeight();
  /// Width and height of the canvas rectangle.
  static Vector2 RectSize();
  /// The canvas rectangle's size delta.
  static Vector2 Size();

  static void ShowBlind();
  static void HideBlind();
  /// The general dialog with the given texts and OK only; OK closes it.
  static void ShowCautionScreen(const std::string& head, const std::string& body);
  /// The advertising caution; shown only while the device reports a network connection.
  static void ShowAdCautionScreen();
  /// The no-internet dialog with the texts of its template; OK closes it.
  static void ShowInternetCautionScreen();
  /// The forced update: OK (and the back key) opens the store page and shows the dialog again.
  static void ShowForceUpdateScreen();
  /// The quit confirmation: "Quit <product name>?"; yes quits the application, no closes.
  static void ShowExitScreen();
  /// The rate-the-app screen with the caller's not-now action.
  static void ShowRateAppScreen(std::function<void()> notNowAction);
  /// True while the logo, a dialog or the rate-the-app screen covers the game; false without a
  /// live root. Presses the game reads straight from the input then belong to that cover.
  static bool ModalShown();

  /// A world position as a canvas position through the scene's main camera; (0, 0) without one.
  static Vector2 WorldToCanvasPos(Vector3 worldPos);
  /// A canvas position as a world (screen pixel) position.
  static Vector3 CanvasToWorldPos(Vector2 canvasPos);
  /// The canvas position of an element in its own canvas, in the probe's canvas coordinates.
  static Vector2 GetStandardCanvasPos(RectTransform& rect);
  /// A screen position as a canvas position.
  static Vector2 GetCanvasPosByScreenPos(Vector3 screenPos);
  /// A canvas position as a screen position (the same as CanvasToWorldPos).
  static Vector3 GetScreenPosByCanvasPos(Vector2 canvasPos);

  /// The back key: closes the no-internet dialog, else the caution dialog (which re-opens a
  /// forced update), else the rate-the-app screen's top box; true when one of them took the key.
  /// The exit dialog is not in this chain.
  bool OnClickBackButton();

  /// Claims the root's place (a duplicate switches its object off), shows the logo and the
  /// preload objects and hides the blind.
  void Awake() override;
  /// Hides the preload objects after their first frame.
  void Start() override;

  /// Editor fields: canvasPosReference, blind, logoScreen, preloadObjects, cautionScreen,
  /// internetCautionScreen, rateAppScreen, exitScreen.
  static void Reflect(FieldList<CommonUI>& f);

  /// A child element used as the conversions' probe; its anchors and pivot define the canvas
  /// coordinates they return.
  Handle<RectTransform> canvasPosReference;
  Handle<GameObject> blind;
  Handle<LogoScreen> logoScreen;
  /// Shown for the first frame only.
  std::vector<Handle<GameObject>> preloadObjects;
  Handle<CautionScreen> cautionScreen;
  Handle<CautionScreen> internetCautionScreen;
  Handle<RateAppScreen> rateAppScreen;
  Handle<CautionScreen> exitScreen;

 private:
  static CommonUI& Live(const char* operation);
  static RectTransform& Probe(const char* operation);
  static bool Shown(const Component* dialog);

  Handle<CanvasScaler> referenceScaler;
  Handle<RectTransform> rectTrans;
  Handle<Camera> mainCamera;  // the scene camera the world conversions use, found on first use
};

}  // namespace rs
