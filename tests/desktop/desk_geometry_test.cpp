// Where widgets stand: automatic columns from the top-right, clamping onto the output, and the
// first output standing in for one that is not there, as outputs go and come.
#include "desktop/desk_geometry.hpp"

#include <gtest/gtest.h>

namespace orvane::desktop {
namespace {

// Feeds tables of widgets and outputs to arrange() and compares the result with coordinates worked
// out by hand. A row carries its own items, outputs and expected standings, and one parameterised
// body runs them all, so a new layout rule needs only a new row. Whole vectors are compared, so
// the standings must come in the order of the items, and one too many or too few fails as well.
constexpr Extent kSmall{170, 170}, kMedium{364, 170}, kLarge{364, 382};

// An item lists its extent, its spot and the output it names; a spot left as {} asks for automatic
// placement. An expected standing is an index into `outputs`, then the top-left corner on that
// output.
struct Case {
  const char* name;
  std::vector<PlacedItem> items;
  std::vector<OutputArea> outputs;
  std::vector<Standing> expected;
  // GoogleTest finds this through the argument's type and prints the name in a failure.
  friend void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }
};

class Arrange : public ::testing::TestWithParam<Case> {};

TEST_P(Arrange, PutsEachWidgetWhereItBelongs) {
  EXPECT_EQ(arrange(GetParam().items, GetParam().outputs), GetParam().expected);
}

const std::vector<OutputArea> kOne{{"HEADLESS-1", {1280, 720}}};
// B is smaller than A, so clamping against the wrong one shows: a small widget at (700, 500) stays
// there on A, but on B it moves to (800 - 170, 600 - 170) = (630, 430).
const std::vector<OutputArea> kTwo{{"A", {1280, 720}}, {"B", {800, 600}}};

// Automatic x counts from the right edge less 24: a small widget gets 1280 - 24 - 170 = 1086, a
// medium one 892. The next column ends at 892 - 16 = 876, so its small widget starts at 706. A
// second large one would reach 24 + 382 + 16 + 382 = 804, past 696, and so starts at 876 - 364 =
// 512.
INSTANTIATE_TEST_SUITE_P(
    Desk, Arrange,
    ::testing::Values(
        Case{"no_output", {{kSmall, {}, {}}}, {}, {}},
        // 720 high: 24 + 170 + 16 + 170 + 16 + 170 = 566, a fourth small one (736) would pass the
        // bottom edge (696) and starts the next column, 16 to the left of the widest above.
        Case{"column_fills_downwards_then_moves_left",
             {{kSmall, {}, {}}, {kMedium, {}, {}}, {kSmall, {}, {}}, {kSmall, {}, {}}},
             kOne,
             {{0, {1086, 24}}, {0, {892, 210}}, {0, {1086, 396}}, {0, {706, 24}}}},
        Case{"a_large_one_that_does_not_fit_below_starts_a_column",
             {{kLarge, {}, {}}, {kLarge, {}, {}}},
             kOne,
             {{0, {892, 24}}, {0, {512, 24}}}},
        Case{"positioned_ones_leave_the_columns_alone",
             {{kSmall, Spot{10, 20}, {}}, {kSmall, {}, {}}},
             kOne,
             {{0, {10, 20}}, {0, {1086, 24}}}},
        Case{"clamped_onto_the_output",
             {{kSmall, Spot{-5, 700}, {}}, {kLarge, Spot{100000, -100000}, {}}},
             kOne,
             {{0, {0, 550}}, {0, {916, 0}}}},
        Case{"larger_than_the_output_keeps_its_top_left_corner",
             {{kLarge, Spot{50, 50}, {}}},
             {{"tiny", {300, 200}}},
             {{0, {0, 0}}}},
        Case{"named_output",
             {{kSmall, Spot{700, 500}, "B"}, {kSmall, Spot{700, 500}, "A"}},
             kTwo,
             {{1, {630, 430}}, {0, {700, 500}}}},
        Case{"missing_output_stands_on_the_first",
             {{kSmall, Spot{1200, 10}, "gone"}},
             kTwo,
             {{0, {1110, 10}}}},
        Case{"automatic_ones_go_on_the_first_output_whatever_they_name",
             {{kSmall, {}, "B"}},
             kTwo,
             {{0, {1086, 24}}}},
        // Outputs that go and come: the same items on what is connected at each moment.
        Case{"its_output_gone_stands_on_the_first_clamped_there",
             {{kSmall, Spot{1000, 650}, "B"}, {kSmall, Spot{40, 30}, "A"}},
             {{"A", {800, 600}}},
             {{0, {630, 430}}, {0, {40, 30}}}},
        Case{"its_output_back_stands_there_again_where_it_was_written",
             {{kSmall, Spot{1000, 650}, "B"}, {kSmall, Spot{40, 30}, "A"}},
             {{"A", {800, 600}}, {"B", {1280, 720}}},
             {{1, {1000, 550}}, {0, {40, 30}}}},
        Case{"the_first_output_gone_the_next_one_takes_its_widgets",
             {{kSmall, Spot{40, 30}, "A"}, {kSmall, Spot{40, 30}, {}}, {kSmall, {}, {}}},
             {{"B", {800, 600}}, {"C", {640, 480}}},
             {{0, {40, 30}}, {0, {40, 30}}, {0, {606, 24}}}},
        Case{"every_output_gone_nothing_stands",
             {{kSmall, Spot{40, 30}, "A"}, {kSmall, {}, {}}},
             {},
             {}},
        Case{"an_output_of_another_name_is_not_its_own",
             {{kSmall, Spot{40, 30}, "HEADLESS-2"}},
             {{"HEADLESS-1", {1280, 720}}, {"HEADLESS-3", {800, 600}}},
             {{0, {40, 30}}}}),
    [](const auto& c) { return std::string(c.param.name); });

}  // namespace
}  // namespace orvane::desktop
