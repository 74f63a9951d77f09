#pragma once

#include <span>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Reflection.h"

namespace rs {

class CanvasScaler;
class Engine;
class Graphic;
class RectTransform;

/// A screen-space user-interface canvas: the root of a tree of rectangular elements drawn over
/// the scene in screen pixels. A root canvas (one with no canvas above it) drives its own
/// rectangle: it covers the screen, is placed at the screen's centre and is scaled by its scale
/// factor (from a CanvasScaler on the same object, if any), so that world positions below it are
/// screen pixels. A canvas below another one is drawn as part of it, in hierarchy order.
class Canvas : public Component {
 public:
  /// Root canvases with a higher sorting order are drawn later, over lower ones.
  int SortingOrder() const { return sortingOrder_; }
  void SetSortingOrder(int order) { sortingOrder_ = order; }

  /// Canvas units to screen pixels: the scaler's factor when a CanvasScaler is on this object,
  /// else the factor set here (1 by default); a nested canvas reports its root's.
  float ScaleFactor() const;
  /// The factor used without a scaler; values that are not positive are ignored.
  void SetScaleFactor(float factor);

  /// True when no enabled canvas sits on an object above this one.
  bool IsRootCanvas() const;
  /// The outermost enabled canvas at or above this one.
  const Canvas& RootCanvas() const;
  /// The canvas's own rectangular element.
  RectTransform& GetRectTransform() const;

  /// Brings the canvas up to date for drawing or hit-testing: lays out the rectangle tree
  /// (following the screen size), runs layout groups whose input changed, rebuilds the list of
  /// graphics in drawing order and, when asked, their dirty meshes.
  void UpdateCanvas(bool rebuildMeshes = true);
  /// The enabled graphics on active objects below this canvas, in drawing order (later ones are
  /// drawn over earlier ones), as of the last UpdateCanvas; valid until the scene next changes.
  std::span<Graphic* const> Graphics() const { return graphics_; }

  /// Updates every enabled root canvas of the current engine; the drawing backends call this
  /// once per frame, after the frame's other work (where nothing draws, hit tests bring the
  /// canvases up to date themselves).
  static void UpdateCanvases(bool rebuildMeshes = true);
  /// The enabled root canvases on active objects, in drawing order (lowest sorting order first,
  /// ties in the order the canvases were enabled).
  static void GetRootCanvases(Engine& engine, std::vector<Canvas*>& out);

  /// Takes the object's rectangular element (making one if needed) and lays it out.
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  /// Editor fields: sortingOrder.
  static void Reflect(FieldList<Canvas>& f);

 private:
  friend class RectTransform;
  friend class CanvasScaler;

  /// Writes the root canvas's rect values: the screen's size in canvas units, centred on the
  /// screen, scaled by the scale factor.
  void DriveRootRect(RectTransform& rect);
  void Collect(RectTransform& rect, bool rebuildMeshes);

  int sortingOrder_ = 0;
  float scaleFactor_ = 1;
  Handle<CanvasScaler> scaler_;
  std::vector<Graphic*> graphics_;
};

}  // namespace rs
