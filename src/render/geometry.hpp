#pragma once
// Points, sizes and rectangles in points, y growing downwards from the widget's top-left corner,
// and the size a parent proposes to a child (an open length asks for the child's ideal).
#include <algorithm>
#include <optional>

namespace orvane::render {

struct Point {
  double x = 0, y = 0;
};

struct Size {
  double width = 0, height = 0;
  friend bool operator==(const Size&, const Size&) = default;
};

struct Rect {
  double x = 0, y = 0, width = 0, height = 0;

  double minX() const { return x; }
  double minY() const { return y; }
  double maxX() const { return x + width; }
  double maxY() const { return y + height; }
  double midX() const { return x + width / 2; }
  double midY() const { return y + height / 2; }
  Size size() const { return {width, height}; }
  bool isEmpty() const { return !(width > 0 && height > 0); }
  // Edges included: a point on the border of two neighbours belongs to both.
  bool contains(Point p) const { return p.x >= x && p.x <= maxX() && p.y >= y && p.y <= maxY(); }
  bool contains(const Rect& r, double tolerance = 0) const {
    return r.x >= x - tolerance && r.y >= y - tolerance && r.maxX() <= maxX() + tolerance &&
           r.maxY() <= maxY() + tolerance;
  }
  Rect intersection(const Rect& r) const {
    const double left = std::max(x, r.x), top = std::max(y, r.y);
    const double right = std::min(maxX(), r.maxX()), bottom = std::min(maxY(), r.maxY());
    return {left, top, std::max(0.0, right - left), std::max(0.0, bottom - top)};
  }
  Rect united(const Rect& r) const {
    const double left = std::min(x, r.x), top = std::min(y, r.y);
    return {left, top, std::max(maxX(), r.maxX()) - left, std::max(maxY(), r.maxY()) - top};
  }
  friend bool operator==(const Rect&, const Rect&) = default;
};

// What a parent offers: a length per axis, or none for "your ideal length". Lengths may be
// infinite ("as much as you like"), which is how a stack learns how far a child can grow.
struct Proposal {
  std::optional<double> width, height;
  friend bool operator==(const Proposal&, const Proposal&) = default;
};

}  // namespace orvane::render
