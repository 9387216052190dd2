#include "render/shape_paths.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace orvane::render {
namespace {

// How far from the corner a continuous corner's curve begins, in radii, and where its control
// points sit along the edges (a fraction of that distance from the corner).
constexpr double kContinuousReach = 1.28195;
constexpr double kContinuousControl = 0.27;
// A circular quarter arc as one cubic curve.
constexpr double kCircularControl = 1 - 0.5522847498;
// The four-point star: its points reach this far from the centre (in halves of the square's
// side), and each concave side between two points bends about control points this close to the
// centre (in reaches), which pinches the star to under a third of its reach between its points.
constexpr double kStarReach = 0.92;
constexpr double kStarWaistControl = 0.1;

void appendCornerCurves(cairo_t* cr, const Rect& r, double reach, double control) {
  const double c = reach * control;
  cairo_move_to(cr, r.x + reach, r.y);
  cairo_line_to(cr, r.maxX() - reach, r.y);
  cairo_curve_to(cr, r.maxX() - c, r.y, r.maxX(), r.y + c, r.maxX(), r.y + reach);
  cairo_line_to(cr, r.maxX(), r.maxY() - reach);
  cairo_curve_to(cr, r.maxX(), r.maxY() - c, r.maxX() - c, r.maxY(), r.maxX() - reach, r.maxY());
  cairo_line_to(cr, r.x + reach, r.maxY());
  cairo_curve_to(cr, r.x + c, r.maxY(), r.x, r.maxY() - c, r.x, r.maxY() - reach);
  cairo_line_to(cr, r.x, r.y + reach);
  cairo_curve_to(cr, r.x, r.y + c, r.x + c, r.y, r.x + reach, r.y);
  cairo_close_path(cr);
}

}  // namespace

void appendRoundedRectangle(cairo_t* cr, const Rect& r, double radius,
                            views::RoundedCornerStyle style) {
  if (r.isEmpty()) return;
  const double half = std::min(r.width, r.height) / 2;
  radius = std::clamp(radius, 0.0, half);
  if (radius <= 0) {
    cairo_rectangle(cr, r.x, r.y, r.width, r.height);
    return;
  }
  if (style == views::RoundedCornerStyle::continuous && radius * kContinuousReach <= half) {
    appendCornerCurves(cr, r, radius * kContinuousReach, kContinuousControl);
  } else {
    appendCornerCurves(cr, r, radius, kCircularControl);
  }
}

void appendCapsule(cairo_t* cr, const Rect& r) {
  if (r.isEmpty()) return;
  appendCornerCurves(cr, r, std::min(r.width, r.height) / 2, kCircularControl);
}

void appendCircle(cairo_t* cr, const Rect& r, double from, double to) {
  const double radius = std::min(r.width, r.height) / 2;
  if (!(radius > 0)) return;
  if (from == 0 && to == 1) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, r.midX(), r.midY(), radius, 0, 2 * std::numbers::pi);
    cairo_close_path(cr);
    return;
  }
  from = std::clamp(from, 0.0, 1.0);
  to = std::clamp(to, 0.0, 1.0);
  if (to <= from) return;
  cairo_new_sub_path(cr);
  cairo_arc(cr, r.midX(), r.midY(), radius, from * 2 * std::numbers::pi, to * 2 * std::numbers::pi);
}

void appendSymbolOutline(cairo_t* cr, SymbolOutline outline, const Rect& r) {
  switch (outline) {
    case SymbolOutline::fourPointStar: {
      const double reach = std::min(r.width, r.height) / 2 * kStarReach;
      if (!(reach > 0)) return;
      const double cx = r.midX(), cy = r.midY(), w = reach * kStarWaistControl;
      // Clockwise from the top point; each side's control points lie on the diagonal between
      // the two points it joins.
      cairo_new_sub_path(cr);
      cairo_move_to(cr, cx, cy - reach);
      cairo_curve_to(cr, cx + w, cy - w, cx + w, cy - w, cx + reach, cy);
      cairo_curve_to(cr, cx + w, cy + w, cx + w, cy + w, cx, cy + reach);
      cairo_curve_to(cr, cx - w, cy + w, cx - w, cy + w, cx - reach, cy);
      cairo_curve_to(cr, cx - w, cy - w, cx - w, cy - w, cx, cy - reach);
      cairo_close_path(cr);
      return;
    }
  }
}

void appendShape(cairo_t* cr, const views::Primitive& shape, const Rect& r) {
  if (std::holds_alternative<views::Circle>(shape)) {
    appendCircle(cr, r);
  } else if (std::holds_alternative<views::Capsule>(shape)) {
    appendCapsule(cr, r);
  } else if (const auto* rounded = std::get_if<views::RoundedRectangle>(&shape)) {
    appendRoundedRectangle(cr, r, rounded->cornerRadius, rounded->style);
  }
}

}  // namespace orvane::render
