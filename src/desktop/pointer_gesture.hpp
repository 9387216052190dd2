#pragma once
// Tells a tap from a drag: a press released within kDragSlop points of where it began is a tap
// at the press point; once the pointer goes farther, the press drags the widget until released.
#include <optional>

namespace orvane::desktop {

struct PointerPoint {
  double x = 0, y = 0;
};

class PointerGesture {
 public:
  // The primary button went down at `at` (any coordinates in points, the same for every call of
  // one press).
  void press(PointerPoint at);
  // The pointer moved while pressed: the offset from the press once it drags, else none.
  std::optional<PointerPoint> move(PointerPoint at);
  struct Release {
    bool tap = false;        // a tap at `pressedAt`
    PointerPoint pressedAt;  // where the press began
    PointerPoint offset;     // how far it dragged, when it is not a tap
  };
  // The button came up; none when no press was under way.
  std::optional<Release> release(PointerPoint at);
  bool pressed() const { return pressedAt_.has_value(); }
  bool dragging() const { return dragging_; }

 private:
  std::optional<PointerPoint> pressedAt_;
  bool dragging_ = false;
};

}  // namespace orvane::desktop
