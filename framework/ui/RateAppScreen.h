#pragma once

#include <functional>
#include <string>

#include "framework/ui/RateAppBox.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Reflection.h"

namespace rs {

class Button;

/// The rate-the-app screen: the rating box, and a box asking whether to write a feedback mail.
/// Four stars or more open the store page; one to three offer a mail to the support address,
/// pre-filled with the device model and operating system.
class RateAppScreen : public Component {
 public:
  using Callback = std::function<void()>;

  /// The support address the feedback mail goes to unless the scene sets another.
  static constexpr const char* kDefaultMailAddress = "support@railstrike.example";

  /// Activates the screen, shows the rating box with the caller's not-now action and hides the
  /// feedback-mail box.
  void Show(Callback notNowAction);
  /// Closes the rating box when it is shown (the caller's not-now action does not run), else
  /// answers the feedback question with no.
  void OnClickBackButton();
  /// The rating box's submit: 0 stars does nothing; 1 to 3 ask for a feedback mail; 4 or more
  /// open the store page and hide the screen.
  void OnClickSubmitButton(int starNum);
  /// Opens a feedback mail to the support address in the mail client, then hides the screen.
  void OnClickYesButton();
  /// Hides the screen.
  void OnClickNoButton();

  /// The mailto link OnClickYesButton opens: the subject as it stands, the body escaped for a URL
  /// with every space as "%20".
  static std::string MailLink(const std::string& address, const std::string& subject,
                              const std::string& body);

  /// Subject and escaped body of the last feedback mail.
  const std::string& MailSubject() const { return mailSubject; }
  const std::string& MailBody() const { return mailBody; }

  /// Wires the box's close and submit actions and the two feedback buttons.
  void Awake() override;

  /// Editor fields: rateAppBox, sendEmailBox, yesButton, noButton, mailAddress.
  static void Reflect(FieldList<RateAppScreen>& f);

  Handle<RateAppBox> rateAppBox;
  Handle<GameObject> sendEmailBox;
  Handle<Button> yesButton;
  Handle<Button> noButton;

 private:
  void Hide();

  std::string mailAddress = kDefaultMailAddress;
  std::string mailSubject;
  std::string mailBody;
};

}  // namespace rs
