#include "app/WatchError.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <optional>
#include <sstream>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/Engine.h"
#include "platform/core/FileError.h"
#include "platform/core/GameObject.h"
#include "platform/core/OneLine.h"
#include "platform/device/Screen.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace rs {

namespace {

// ----- The banner's line -----

/// The tokens of a JSON pointer ("/objects/0/name": objects, 0, name), unescaped.
std::vector<std::string> PointerTokens(const std::string& pointer) {
  std::vector<std::string> tokens;
  size_t at = 0;
  while (at < pointer.size() && pointer[at] == '/') {
    const size_t end = std::min(pointer.find('/', at + 1), pointer.size());
    std::string token;
    for (size_t i = at + 1; i < end; ++i) {
      if (pointer[i] == '~' && i + 1 < end) {
        token += pointer[i + 1] == '1' ? '/' : '~';
        ++i;
      } else {
        token += pointer[i];
      }
    }
    tokens.push_back(std::move(token));
    at = end;
  }
  return tokens;
}

/// The element `token` of `node`, an array index or an object key; null when there is none.
const nlohmann::json* Child(const nlohmann::json* node, const std::string& token) {
  if (!node) return nullptr;
  if (node->is_array()) {
    if (token.empty() || token.size() > 9 || token.find_first_not_of("0123456789") != token.npos)
      return nullptr;
    const size_t index = std::stoul(token);
    return index < node->size() ? &(*node)[index] : nullptr;
  }
  const auto found = node->is_object() ? node->find(token) : node->end();
  return node->is_object() && found != node->end() ? &*found : nullptr;
}

/// How the scene names an object: its "name", or for a copy without one its template's.
std::string ObjectName(const nlohmann::json& object) {
  for (const char* key : {"name", "instance"})
    if (const nlohmann::json* name = Child(&object, key); name && name->is_string())
      return name->get<std::string>();
  return "?";
}

/// "OBJECT/PATH: field/path" for a pointer that leads through the objects of a scene or template
/// file; nothing when it does not.
std::optional<std::string> ObjectPlace(const nlohmann::json& doc, const std::string& pointer) {
  const std::vector<std::string> tokens = PointerTokens(pointer);
  std::string objects;
  const nlohmann::json* node = nullptr;
  size_t i = 0;
  const auto enter = [&](const nlohmann::json& object) {
    node = &object;
    objects += (objects.empty() ? "" : "/") + ObjectName(object);
  };
  if (tokens.size() >= 2 && (tokens[0] == "objects" || tokens[0] == "templates")) {
    const nlohmann::json* object = Child(Child(&doc, tokens[0]), tokens[1]);
    if (!object) return std::nullopt;
    if (tokens[0] == "templates") objects = "template ";
    enter(*object);
    i = 2;
  } else if (!doc.contains("objects")) {
    enter(doc);  // a template file holds one object
  } else {
    return std::nullopt;
  }
  while (i + 1 < tokens.size() && tokens[i] == "children") {
    const nlohmann::json* child = Child(Child(node, "children"), tokens[i + 1]);
    if (!child) break;
    enter(*child);
    i += 2;
  }
  // A component's or an override's own key names the field; the rest of the path follows it.
  if (i + 1 < tokens.size() && (tokens[i] == "components" || tokens[i] == "overrides")) i += 2;
  std::string field;
  for (; i < tokens.size(); ++i) field += (field.empty() ? "" : "/") + tokens[i];
  return field.empty() ? objects : objects + ": " + field;
}

std::optional<nlohmann::json> ReadJson(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  std::stringstream text;
  text << in.rdbuf();
  nlohmann::json doc = nlohmann::json::parse(text.str(), nullptr, false);
  if (doc.is_discarded()) return std::nullopt;
  return doc;
}

// ----- The banner -----

constexpr const char* kBannerName = "WatchError";
constexpr int kOverEverything = 32767;
/// The band's height and the text's margin inside it, in screen pixels.
constexpr float kBandHeight = 160;
constexpr float kMargin = 24;
/// The room kept between the banner and a button.
constexpr float kButtonGap = 16;
constexpr int kLargestFontSize = 30;
constexpr int kSmallestFontSize = 12;
const char* const kFontName = "DejaVuSans";

struct Span {
  float left, right;
  float Width() const { return right - left; }
};

/// The widest stretch of [0, width] that no button's rect between heights `bottom` and `top`
/// covers horizontally (with a gap kept to each); `taken` is scratch room.
Span WidestFreeSpan(const std::vector<std::array<Vector3, 4>>& buttons, float width, float bottom,
                    float top, std::vector<Span>& taken) {
  taken.clear();
  for (const auto& corners : buttons) {
    if (corners[1].y < bottom || corners[0].y > top) continue;  // below or above the band
    taken.push_back({corners[0].x - kButtonGap, corners[2].x + kButtonGap});
  }
  std::sort(taken.begin(), taken.end(), [](Span a, Span b) { return a.left < b.left; });
  Span best{0, 0};
  float from = 0;
  for (const Span& s : taken) {
    if (s.left - from > best.Width()) best = {from, s.left};
    from = std::max(from, s.right);
  }
  if (width - from > best.Width()) best = {from, width};
  return best;
}

/// Keeps the banner clear of the buttons shown on screen and its text at the largest size at
/// which the longest word still fits a line, so that lines break between words.
class WatchBanner : public Component {
 public:
  Handle<RectTransform> strip;
  Handle<Text> text;

