#pragma once

#include <memory>
#include <string>

#include "platform/core/Reflection.h"

namespace rs {

/// A text file packaged with the application, read whole as UTF-8 (a leading byte-order mark
/// is dropped).
class TextAsset {
 public:
  TextAsset(std::string name, std::string text) : name_(std::move(name)), text_(std::move(text)) {}

  /// Reads `path` like every packaged file (a regular file of at most 64 MiB). Null with `error`
  /// set to one line, "FILE: what", when it cannot be read.
  static std::shared_ptr<TextAsset> LoadFile(const std::string& path, std::string& error);

  /// The file name without its extension.
  const std::string& Name() const { return name_; }
  /// The whole text.
  const std::string& Text() const { return text_; }

 private:
  std::string name_;
  std::string text_;
};

/// Text asset fields read `{ "asset": "Data/names.txt" }` or null.
template <>
struct FieldTraits<std::shared_ptr<TextAsset>> {
  static void Read(std::shared_ptr<TextAsset>& out, const nlohmann::json& v, FieldReader& r);
  static void Copy(std::shared_ptr<TextAsset>& out, const std::shared_ptr<TextAsset>& in,
                   const CloneMap&) {
    out = in;
  }
};

}  // namespace rs
