#pragma once

namespace rs {

/// Makes the user-interface components known to scene files under their names: RectTransform
/// (for "rect"), Canvas, CanvasScaler, Image, RawImage, Text, Button, CanvasGroup, Shadow and
/// GridLayoutGroup. Idempotent.
void RegisterUiComponents();

}  // namespace rs
