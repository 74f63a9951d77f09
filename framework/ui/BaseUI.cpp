/*
 * Builds a container's screens from its templates and forwards preparation and the back key to
 * them. Awake copies each template under the container and records the screen by template index
 * and by class name; it leaves the screens active, and a later Init call prepares and hides them.
 * Screen lookups need Awake to have run, since it fills both collections.
 */
#include "framework/ui/BaseUI.h"

#include "framework/ui/RectTransformExtensions.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

#include <cxxabi.h>

#include <cstdlib>

namespace rs {

namespace {

std::string WithoutClone(std::string name) {
  static const std::string clone = "(Clone)";
  // The search resumes where the text was cut, so "Shop(Clone)(Clone)" becomes "Shop".
  for (size_t at = name.find(clone); at != std::string::npos; at = name.find(clone, at))
    name.erase(at, clone.size());
  return name;
}

}  // namespace

BaseUI::~BaseUI() = default;

rs::Canvas* BaseUI::Canvas() const { return canvas_.Get(); }

void BaseUI::Reflect(FieldList<BaseUI>& f) { f.Field("screenTemplates", &BaseUI::screenTemplates); }

std::string BaseUI::SimpleClassName(const std::type_info& type) {
  int status = 0;
  // The demangler allocates the returned buffer with malloc, so it is freed below once the text is
  // copied; on failure the raw type name is used instead.
  char* readable = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
  std::string name = status == 0 && readable ? readable : type.name();
  std::free(readable);
  // Template arguments go first because they may contain "::" themselves: "rs::Box<rs::Item>"
  // becomes "rs::Box" and then "Box".
  if (const size_t arguments = name.find('<'); arguments != std::string::npos)
    name.resize(arguments);
  if (const size_t scope = name.rfind("::"); scope != std::string::npos) name.erase(0, scope + 2);
  return name;
}

void BaseUI::Awake() {
  canvas_ = GetGameObject().GetComponent<rs::Canvas>();
  // Sized up front so that a skipped template leaves an empty handle and the later screens keep
  // their template's index.
  screens.assign(screenTemplates.size(), Handle<BaseScreen>());
  screenList.clear();
  for (size_t i = 0; i < screenTemplates.size(); ++i) {
    const GameObject* screenTemplate = screenTemplates[i].Get();
    if (!screenTemplate) {
      Log::Error("Screen template " + std::to_string(i) + " of " + GetGameObject().Path() +
                 " is not set");
      continue;
    }
    GameObject& copy = GetEngine().Instantiate(*screenTemplate, &GetTransform());
    if (RectTransform* rect = RectTransform::Of(copy.GetTransform()))
      RectTransformExtensions::SetFullScreen(*rect);
    else
      Log::Error("Screen " + copy.Path() + " has no rectangular element");
    copy.SetName(WithoutClone(copy.Name()));
    BaseScreen* screen = copy.GetComponent<BaseScreen>();
    if (!screen) {
      Log::Error("Screen " + copy.Path() + " has no BaseScreen component");
      continue;
    }
    screens[i] = screen;
    screenList[SimpleClassName(typeid(*screen))] = screen;
  }
  SetScreensActive(true);
}

void BaseUI::Init() {
  for (auto& handle : screens)
    if (BaseScreen* screen = handle.Get()) {
      screen->Init();
      screen->GetGameObject().SetActive(false);
    }
}

void BaseUI::SetScreensActive(bool value) {
  for (auto& handle : screens)
    if (BaseScreen* screen = handle.Get()) screen->GetGameObject().SetActive(value);
}

void BaseUI::OnClickBackButton() {
  // Walks from the last index down to 0; the test precedes the decrement, so an empty list never
  // wraps the unsigned index.
  for (size_t i = screens.size(); i-- > 0;) {
    BaseScreen* screen = screens[i].Get();
    if (screen && screen->GetGameObject().ActiveInHierarchy()) {
      screen->OnClickBackButton();
      return;
    }
  }
}

}  // namespace rs
