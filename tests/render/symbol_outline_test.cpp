// Symbols drawn as outlines of our own: the sparkle's path, flattened, is a star of exactly four
// points, one on each axis, pinched between them, and inside its frame.
#include <cairo.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "render/shape_paths.hpp"
#include "render/symbols.hpp"

namespace orvane::render {
namespace {

// Degrees run from -180 to 180 with y pointing down, so -90 is the top of the frame.
struct Polar {
  double radius, degrees;
};

// The outline's flattened points, around the frame's centre.
std::vector<Polar> flattenedOutline(SymbolOutline outline, const Rect& frame) {
  // A one-pixel surface is enough: the path is read back, not painted.
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_A8, 1, 1);
  cairo_t* cr = cairo_create(surface);
  // Flattening uses the context's current tolerance, so it has to be set before the path is
  // copied.
  cairo_set_tolerance(cr, 0.01);
  appendSymbolOutline(cr, outline, frame);
  cairo_path_t* path = cairo_copy_path_flat(cr);
  std::vector<Polar> points;
  // header.length counts the header and its points, so it leads to the next element. The point of
  // a move or line sits right after its header; a close element has none, hence the filter.
  for (int i = 0; i < path->num_data; i += path->data[i].header.length) {
    const auto type = path->data[i].header.type;
    if (type != CAIRO_PATH_MOVE_TO && type != CAIRO_PATH_LINE_TO) continue;
    const double dx = path->data[i + 1].point.x - frame.midX(),
                 dy = path->data[i + 1].point.y - frame.midY();
    points.push_back({std::hypot(dx, dy), std::atan2(dy, dx) * 180 / std::numbers::pi});
  }
  cairo_path_destroy(path);
  cairo_destroy(cr);
  cairo_surface_destroy(surface);
  return points;
}

TEST(SymbolOutline, TheSparkleIsTheFourPointStar) {
  EXPECT_EQ(symbolOutline("sparkle"), SymbolOutline::fourPointStar);
  EXPECT_FALSE(symbolGlyph("sparkle")) << "the sparkle must not come from the icon font";
  EXPECT_TRUE(isDrawnSymbol("sparkle"));
  EXPECT_FALSE(symbolOutline("sparkles")) << "the header icon of the feed is the font's";
}

TEST(SymbolOutline, TheFourPointStarHasFourPointsOnTheAxesAndAPinchedWaist) {
  const Rect frame{10, 20, 200, 200};
  const std::vector<Polar> points = flattenedOutline(SymbolOutline::fourPointStar, frame);
  ASSERT_GT(points.size(), 16u);
  double reach = 0, waist = 1e9;
  for (const Polar& p : points) {
    reach = std::max(reach, p.radius);
    waist = std::min(waist, p.radius);
  }
  // A point is a local maximum of the distance from the centre, walking round the closed outline.
  std::vector<double> tips;
  const std::size_t n = points.size();
  for (std::size_t i = 0; i < n; ++i) {
    const Polar& p = points[i];
    // Strict on one side and not the other, so equal neighbours count once, as when the closing
    // point repeats the first. The 0.9 keeps small bumps near the waist out.
    if (p.radius > points[(i + n - 1) % n].radius && p.radius >= points[(i + 1) % n].radius &&
        p.radius > reach * 0.9) {
      tips.push_back(p.degrees);
    }
  }
  ASSERT_EQ(tips.size(), 4u) << "a star of " << tips.size() << " points";
  std::vector<double> axes = {-90, 0, 90, 180};
  for (double tip : tips) {
    // remainder wraps the difference into -180 to 180: a tip at -179.9 against the axis at 180
    // gives 0.1, not 359.9.
    const bool onAnAxis = std::any_of(axes.begin(), axes.end(), [&](double axis) {
      return std::abs(std::remainder(tip - axis, 360.0)) < 0.5;
    });
    EXPECT_TRUE(onAnAxis) << "a point at " << tip << " degrees";
  }
  EXPECT_LE(reach, frame.width / 2 + 1e-9) << "the points leave the frame";
  EXPECT_GE(reach, frame.width / 2 * 0.8) << "the star does not fill its frame";
  // A square standing on its corner has a waist of about 0.71 of its reach, well over this bound.
  EXPECT_LT(waist, reach * 0.35) << "a star's sides bend in; this is nearly a square";
}

TEST(SymbolOutline, NothingIsDrawnInAnEmptyFrame) {
  // One zero side is enough to make the frame empty, although the height is 40.
  EXPECT_TRUE(flattenedOutline(SymbolOutline::fourPointStar, Rect{0, 0, 0, 40}).empty());
}

}  // namespace
}  // namespace orvane::render
