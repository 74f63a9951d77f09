#pragma once

#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

namespace rs::test {

/// Shared log of hook calls, "Object.Hook", in call order.
inline std::vector<std::string>& Calls() {
  static std::vector<std::string> calls;
  return calls;
}

/// A component that writes each lifecycle hook it receives into Calls().
class Recorder : public Component {
 public:
  void Awake() override { Record("Awake"); }
  void OnEnable() override { Record("OnEnable"); }
  void Start() override { Record("Start"); }
  void Update() override { Record("Update"); }
  void FixedUpdate() override { Record("FixedUpdate"); }
  void LateUpdate() override { Record("LateUpdate"); }
  void OnDisable() override { Record("OnDisable"); }
  void OnDestroy() override { Record("OnDestroy"); }
  bool recordFrames = true;

 private:
  void Record(const char* hook) {
    const std::string h = hook;
    if (!recordFrames && (h == "Update" || h == "FixedUpdate" || h == "LateUpdate")) return;
    Calls().push_back(Name() + "." + h);
  }
};

}  // namespace rs::test
