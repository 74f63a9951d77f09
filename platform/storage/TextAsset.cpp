/*
 * Turns a packaged text file into a shared asset, both directly and for a reflected field. A read
 * failure travels from the caught FileError through `error` to the field reader.
 */
#include "platform/storage/TextAsset.h"

#include <filesystem>
#include <string_view>

#include <nlohmann/json.hpp>

#include "platform/core/FileError.h"
#include "platform/core/JsonDocument.h"

namespace rs {

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

}  // namespace

std::shared_ptr<TextAsset> TextAsset::LoadFile(const std::string& path, std::string& error) {
  try {
    std::string text = ReadDocumentFile(path, path);
    // The mark is dropped only at the very start; the same bytes further on stay in the text.
    if (std::string_view(text).starts_with(kByteOrderMark)) text.erase(0, kByteOrderMark.size());
    return std::make_shared<TextAsset>(std::filesystem::path(path).stem().string(),
                                       std::move(text));
  } catch (const FileError& e) {
    error = e.what();
    return nullptr;
  }
}

void FieldTraits<std::shared_ptr<TextAsset>>::Read(std::shared_ptr<TextAsset>& out,
                                                   const nlohmann::json& v, FieldReader& r) {
  if (v.is_null()) {
    // A null value is a valid "no asset", so it clears the field without reporting a failure.
    out.reset();
    return;
  }
  const std::string path = r.ReadAsset(v);
  std::string error;
  out = TextAsset::LoadFile(path, error);
  if (!out) r.Fail(error);
}

}  // namespace rs
