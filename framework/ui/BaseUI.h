#pragma once

#include <map>
#include <stdexcept>
#include <string>
#include <typeinfo>
#include <vector>

#include "framework/ui/BaseScreen.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Reflection.h"

namespace rs {

class Canvas;

/// A container of screens inside one canvas: at creation it makes one screen from each
/// template, stretched over the container, finds them by class and routes the back key to the
/// topmost visible one. Later screens are drawn over earlier ones. A concrete container derives
/// from it and is placed on the canvas object with its templates set in the scene.
class BaseUI : public Component {
 public:
  ~BaseUI() override = 0;

  /// The canvas on the container's own object, taken at creation; null when there is none.
  rs::Canvas* Canvas() const;

  /// Calls each screen's Init in order, then hides it; afterwards every screen is hidden.
  void Init();
  /// Sets every screen's object active or inactive, in order.
  void SetScreensActive(bool value);
  /// The screen whose run-time class has the simple name of T; throws std::out_of_range when
  /// no template made one (a base class such as BaseScreen is not found either). Null when
  /// that screen has been destroyed or is not a T.
  template <class T>
  T* GetScreen() const {
    static const std::string key = SimpleClassName(typeid(T));
    return dynamic_cast<T*>(screenList.at(key).Get());
  }
  /// GetScreen<T>()->Show(); showing is the screen's own business.
  template <class T>
  void ShowScreen() const {
    if (T* screen = GetScreen<T>()) screen->Show();
  }
  /// Hands the back key to the last screen whose object is active in the hierarchy; nothing
  /// happens when none is.
  virtual void OnClickBackButton();

  /// The class name without namespaces or template arguments ("rs::CautionScreen" gives
  /// "CautionScreen").
  static std::string SimpleClassName(const std::type_info& type);

  /// Editor fields: screenTemplates.
  static void Reflect(FieldList<BaseUI>& f);

  /// One template per screen; each template's root carries a rectangular element and a
  /// BaseScreen component.
  std::vector<Handle<GameObject>> screenTemplates;

 protected:
  /// The creation step: makes the screens from the templates (see the class comment) and then
  /// activates them all, so each screen's own creation step runs before Init hides it.
  void Awake() override;

  /// The created screens, in template order (the drawing order).
  std::vector<Handle<BaseScreen>> screens;
  /// The created screens by the simple name of their run-time class; a later screen of a class
  /// replaces an earlier one here, both stay in `screens`.
  std::map<std::string, Handle<BaseScreen>> screenList;

 private:
  Handle<rs::Canvas> canvas_;
};

}  // namespace rs
