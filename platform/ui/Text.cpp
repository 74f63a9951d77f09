/*
 * Holds a label's settings and turns them into glyph quads through its TextGenerator. A setter
 * that changes a value marks the mesh stale, and OnPopulateMesh copies the fields into the
 * generator's settings to build it. While enabled, the label also listens to its font, since a
 * rebuilt glyph texture voids the texture coordinates in the mesh. Enabling, disabling,
 * destruction and a font change keep that subscription in step.
 */
#include "platform/ui/Text.h"

#include "platform/core/MathFields.h"
#include "platform/ui/Texture.h"

namespace rs {

void Text::Reflect(FieldList<Text>& f) {
  f.Field("text", &Text::text_);
  f.Field("font", &Text::font_);
  f.Field("fontSize", &Text::fontSize_);
  f.Field("fontStyle", &Text::fontStyle_);
  f.Field("color", &Text::color_);
  f.Field("alignment", &Text::alignment_);
  f.Field("resizeTextForBestFit", &Text::resizeTextForBestFit_);
  f.Field("resizeTextMinSize", &Text::resizeTextMinSize_);
  f.Field("resizeTextMaxSize", &Text::resizeTextMaxSize_);
  f.Field("lineSpacing", &Text::lineSpacing_);
  f.Field("horizontalOverflow", &Text::horizontalOverflow_);
  f.Field("verticalOverflow", &Text::verticalOverflow_);
  f.Field("raycastTarget", &Text::raycastTarget_);
}

void Text::SetText(std::string_view text) {
  if (text == text_) return;
  text_.assign(text);
  SetVerticesDirty();
}

// The font decides the texture as well as the quads, so this marks everything dirty where the
// other setters here mark only the vertices. A disabled label does not subscribe now;
// OnGraphicEnable does it later.
void Text::SetFont(std::shared_ptr<Font> font) {
  if (font == font_) return;
  font_ = std::move(font);
  // font_ must already hold the new font, because ListenToFont compares it with listenedFont_.
  if (IsActiveAndEnabled()) ListenToFont();
  SetAllDirty();
}

void Text::SetFontSize(int size) {
  if (size == fontSize_) return;
  fontSize_ = size;
  SetVerticesDirty();
}

void Text::SetFontStyle(FontStyle style) {
  if (style == fontStyle_) return;
  fontStyle_ = style;
  SetVerticesDirty();
}

void Text::SetAlignment(TextAnchor alignment) {
  if (alignment == alignment_) return;
  alignment_ = alignment;
  SetVerticesDirty();
}

void Text::SetResizeTextForBestFit(bool value) {
  if (value == resizeTextForBestFit_) return;
  resizeTextForBestFit_ = value;
  SetVerticesDirty();
}

void Text::SetResizeTextMinSize(int size) {
  if (size == resizeTextMinSize_) return;
  resizeTextMinSize_ = size;
  SetVerticesDirty();
}

void Text::SetResizeTextMaxSize(int size) {
  if (size == resizeTextMaxSize_) return;
  resizeTextMaxSize_ = size;
  SetVerticesDirty();
}

void Text::SetLineSpacing(float spacing) {
  if (spacing == lineSpacing_) return;
  lineSpacing_ = spacing;
  SetVerticesDirty();
}

void Text::SetHorizontalOverflow(HorizontalWrapMode mode) {
  if (mode == horizontalOverflow_) return;
  horizontalOverflow_ = mode;
  SetVerticesDirty();
}

void Text::SetVerticalOverflow(VerticalWrapMode mode) {
  if (mode == verticalOverflow_) return;
  verticalOverflow_ = mode;
  SetVerticesDirty();
}

const Texture* Text::MainTexture() const {
  return font_ ? font_->MaterialTexture().get() : nullptr;
}

// The callback captures this, so it must be removed before the label is gone. StopListening does
// nothing if disabling already removed it.
Text::~Text() { StopListening(); }

// Moves the subscription to the current font, returning early if it is already there so the label
// is not added twice. listenedFont_ shares ownership, so the old font still exists to unsubscribe
// from after font_ has been replaced.
void Text::ListenToFont() {
  if (listenedFont_ == font_) return;
  StopListening();
  if (font_) font_->textureRebuilt.Add(*this, [this] { SetAllDirty(); });
  listenedFont_ = font_;
}

void Text::StopListening() {
  if (listenedFont_) listenedFont_->textureRebuilt.Remove(*this);
  listenedFont_.reset();
}

void Text::OnGraphicEnable() { ListenToFont(); }

void Text::OnGraphicDisable() { StopListening(); }

void Text::OnPopulateMesh(VertexHelper& vertexHelper, const Rect& rect) {
  TextGenerationSettings settings;
  settings.font = font_.get();
  settings.fontSize = fontSize_;
  settings.fontStyle = fontStyle_;
  settings.lineSpacing = lineSpacing_;
  settings.alignment = alignment_;
  settings.resizeTextForBestFit = resizeTextForBestFit_;
  settings.resizeTextMinSize = resizeTextMinSize_;
  settings.resizeTextMaxSize = resizeTextMaxSize_;
  settings.horizontalOverflow = horizontalOverflow_;
  settings.verticalOverflow = verticalOverflow_;
  settings.color = color_;
  settings.extents = rect;
  generator_.Populate(text_, settings, vertexHelper);
}

}  // namespace rs
