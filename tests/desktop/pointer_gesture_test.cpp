// A press released near where it began is a tap there; one that went farther than 4 points is
// a drag, and stays one even when it comes back.
#include "desktop/pointer_gesture.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace orvane::desktop {
namespace {

struct Case {
  const char* name;
  std::vector<PointerPoint> moves;  // after a press at (100, 50)
  PointerPoint releasedAt;
  bool tap;
  friend void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }
};

class Gesture : public ::testing::TestWithParam<Case> {};

TEST_P(Gesture, TellsATapFromADrag) {
  PointerGesture g;
  g.press({100, 50});
  for (const PointerPoint& at : GetParam().moves) g.move(at);
  const auto r = g.release(GetParam().releasedAt);
  ASSERT_TRUE(r);
  EXPECT_EQ(r->tap, GetParam().tap);
  EXPECT_DOUBLE_EQ(r->pressedAt.x, 100);
  EXPECT_DOUBLE_EQ(r->pressedAt.y, 50);
  EXPECT_DOUBLE_EQ(r->offset.x, GetParam().releasedAt.x - 100);
  EXPECT_DOUBLE_EQ(r->offset.y, GetParam().releasedAt.y - 50);
  EXPECT_FALSE(g.pressed());
}

INSTANTIATE_TEST_SUITE_P(
    Pointer, Gesture,
    ::testing::Values(Case{"still", {}, {100, 50}, true},
                      Case{"within_four_points", {{103, 52}}, {102.4, 53.1}, true},
                      Case{"four_points_exactly", {{104, 50}}, {104, 50}, true},
                      Case{"just_beyond_four_points", {}, {104.1, 50}, false},
                      Case{"diagonal_beyond", {{103, 53}}, {103, 53}, false},
                      Case{"went_away_and_came_back", {{120, 50}, {101, 50}}, {100, 50}, false}),
    [](const auto& c) { return std::string(c.param.name); });

TEST(Gesture, MovesReportTheOffsetOnlyOnceItDrags) {
  PointerGesture g;
  EXPECT_FALSE(g.move({5, 5}));
  EXPECT_FALSE(g.release({5, 5}));
  g.press({0, 0});
  EXPECT_FALSE(g.move({3, 0}));
  EXPECT_FALSE(g.dragging());
  const auto offset = g.move({-10, 2});
  ASSERT_TRUE(offset);
  EXPECT_DOUBLE_EQ(offset->x, -10);
  EXPECT_DOUBLE_EQ(offset->y, 2);
  EXPECT_TRUE(g.dragging());
  ASSERT_TRUE(g.move({1, 1}));  // back within the slop, still dragging
}

}  // namespace
}  // namespace orvane::desktop
