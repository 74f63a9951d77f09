#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/core/Reflection.h"
#include "platform/ui/Font.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/TextAnchor.h"
#include "platform/ui/TextGenerator.h"

namespace rs {

/// A text label: UTF-8 text drawn with a font at a size and style, aligned in its rectangle,
/// optionally wrapped and sized to fit. Its mesh is one quad per visible glyph (6 stream
/// vertices each), textured from the font's glyph texture; without a font it draws nothing.
class Text : public Graphic {
 public:
  ~Text() override;

  /// The UTF-8 text; empty by default.
  const std::string& GetText() const { return text_; }
  /// Replaces the text; the mesh is rebuilt only when it differs.
  void SetText(std::string_view text);
  /// The font; null (nothing drawn) by default.
  const std::shared_ptr<Font>& GetFont() const { return font_; }
  void SetFont(std::shared_ptr<Font> font);
  /// Size in pixels of the font; 14 by default.
  int FontSize() const { return fontSize_; }
  void SetFontSize(int size);
  /// Normal by default.
  FontStyle GetFontStyle() const { return fontStyle_; }
  void SetFontStyle(FontStyle style);
  /// Where the lines sit in the rectangle; MiddleCenter by default.
  TextAnchor Alignment() const { return alignment_; }
  void SetAlignment(TextAnchor alignment);
  /// Best fit: the size is chosen between the minimum and maximum sizes so the text fits.
  bool ResizeTextForBestFit() const { return resizeTextForBestFit_; }
  void SetResizeTextForBestFit(bool value);
  /// Smallest and largest sizes best fit may choose; 10 and 40 by default.
  int ResizeTextMinSize() const { return resizeTextMinSize_; }
  void SetResizeTextMinSize(int size);
  int ResizeTextMaxSize() const { return resizeTextMaxSize_; }
  void SetResizeTextMaxSize(int size);
  /// Distance between baselines as a multiple of the font's line height; 1 by default.
  float LineSpacing() const { return lineSpacing_; }
  void SetLineSpacing(float spacing);
  /// Wrap by default: lines break to fit the width.
  HorizontalWrapMode HorizontalOverflow() const { return horizontalOverflow_; }
  void SetHorizontalOverflow(HorizontalWrapMode mode);
  /// Truncate by default: lines below the rectangle are dropped.
  VerticalWrapMode VerticalOverflow() const { return verticalOverflow_; }
  void SetVerticalOverflow(VerticalWrapMode mode);

  /// The size the last mesh was built with (the chosen size under best fit).
  int FontSizeUsedForBestFit() const { return generator_.FontSizeUsed(); }
  /// Lines shown by the last mesh.
  int LineCount() const { return generator_.LineCount(); }
  /// The font's glyph texture, or null without a font.
  const Texture* MainTexture() const override;

  /// Editor fields: text, font, fontSize, fontStyle, color, alignment, resizeTextForBestFit,
  /// resizeTextMinSize, resizeTextMaxSize, lineSpacing, horizontalOverflow, verticalOverflow,
  /// raycastTarget.
  static void Reflect(FieldList<Text>& f);

 protected:
  void OnPopulateMesh(VertexHelper& vertexHelper, const Rect& rect) override;
  void OnGraphicEnable() override;
  void OnGraphicDisable() override;

 private:
  /// A rebuilt glyph texture voids the mesh's texture coordinates.
  void ListenToFont();
  void StopListening();

  std::string text_;
  std::shared_ptr<Font> font_;
  std::shared_ptr<Font> listenedFont_;  // the font whose rebuilds this label hears
  int fontSize_ = 14;
  FontStyle fontStyle_ = FontStyle::Normal;
  TextAnchor alignment_ = TextAnchor::MiddleCenter;
  bool resizeTextForBestFit_ = false;
  int resizeTextMinSize_ = 10;
  int resizeTextMaxSize_ = 40;
  float lineSpacing_ = 1;
  HorizontalWrapMode horizontalOverflow_ = HorizontalWrapMode::Wrap;
  VerticalWrapMode verticalOverflow_ = VerticalWrapMode::Truncate;
  TextGenerator generator_;
};

}  // namespace rs
