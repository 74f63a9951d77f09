/*
 * Holds the running engine's publishing settings and answers static calls from them. Awake claims
 * the per-engine registry and turns the four release fields into a date. The static getters reach
 * the claimed component through Live, which throws when there is none, so they need Awake to have
 * run first. The social and policy pages pass through OpenWhenOnline, while the two store openers
 * go straight to the URL handler.
 */
#include "framework/services/PublishManager.h"

#include <cstdio>
#include <stdexcept>

#include "framework/ui/CommonUI.h"
#include "platform/core/Engine.h"
#include "platform/core/EngineExtension.h"
#include "platform/core/GameObject.h"
#include "platform/device/Application.h"

namespace rs {

/// One engine's live instance.
struct PublishManager::Registry : EngineExtension {
  Handle<PublishManager> live;
};

PublishManager* PublishManager::Instance() {
  // No engine and no registry yet both read as "no instance"; the registry is asked for by Awake,
  // not here.
  Engine* engine = Engine::Current();
  Registry* registry = engine ? engine->FindExtension<Registry>() : nullptr;
  return registry ? registry->live.Get() : nullptr;
}

// The members start at 0, which lies outside the ranges of year, month and day, so a scene has to
// author those three; hour 0 is valid and means midnight.
void PublishManager::Reflect(FieldList<PublishManager>& f) {
  // The calendar's own ranges; a day beyond its month's length is found when the date is built.
  f.Range("releaseYear", &PublishManager::releaseYear, 1, 9999);
  f.Range("releaseMonth", &PublishManager::releaseMonth, 1, 12);
  f.Range("releaseDay", &PublishManager::releaseDay, 1, 31);
  f.Range("releaseHour", &PublishManager::releaseHour, 0, 23);
  f.Field("domain", &PublishManager::domain);
  f.Field("controllerFolder", &PublishManager::controllerFolder);
  f.Field("gameFolder", &PublishManager::gameFolder);
  f.Field("androidProductPage", &PublishManager::androidProductPage);
  f.Field("facebookPage", &PublishManager::facebookPage);
  f.Field("instagramPage", &PublishManager::instagramPage);
  f.Field("twitterPage", &PublishManager::twitterPage);
  f.Field("policyPage", &PublishManager::policyPage);
}

void PublishManager::Awake() {
  Registry& registry = GetEngine().Extension<Registry>();
  // A duplicate leaves before its date is built, so bad release fields on it never throw.
  if (registry.live && registry.live.Get() != this) {
    GetGameObject().SetActive(false);
    return;
  }
  // The claim comes before the date check. If the check throws, this component stays the live one:
  // Domain and the page getters still answer, and ReleaseDate throws std::logic_error.
  registry.live = this;
  releaseDate = DateTime::FromParts(releaseYear, releaseMonth, releaseDay, releaseHour);
  if (!releaseDate)
    throw std::invalid_argument("PublishManager: " + ReleaseFieldsProblem(releaseYear, releaseMonth,
                                                                          releaseDay, releaseHour));
}

// Checks year, month, hour and then day, because the day's limit can only be worked out from a
// valid year and month. With both hour and day out of range, the hour is the one reported.
std::string PublishManager::ReleaseFieldsProblem(int year, int month, int day, int hour) {
  const auto outside = [](const char* field, int value, const char* what, int min, int max) {
    return std::string(field) + " " + std::to_string(value) + " is not " + what + " from " +
           std::to_string(min) + " to " + std::to_string(max);
  };
  if (year < 1 || year > 9999) return outside("releaseYear", year, "a year", 1, 9999);
  if (month < 1 || month > 12) return outside("releaseMonth", month, "a month", 1, 12);
  if (hour < 0 || hour > 23) return outside("releaseHour", hour, "an hour", 0, 23);
  // Finds the month's length by asking for its last day, from 31 downwards, until a date forms.
  // For 2027-02 the days 31, 30 and 29 are refused and the loop ends at 28, which needs no test
  // since every month has it.
  int days = 31;
  while (days > 28 && !DateTime::FromParts(year, month, days)) --days;
  if (day < 1 || day > days) {
    // Year and month have passed their range checks, so the text is 7 characters and its
    // terminator, such as "2027-02".
    char yearMonth[16];
    std::snprintf(yearMonth, sizeof yearMonth, "%04d-%02d", year, month);
    return "releaseDay " + std::to_string(day) + " is not a day of " + yearMonth + " (1 to " +
           std::to_string(days) + ")";
  }
  return {};
}

PublishManager& PublishManager::Live() {
  PublishManager* live = Instance();
  if (!live) throw std::logic_error("PublishManager: no publishing settings in the scene");
  return *live;
}

// These getters return references into the live component, so a caller that may outlast it needs
// its own copy.
const std::string& PublishManager::Domain() { return Live().domain; }
const std::string& PublishManager::ControllerFolder() { return Live().controllerFolder; }
const std::string& PublishManager::GameFolder() { return Live().gameFolder; }

DateTime PublishManager::ReleaseDate() {
  PublishManager& live = Live();
  // Empty when Awake claimed the place but the release fields formed no date.
  if (!live.releaseDate)
    throw std::logic_error("PublishManager: the release fields do not form a date");
  return *live.releaseDate;
}

void PublishManager::OpenProductPage() { Application::OpenURL(Live().androidProductPage); }

// Uses a constant address, so unlike OpenProductPage it works without an instance.
void PublishManager::OpenDeveloperStore() { Application::OpenURL(AndroidDeveloperStore); }

const std::string& PublishManager::FacebookPage() { return Live().facebookPage; }
const std::string& PublishManager::InstagramPage() { return Live().instagramPage; }
const std::string& PublishManager::TwitterPage() { return Live().twitterPage; }
const std::string& PublishManager::PolicyPage() { return Live().policyPage; }

bool PublishManager::OpenWhenOnline(const std::string& url) {
  if (Application::InternetReachability() == NetworkReachability::NotReachable) {
    CommonUI::ShowInternetCautionScreen();
    return false;
  }
  Application::OpenURL(url);
  return true;
}

// The address is read before the network test, so a missing instance throws even when the device
// is offline.
bool PublishManager::OpenFacebookPage() { return OpenWhenOnline(FacebookPage()); }
bool PublishManager::OpenInstagramPage() { return OpenWhenOnline(InstagramPage()); }
bool PublishManager::OpenTwitterPage() { return OpenWhenOnline(TwitterPage()); }
void PublishManager::OpenPolicyPage() { OpenWhenOnline(PolicyPage()); }

}  // namespace rs
