#pragma once

#include <functional>
#include <vector>

#include "framework/ui/RateStar.h"
#include "platform/core/Component.h"
#include "platform/core/MulticastAction.h"
#include "platform/core/Reflection.h"

namespace rs {

class Button;
class Text;

/// The rating box of the rate-the-app screen: star buttons, "not now" and submit. Submit is
/// enabled only while at least one star is lit; submitting records that the app was rated.
class RateAppBox : public Component {
 public:
  using Callback = std::function<void()>;

  /// Keeps the caller's not-now action, activates the box and puts every star out.
  void Show(Callback notNowAction);
  /// Lights the first `starNum` stars and puts the others out; submit is enabled exactly when
  /// `starNum` is not 0.
  void OnClickStar(int starNum);
  /// Runs the caller's not-now action if set, then closes.
  void OnClickNotNowButton();
  /// Stores "RateApp" as true and raises SubmitAction with the number of stars lit from the
  /// first up to the first unlit one. The box stays open.
  void OnClickSubmitButton();
  /// Closes without the not-now action.
  void OnClickBackButton() { Close(); }

  /// Wires the star, not-now and submit buttons.
  void Awake() override;
  /// Starts with submit disabled.
  void Start() override;

  /// Editor fields: notNowButton, submitButton, submitText, rateStars, rateStarButtons.
  static void Reflect(FieldList<RateAppBox>& f);

  Handle<Button> notNowButton;
  Handle<Button> submitButton;
  Handle<Text> submitText;
  /// The stars, first = one star.
  std::vector<Handle<RateStar>> rateStars;
  /// The star buttons, in the same order.
  std::vector<Handle<Button>> rateStarButtons;
  /// Raised with the number of stars given.
  MulticastAction<int> SubmitAction;
  /// Raised after the box closes.
  MulticastAction<> CloseAction;

 private:
  void SetSubmitEnabled(bool enabled);
  void Close();

  Callback NotNowAction;
};

}  // namespace rs
