#include "framework/services/PublishManager.h"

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
  Engine* engine = Engine::Current();
  Registry* registry = engine ? engine->FindExtension<Registry>() : nullptr;
  return registry ? registry->live.Get() : nullptr;
}

void PublishManager::Reflect(FieldList<PublishManager>& f) {
  f.Field("releaseYear", &PublishManager::releaseYear);
  f.Field("releaseMonth", &PublishManager::releaseMonth);
  f.Field("releaseDay", &PublishManager::releaseDay);
  f.Field("releaseHour", &PublishManager::releaseHour);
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
  if (registry.live && registry.live.Get() != this) {
    GetGameObject().SetActive(false);
    return;
  }
  registry.live = this;
  releaseDate = DateTime::FromParts(releaseYear, releaseMonth, releaseDay, releaseHour);
  if (!releaseDate)
    throw std::invalid_argument("PublishManager: releaseYear " + std::to_string(releaseYear) +
                                ", releaseMonth " + std::to_string(releaseMonth) + ", releaseDay " +
                                std::to_string(releaseDay) + " and releaseHour " +
                                std::to_string(releaseHour) + " do not form a date and hour");
}

PublishManager& PublishManager::Live() {
  PublishManager* live = Instance();
  if (!live) throw std::logic_error("PublishManager: no publishing settings in the scene");
  return *live;
}

const std::string& PublishManager::Domain() { return Live().domain; }
const std::string& PublishManager::ControllerFolder() { return Live().controllerFolder; }
const std::string& PublishManager::GameFolder() { return Live().gameFolder; }

DateTime PublishManager::ReleaseDate() {
  PublishManager& live = Live();
  if (!live.releaseDate)
    throw std::logic_error("PublishManager: the release fields do not form a date");
  return *live.releaseDate;
}

void PublishManager::OpenProductPage() { Application::OpenURL(Live().androidProductPage); }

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

bool PublishManager::OpenFacebookPage() { return OpenWhenOnline(FacebookPage()); }
bool PublishManager::OpenInstagramPage() { return OpenWhenOnline(InstagramPage()); }
bool PublishManager::OpenTwitterPage() { return OpenWhenOnline(TwitterPage()); }
void PublishManager::OpenPolicyPage() { OpenWhenOnline(PolicyPage()); }

}  // namespace rs
