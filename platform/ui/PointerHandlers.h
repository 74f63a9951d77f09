#pragma once

namespace rs {

class PointerEventData;

/// Implemented by components that react to a press going down on their element.
class IPointerDownHandler {
 public:
  /// Called when the pointer goes down on this object's element (or a child without a handler).
  virtual void OnPointerDown(PointerEventData& eventData) = 0;

 protected:
  ~IPointerDownHandler() = default;
};

/// Implemented by components that react to the release of a press they took.
class IPointerUpHandler {
 public:
  /// Called when the pointer that went down on this object is released, wherever it is.
  virtual void OnPointerUp(PointerEventData& eventData) = 0;

 protected:
  ~IPointerUpHandler() = default;
};

/// Implemented by components that react to a click: down and up on the same object.
class IPointerClickHandler {
 public:
  /// Called when a press that went down on this object is released over it.
  virtual void OnPointerClick(PointerEventData& eventData) = 0;

 protected:
  ~IPointerClickHandler() = default;
};

}  // namespace rs
