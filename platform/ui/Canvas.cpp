/*
 * Sizes a root canvas to the screen and turns the element tree below it into a flat list of
 * graphics in drawing order. Enabling a canvas puts it in the engine's CanvasRegistry;
 * UpdateCanvases picks the root canvases from there, sorts them and updates each. An update lays
 * out the canvas's own rectangle first and then walks down depth-first in Collect, because each
 * level is placed inside its parent's finished rectangle. Nested canvases take their scale factor
 * from the root.
 */
#include "platform/ui/Canvas.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/device/Screen.h"
#include "platform/ui/CanvasRegistry.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/RectTransform.h"

namespace rs {

void Canvas::Reflect(FieldList<Canvas>& f) { f.Field("sortingOrder", &Canvas::sortingOrder_); }

void Canvas::Awake() {
  RectTransform& rect = RectTransform::Require(GetGameObject());
  rect.canvas_ = this;
  // A scaler that woke earlier has already stored itself here, and one that wakes later does so in
  // its own Awake, so either order works.
  if (!scaler_) scaler_ = GetGameObject().GetComponent<CanvasScaler>();
  rect.UpdateLayout();
}

void Canvas::OnEnable() { GetEngine().Extension<CanvasRegistry>().Add(*this); }

void Canvas::OnDisable() { GetEngine().Extension<CanvasRegistry>().Remove(*this); }

void Canvas::OnDestroy() {
  // The link is cleared only while it still names this canvas, so another canvas that has taken
  // over the element keeps it.
  if (RectTransform* rect = RectTransform::Of(GetTransform()); rect && rect->canvas_.Get() == this)
    rect->canvas_.Reset();
}

float Canvas::ScaleFactor() const {
  const Canvas& root = RootCanvas();
  // While the scaler is disabled, the factor from SetScaleFactor counts again.
  if (const CanvasScaler* scaler = root.scaler_.Get(); scaler && scaler->Enabled())
    return scaler->ScaleFactorFor(Vector2(Screen::Width(GetEngine()), Screen::Height(GetEngine())),
                                  Screen::Dpi(GetEngine()));
  return root.scaleFactor_;
}

void Canvas::SetScaleFactor(float factor) {
  // NaN fails this comparison too, so the stored factor stays positive and DriveRootRect can
  // divide by it.
  if (factor > 0) scaleFactor_ = factor;
}

bool Canvas::IsRootCanvas() const { return &RootCanvas() == this; }

const Canvas& Canvas::RootCanvas() const {
  const Canvas* root = this;
  // The walk goes right to the top and keeps the last match, so the outermost enabled canvas wins;
  // a disabled one on the way is skipped and does not end the search.
  for (const Transform* t = GetTransform().Parent(); t; t = t->Parent())
    if (const RectTransform* rect = RectTransform::Of(*t))
      if (const Canvas* canvas = rect->canvas_.Get(); canvas && canvas->Enabled()) root = canvas;
  return *root;
}

RectTransform& Canvas::GetRectTransform() const { return RectTransform::Require(GetGameObject()); }

void Canvas::DriveRootRect(RectTransform& rect) {
  if (!Enabled() || !IsRootCanvas()) return;
  const float scale = ScaleFactor();
  const Vector2 screen(Screen::Width(GetEngine()), Screen::Height(GetEngine()));
  // With a 1080 x 1920 screen and a scale of 2, the size becomes 540 x 960 units and the position
  // (540, 960) pixels.
  rect.anchorMin_ = Vector2(0, 0);
  rect.anchorMax_ = Vector2(0, 0);
  rect.pivot_ = Vector2(0.5f, 0.5f);
  rect.sizeDelta_ = screen / scale;
  rect.anchoredPosition_ = screen * 0.5f;
  if (rect.LocalScale() != Vector3(scale)) {
    rect.inLayout_ = true;
    rect.SetLocalScale(Vector3(scale));
    rect.inLayout_ = false;
  }
}

void Canvas::UpdateCanvas(bool rebuildMeshes) {
  // Emptied before the activity test, so an inactive canvas is left with no graphics instead of
  // its previous list.
  graphics_.clear();
  RectTransform& rect = GetRectTransform();
  rect.UpdateLayout();
  if (GetGameObject().ActiveInHierarchy()) Collect(rect, rebuildMeshes);
}

void Canvas::Collect(RectTransform& rect, bool rebuildMeshes) {
  // Layout groups place their children before the children are visited.
  // `rect` is laid out; nothing here walks back up to its ancestors.
  if (GridLayoutGroup* grid = rect.layoutGroup_.Get(); grid && grid->Enabled())
    grid->UpdateLayoutIfNeeded(rect.rect_.Size());
  if (Graphic* graphic = rect.graphic_.Get(); graphic && graphic->Enabled()) {
    // Depth is the place in the list, and a parent is added before its children: a panel with two
    // labels gets 0, then 1 and 2.
    graphic->depth_ = static_cast<int>(graphics_.size());
    graphics_.push_back(graphic);
    if (rebuildMeshes) graphic->UpdateMesh(rect.rect_);
  }
  for (auto& child : rect.GetGameObject().Children()) {
    // ActiveSelf is enough, as the walk starts at an object active in the hierarchy and enters
    // only active children.
    if (!child->ActiveSelf()) continue;
    // A child without a rectangle ends the walk there, so elements further below it are not
    // collected.
    if (RectTransform* childRect = RectTransform::Of(child->GetTransform())) {
      // Setters and re-parenting lay elements out at once; an element never laid out under
      // this parent (made in a way that bypassed both) is laid out here.
      if (childRect->laidParent_ != rect.Id()) childRect->ApplyLayout(rect.Id(), rect.rect_);
      Collect(*childRect, rebuildMeshes);
    }
  }
}

void Canvas::UpdateCanvases(bool rebuildMeshes) {
  Engine* engine = Engine::CurrentFor("Canvas::UpdateCanvases");
  if (!engine) return;
  // Copied first: an update may enable or disable canvases (mesh effects run user code).
  std::vector<Canvas*>& roots = engine->Extension<CanvasRegistry>().UpdateScratch();
  GetRootCanvases(*engine, roots);
  for (Canvas* canvas : roots) canvas->UpdateCanvas(rebuildMeshes);
}

void Canvas::GetRootCanvases(Engine& engine, std::vector<Canvas*>& out) {
  out.clear();
  CanvasRegistry* registry = engine.FindExtension<CanvasRegistry>();
  if (!registry) return;
  for (auto& handle : registry->Canvases()) {
    // Canvases() has just dropped the dead handles, so this one still has its canvas.
    Canvas* canvas = handle.Get();
    if (canvas->IsActiveAndEnabled() && canvas->IsRootCanvas()) out.push_back(canvas);
  }
  // Insertion sort: stable and allocation-free for the handful of canvases a scene has.
  for (size_t i = 1; i < out.size(); ++i)
    for (size_t j = i; j > 0 && out[j - 1]->sortingOrder_ > out[j]->sortingOrder_; --j)
      std::swap(out[j - 1], out[j]);
}

}  // namespace rs
