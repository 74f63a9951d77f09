#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Reflection.h"
#include "platform/device/DateTime.h"

namespace rs {

/// The app's publishing facts, set per game in the scene: its release date and hour, its store
/// page and the folders of the maker's web server. One per scene; a duplicate switches its own
/// object off when created.
class PublishManager : public Component {
 public:
  /// The maker's developer page in the app store.
  static constexpr const char* AndroidDeveloperStore =
      "https://play.google.com/store/apps/developer?id=Rail+Strike+Studio";
  /// The store's product-page address up to and including "id="; a package name appended to it
  /// gives that app's page.
  static constexpr const char* AndroidStorePrefix =
      "https://play.google.com/store/apps/details?id=";

  /// The app's release date and hour, local time.
  int releaseYear = 0;
  int releaseMonth = 0;
  int releaseDay = 0;
  int releaseHour = 0;
  /// Root address of the maker's web server.
  std::string domain = "https://www.railstrike.example";
  /// Folder on that server holding the cross-promotion catalogue files.
  std::string controllerFolder;
  /// A further folder name on that server, published for the game.
  std::string gameFolder;
  /// Full address of this app's product page in the store.
  std::string androidProductPage;
  /// The maker's pages on three social networks and its privacy-policy page.
  std::string facebookPage = "https://www.facebook.com/railstrikestudio";
  std::string instagramPage = "https://www.instagram.com/railstrikestudio";
  std::string twitterPage = "https://twitter.com/railstrikestudio";
  std::string policyPage = "https://www.railstrike.example/privacy-policy";

  static void Reflect(FieldList<PublishManager>& f);

  /// The running engine's live instance, or null before one was created.
  static PublishManager* Instance();
  /// The live instance's fields; throw std::logic_error when there is none.
  static const std::string& Domain();
  static const std::string& ControllerFolder();
  static const std::string& GameFolder();
  /// The release date and hour, minute and second 0. Throws std::logic_error when there is no
  /// instance or its release fields did not form a date.
  static DateTime ReleaseDate();
  /// Opens the app's store page with the system's URL handler, without a connection test;
  /// throws std::logic_error when there is no instance.
  static void OpenProductPage();
  /// Opens the maker's developer page in the store, without a connection test.
  static void OpenDeveloperStore();

  /// The live instance's social and policy page addresses; throw std::logic_error when there
  /// is none.
  static const std::string& FacebookPage();
  static const std::string& InstagramPage();
  static const std::string& TwitterPage();
  static const std::string& PolicyPage();
  /// Open the maker's social page when the device reports any network and return true;
  /// offline they show the shared no-internet dialog instead, open nothing and return false.
  static bool OpenFacebookPage();
  static bool OpenInstagramPage();
  static bool OpenTwitterPage();
  /// Opens the privacy-policy page when online; offline shows the no-internet dialog instead.
  static void OpenPolicyPage();

  /// Claims Instance (a duplicate switches its object off), then builds the release date; release
  /// fields that form no date and hour throw std::invalid_argument naming the first bad one.
  void Awake() override;
  /// What is wrong with these release fields, naming the first field at fault ("releaseDay 30
  /// is not a day of 2027-02 (1 to 28)"); empty when they form a date and hour.
  static std::string ReleaseFieldsProblem(int year, int month, int day, int hour);

 private:
  struct Registry;
  static PublishManager& Live();
  /// Opens `url` when the device reports a network; otherwise shows the no-internet dialog.
  static bool OpenWhenOnline(const std::string& url);

  std::optional<DateTime> releaseDate;
};

}  // namespace rs
