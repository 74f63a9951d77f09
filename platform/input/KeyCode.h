#pragma once

#include <optional>
#include <string_view>

namespace rs {

/// Keys of the keyboard; the platform back key arrives as Escape.
enum class KeyCode : int {
  None = 0,
  Backspace = 8,
  Tab = 9,
  Return = 13,
  Escape = 27,
  Space = 32,
  Alpha0 = 48,
  Alpha1,
  Alpha2,
  Alpha3,
  Alpha4,
  Alpha5,
  Alpha6,
  Alpha7,
  Alpha8,
  Alpha9,
  A = 97,
  B,
  C,
  D,
  E,
  F,
  G,
  H,
  I,
  J,
  K,
  L,
  M,
  N,
  O,
  P,
  Q,
  R,
  S,
  T,
  U,
  V,
  W,
  X,
  Y,
  Z,
  Delete = 127,
  UpArrow = 273,
  DownArrow,
  RightArrow,
  LeftArrow,
  F1 = 282,
  F2,
  F3,
  F4,
  F5,
  F6,
  F7,
  F8,
  F9,
  F10,
  F11,
  F12,
  RightShift = 303,
  LeftShift,
  RightControl,
  LeftControl,
  RightAlt,
  LeftAlt,
};

/// One more than the largest key value, for tables indexed by key.
constexpr int kKeyCodeCount = 309;

/// The key a lower-case name stands for ("escape", "space", "a", "0", "up", "f1", "leftshift");
/// nullopt for a name that is not a key.
std::optional<KeyCode> KeyCodeFromName(std::string_view name);
/// The lower-case name of a key, as KeyCodeFromName reads it; "none" for KeyCode::None.
std::string_view KeyCodeName(KeyCode key);

}  // namespace rs
