#pragma once

#include <vector>

#include "game/units/Unit.h"
#include "game/units/UnitPath.h"

namespace rs {

/// Gives units their paths and starts the first one; for path demos and level designers' tests.
class PathDemo : public Component {
 public:
  /// A unit and the path it rides.
  struct Binding {
    Handle<rs::Unit> Unit;
    Handle<UnitPath> Path;
    static void Reflect(FieldList<Binding>& f);
  };

  /// Sets every binding's path, then plays `playOnStart`.
  void Start() override;
  static void Reflect(FieldList<PathDemo>& f);

 private:
  std::vector<Binding> bindings;
  Handle<Unit> playOnStart;
};

}  // namespace rs
