/*
 * Tells by the leading bytes alone whether data may be a PNG or JFIF image; a match does not prove
 * that the rest decodes.
 */
#include "framework/services/DataManager.h"

// DataManager: the signature check of downloaded images.

#include <algorithm>

#include "platform/core/Log.h"

namespace rs {

bool DataManager::CheckPngFile(std::span<const uint8_t> data) {
  static constexpr uint8_t kPng[] = {137, 80, 78, 71, 13, 10, 26, 10};
  static constexpr uint8_t kJfif[] = {255, 216, 255, 224, 0, 16, 74, 70, 73, 70};
  const auto startsWith = [&](std::span<const uint8_t> signature) {
    // Data shorter than the signature, even empty, fails before any byte is read.
    return data.size() >= signature.size() &&
           std::equal(signature.begin(), signature.end(), data.begin());
  };
  if (startsWith(kPng) || startsWith(kJfif)) return true;
  Log::Info("Texture cannot be loaded");
  return false;
}

}  // namespace rs