  void LateUpdate() override { Place(); }

  void Place() {
    RectTransform* stripRect = strip.Get();
    Text* label = text.Get();
    if (!stripRect || !label) return;
    const float width = static_cast<float>(Screen::Width());
    const float height = static_cast<float>(Screen::Height());
    // The lists keep their room from frame to frame.
    buttons_.clear();
    found_.clear();
    for (const auto& root : GetEngine().Roots()) root->GetComponentsInChildren(found_);
    for (Button* button : found_)
      if (const RectTransform* rect = RectTransform::Of(button->GetTransform()))
        buttons_.push_back(rect->GetWorldCorners());
    const float bandHeight = std::min(kBandHeight, height);
    const Span top = WidestFreeSpan(buttons_, width, height - bandHeight, height, taken_);
    const Span bottom = WidestFreeSpan(buttons_, width, 0, bandHeight, taken_);
    const bool atTop = top.Width() >= width / 2 || top.Width() >= bottom.Width();
    const Span span = atTop ? top : bottom;
    const float y = atTop ? height - bandHeight : 0;
    stripRect->SetAnchorMin({0, 0});
    stripRect->SetAnchorMax({0, 0});
    stripRect->SetPivot({0, 0});
    stripRect->SetAnchoredPosition({span.left, y});
    stripRect->SetSizeDelta({span.Width(), bandHeight});
    FitWords(*label, span.Width() - 2 * kMargin);
  }

 private:
  std::vector<Button*> found_;
  std::vector<std::array<Vector3, 4>> buttons_;
  std::vector<Span> taken_;

  /// Limits best fit to the sizes at which the longest word fits `lineWidth`.
  static void FitWords(Text& label, float lineWidth) {
    const Font* font = label.GetFont().get();
    if (!font) return;
    int size = kLargestFontSize;
    while (size > kSmallestFontSize && LongestWord(*font, label.GetText(), size) > lineWidth)
      --size;
    label.SetResizeTextMaxSize(size);
    label.SetResizeTextMinSize(std::min(size, kSmallestFontSize));
  }

  static float LongestWord(const Font& font, const std::string& line, int size) {
    float longest = 0;
    float word = 0;
    for (unsigned char c : line) {
      if (c == ' ') {
        word = 0;
        continue;
      }
      // Bytes past ASCII are parts of wider characters; their share is estimated by 'M'.
      CharacterInfo info;
      if (font.GetGlyphMetrics(c < 0x80 ? c : 'M', size, FontStyle::Normal, info))
        word += static_cast<float>(info.advance) / (c < 0x80 ? 1.0f : 2.0f);
      longest = std::max(longest, word);
    }
    return longest;
  }
};

RectTransform& Stretch(GameObject& object) {
  RectTransform& rect = RectTransform::Require(object);
  rect.SetAnchorMin({0, 0});
  rect.SetAnchorMax({1, 1});
  return rect;
}

}  // namespace

std::string WatchErrorText(const std::exception& error, const std::string& sceneFile) {
  const auto* fileError = dynamic_cast<const FileError*>(&error);
  if (!fileError || fileError->Place().empty() || fileError->Place()[0] != '/') {
    if (fileError && fileError->File() == sceneFile && fileError->Place().empty())
      return OneLine(fileError->Message());
    return OneLine(error.what());
  }
  const std::optional<nlohmann::json> doc = ReadJson(fileError->File());
  const std::optional<std::string> place =
      doc ? ObjectPlace(*doc, fileError->Place()) : std::nullopt;
  if (!place) return OneLine(error.what());
  const std::string file = fileError->File() == sceneFile ? "" : fileError->File() + ": ";
  return OneLine(file + *place + ": " + fileError->Message());
}

void ShowWatchError(Engine& engine, const std::string& line) {
  if (GameObject* earlier = engine.Find(kBannerName)) engine.DestroyImmediate(*earlier);
  GameObject& banner = engine.CreateObject(kBannerName);
  Stretch(banner);
  banner.AddComponent<Canvas>().SetSortingOrder(kOverEverything);

  GameObject& strip = engine.CreateObject("Strip", &banner.GetTransform());
  RectTransform& stripRect = RectTransform::Require(strip);
  Image& backdrop = strip.AddComponent<Image>();
  backdrop.SetColor({0.55f, 0.05f, 0.05f, 0.92f});
  backdrop.SetRaycastTarget(false);

  GameObject& label = engine.CreateObject("Message", &strip.GetTransform());
  RectTransform& labelRect = Stretch(label);
  labelRect.SetOffsetMin({kMargin, kMargin});
  labelRect.SetOffsetMax({-kMargin, -kMargin});
  Text& text = label.AddComponent<Text>();
  text.SetRaycastTarget(false);
  text.SetFont(Font::System(kFontName));
  text.SetFontSize(kLargestFontSize);
  text.SetColor({1, 1, 1, 1});
  text.SetAlignment(TextAnchor::MiddleLeft);
  text.SetResizeTextForBestFit(true);
  text.SetText(line);

  WatchBanner& layout = banner.AddComponent<WatchBanner>();
  layout.strip = &stripRect;
  layout.text = &text;
  layout.Place();
}

}  // namespace rs
