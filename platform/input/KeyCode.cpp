/*
 * Translates between key names and KeyCode values in both directions. A digit or letter is worked
 * out from its offset within a run of consecutive enum values, while the other keys are found by
 * scanning one shared table. Since both lookups use that table, a row added there takes effect in
 * both.
 */
#include "platform/input/KeyCode.h"

#include <array>
#include <utility>

namespace rs {

namespace {

using Entry = std::pair<std::string_view, KeyCode>;

// The size must match the rows: with too few, the leftover entries would pair an empty name with
// KeyCode::None, and KeyCodeFromName would accept an empty name.
constexpr std::array<Entry, 29> kNamedKeys{{
    {"none", KeyCode::None},
    {"backspace", KeyCode::Backspace},
    {"tab", KeyCode::Tab},
    {"return", KeyCode::Return},
    {"escape", KeyCode::Escape},
    {"space", KeyCode::Space},
    {"delete", KeyCode::Delete},
    {"up", KeyCode::UpArrow},
    {"down", KeyCode::DownArrow},
    {"right", KeyCode::RightArrow},
    {"left", KeyCode::LeftArrow},
    {"f1", KeyCode::F1},
    {"f2", KeyCode::F2},
    {"f3", KeyCode::F3},
    {"f4", KeyCode::F4},
    {"f5", KeyCode::F5},
    {"f6", KeyCode::F6},
    {"f7", KeyCode::F7},
    {"f8", KeyCode::F8},
    {"f9", KeyCode::F9},
    {"f10", KeyCode::F10},
    {"f11", KeyCode::F11},
    {"f12", KeyCode::F12},
    {"rightshift", KeyCode::RightShift},
    {"leftshift", KeyCode::LeftShift},
    {"rightcontrol", KeyCode::RightControl},
    {"leftcontrol", KeyCode::LeftControl},
    {"rightalt", KeyCode::RightAlt},
    {"leftalt", KeyCode::LeftAlt},
}};

// Letters and digits are named by their own character.
constexpr std::string_view kCharacters =
    "0123456789"
    "abcdefghijklmnopqrstuvwxyz";

}  // namespace

std::optional<KeyCode> KeyCodeFromName(std::string_view name) {
  if (name.size() == 1) {
    const char c = name[0];
    if (c >= '0' && c <= '9')
      return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + c - '0');
    // "c" gives 97 + 2 = 99, KeyCode::C; an upper-case letter matches no branch and ends as
    // nullopt.
    if (c >= 'a' && c <= 'z') return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + c - 'a');
  }
  for (auto& [keyName, key] : kNamedKeys)
    if (keyName == name) return key;
  return std::nullopt;
}

std::string_view KeyCodeName(KeyCode key) {
  const int value = static_cast<int>(key);
  if (value >= static_cast<int>(KeyCode::Alpha0) && value <= static_cast<int>(KeyCode::Alpha9))
    return kCharacters.substr(value - static_cast<int>(KeyCode::Alpha0), 1);
  // Skips the ten digits ahead of the letters: C gives 10 + 99 - 97 = 12, where 'c' stands.
  if (value >= static_cast<int>(KeyCode::A) && value <= static_cast<int>(KeyCode::Z))
    return kCharacters.substr(10 + value - static_cast<int>(KeyCode::A), 1);
  for (auto& [keyName, named] : kNamedKeys)
    if (named == key) return keyName;
  // A value without a name reads the same as KeyCode::None.
  return "none";
}

}  // namespace rs
