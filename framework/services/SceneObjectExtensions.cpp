/*
 * Writes a layer to one object and, on request, to its whole subtree, reaching each object through
 * its Transform.
 */
#include "framework/services/SceneObjectExtensions.h"

#include <vector>

#include "platform/core/Transform.h"

namespace rs {

void SceneObjectExtensions::SetLayer(GameObject& parent, int layer, bool includeChildren) {
  parent.SetLayer(layer);
  if (!includeChildren) return;
  std::vector<Transform*> all;
  parent.GetComponentsInChildren(all, true);
  for (Transform* t : all) t->GetGameObject().SetLayer(layer);
}

}  // namespace rs
