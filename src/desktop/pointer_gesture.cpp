/*
 * The press point doubles as the sign that a press is under way; a drag, once begun, lasts until
 * release or the next press.
 */
#include "desktop/pointer_gesture.hpp"

#include <cmath>

#include "desktop/desk_geometry.hpp"

namespace orvane::desktop {

void PointerGesture::press(PointerPoint at) {
  pressedAt_ = at;
  dragging_ = false;
}

std::optional<PointerPoint> PointerGesture::move(PointerPoint at) {
  if (!pressedAt_) return std::nullopt;
  const PointerPoint offset{at.x - pressedAt_->x, at.y - pressedAt_->y};
  if (!dragging_ && std::hypot(offset.x, offset.y) > kDragSlop) dragging_ = true;
  if (!dragging_) return std::nullopt;
  return offset;
}

std::optional<PointerGesture::Release> PointerGesture::release(PointerPoint at) {
  if (!pressedAt_) return std::nullopt;
  // The release point counts as a move, so letting go beyond kDragSlop is a drag even when no move
  // came before.
  move(at);
  Release r;
  r.pressedAt = *pressedAt_;
  r.tap = !dragging_;
  r.offset = {at.x - pressedAt_->x, at.y - pressedAt_->y};
  pressedAt_.reset();
  dragging_ = false;
  return r;
}

}  // namespace orvane::desktop
