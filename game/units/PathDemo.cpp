/*
 * Gives authored units their paths at start, skipping any pair with either side unset.
 */
#include "game/units/PathDemo.h"

#include "platform/core/GameObject.h"

namespace rs {

void PathDemo::Binding::Reflect(FieldList<Binding>& f) {
  f.Field("Unit", &Binding::Unit);
  f.Field("Path", &Binding::Path);
}

void PathDemo::Reflect(FieldList<PathDemo>& f) {
  f.Field("bindings", &PathDemo::bindings);
  f.Field("playOnStart", &PathDemo::playOnStart);
}

void PathDemo::Start() {
  for (auto& binding : bindings)
    if (binding.Unit && binding.Path) binding.Unit->SetPath(*binding.Path);
  // Played after the loop, because a ride that starts without a path ends at once.
  if (Unit* unit = playOnStart.Get()) unit->Play();
}

}  // namespace rs
