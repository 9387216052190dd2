// The bullet list: how many rows, in which order, and what one row is.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "case_name.hpp"
#include "customizable/section_renderers.hpp"
#include "view_tree.hpp"

namespace orvane::customizable {
namespace {

using namespace fixtures;

std::vector<std::string> items(int count) {
  std::vector<std::string> out;
  for (int i = 0; i < count; ++i) out.push_back("item " + std::to_string(i));
  return out;
}

// One row of the table. GoogleTest finds PrintTo through argument-dependent lookup, so a failure
// prints the case name and not raw bytes. The initializers below are positional, so the order of
// the members matters.
struct RowsCase {
  const char* name;
  friend void PrintTo(const RowsCase& c, std::ostream* os) { *os << c.name; }
  std::optional<int> itemCount;  // none: no listItems in the data
  std::optional<int64_t> maxItems;
  std::size_t rows;
};

class BulletListRows : public ::testing::TestWithParam<RowsCase> {};

// Runs once for each table row. Without itemCount the section still gets a data object, only with
// no listItems; the null pointer has its own test.
TEST_P(BulletListRows, ShowTheFirstItemsUpToTheLimit) {
  CustomizableWidgetSectionData data;
  if (GetParam().itemCount) data.listItems = items(*GetParam().itemCount);
  const auto node = bulletListSection({"s", "bulletList", "d", "Tasks", GetParam().maxItems}, &data,
                                      distinctScheme());
  const auto& stack = as<views::VStack>(node);
  EXPECT_EQ(stack.alignment, views::HorizontalAlignment::leading);
  EXPECT_EQ(stack.spacing, 3.0);
  // ASSERT stops the test here, since the indexing below needs both children.
  ASSERT_EQ(node.children.size(), 2u);  // the header and the rows
  EXPECT_EQ(as<views::Text>(node.children[0]).text, "TASKS");
  const auto& rows = node.children[1];
  ASSERT_TRUE(is<views::ForEach>(rows));
  ASSERT_EQ(rows.children.size(), GetParam().rows);
  for (std::size_t i = 0; i < rows.children.size(); ++i) {
    // A row's identity is its index in the list, not its text.
    EXPECT_EQ(rows.children[i].id, views::Identity{static_cast<int64_t>(i)});
    EXPECT_EQ(texts(rows.children[i]), std::vector<std::string>{"item " + std::to_string(i)});
  }
}

// The ends of the range expose narrowing: cut to 32 bits, the largest value becomes -1 and would
// show no rows where three are expected.
constexpr int64_t kMin = std::numeric_limits<int64_t>::min();
constexpr int64_t kMax = std::numeric_limits<int64_t>::max();

// Seven items without a limit give 5 rows, the default. Zero and negative limits give none, and a
// limit above the item count shows the whole list.
INSTANTIATE_TEST_SUITE_P(Table, BulletListRows,
                         ::testing::Values(RowsCase{"SevenItemsDefaultLimit", 7, std::nullopt, 5},
                                           RowsCase{"FewerItemsThanLimit", 3, 10, 3},
                                           RowsCase{"ExactlyTheLimit", 4, 4, 4},
                                           RowsCase{"ZeroLimit", 3, 0, 0},
                                           RowsCase{"NegativeLimit", 3, -1, 0},
                                           RowsCase{"MostNegativeLimit", 3, kMin, 0},
                                           RowsCase{"LargestLimit", 3, kMax, 3},
                                           RowsCase{"NoListItems", std::nullopt, 2, 0}),
                         fixtures::CaseName{});

// No label means no header, so the only child is the list. A null data pointer must yield an empty
// list and not be dereferenced.
TEST(BulletListSection, WithoutDataOrLabelIsAnEmptyList) {
  const auto node = bulletListSection({"s", "bulletList", "d", std::nullopt, std::nullopt}, nullptr,
                                      distinctScheme());
  ASSERT_EQ(node.children.size(), 1u);
  EXPECT_TRUE(node.children[0].children.empty());
}

// The dot must take the accent colour and the text the primary one. The long text must arrive
// whole: keeping it to one line is left to LineLimit, not done by cutting the string.
TEST(BulletRow, IsAnAccentDotAndOneLineOfText) {
  const auto scheme = distinctScheme();
  const auto row = bulletRow("A very long item that does not fit", scheme);
  const auto& stack = as<views::HStack>(row);
  EXPECT_EQ(stack.alignment, views::VerticalAlignment::center);
  EXPECT_EQ(stack.spacing, 5.0);
  ASSERT_EQ(row.children.size(), 2u);
  const auto& dot = row.children[0];
  EXPECT_TRUE(is<views::Circle>(dot));
  ASSERT_TRUE(first<views::Fill>(dot));
  EXPECT_EQ(first<views::Fill>(dot)->color, accentOf(scheme));
  const auto frame = first<views::Frame>(dot);
  ASSERT_TRUE(frame);
  EXPECT_EQ(frame->width, 4.0);
  EXPECT_EQ(frame->height, 4.0);
  const auto& text = row.children[1];
  EXPECT_EQ(as<views::Text>(text).text, "A very long item that does not fit");
  EXPECT_TRUE(as<views::Text>(text).verbatim);
  EXPECT_EQ(fontOf(text), views::Font::textStyle(views::TextStyle::caption));
  EXPECT_EQ(foregroundColor(text), primaryOf(scheme));
  ASSERT_TRUE(first<views::LineLimit>(text));
  EXPECT_EQ(first<views::LineLimit>(text)->lines, 1);
}

}  // namespace
}  // namespace orvane::customizable
