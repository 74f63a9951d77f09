#pragma once

#include <string>
#include <vector>

#include "platform/scene/SceneLoader.h"

namespace rs {

/// One authoring error the running game does not test.
struct SceneFinding {
  /// "OBJECT/PATH: what is wrong".
  std::string line;
  /// True when a run of the scene would crash or could never go on (no player path, a path a
  /// unit rides without points, a reference the run follows left unset, ...): the runner refuses
  /// such a scene at load. Other findings leave a run playable.
  bool breaksRun = false;
  /// The component type and the fields whose values make the fault, when fields do ("Player",
  /// {"bullet"}); the runner blames a `--set` of one of them.
  std::string type;
  std::vector<std::string> fields;
};

/// The authoring errors of a loaded scene, before its first frame, in hierarchy order.
std::vector<SceneFinding> CheckScene(const Engine& engine);

/// Throws a SceneError for the first finding of CheckScene that breaks a run: its file is the
/// `--set` that set one of the finding's fields, else `sceneFile`; its message is the finding's
/// line, with a count of further ones. Returns when the scene can be played.
void RefuseUnplayableScene(const Engine& engine, const std::string& sceneFile,
                           const std::vector<FieldOverride>& overrides);

}  // namespace rs
