/*
 * Builds one widget header and walks its node tree from the row down to its four children,
 * comparing content, fonts and colours exactly. The tree is plain data, so the checks read fields
 * and nothing is drawn.
 */
#include "views/widget_header.hpp"

#include <gtest/gtest.h>

#include "tree_query.hpp"

namespace orvane::views {
namespace {

using namespace testing;

TEST(WidgetHeader, IconTitleSpacerAndSparkleInOneRow) {
  const Node header = WidgetHeader("bolt.fill", kOrange, "Pipelines");
  ASSERT_TRUE(is<HStack>(header));
  EXPECT_EQ(as<HStack>(header).alignment, VerticalAlignment::center);
  EXPECT_EQ(as<HStack>(header).spacing, 6.0);
  EXPECT_TRUE(header.modifiers.empty()) << "no padding, frame or background of its own";
  // Ends the test on a wrong count, because the checks below index children 0 to 3.
  ASSERT_EQ(header.children.size(), 4u);

  const Node& icon = header.children[0];
  EXPECT_EQ(as<Image>(icon).systemName, "bolt.fill");
  // The list is compared whole and in order, so an added, dropped or swapped modifier fails here.
  EXPECT_EQ(modifierNames(icon), (std::vector<std::string>{"font", "foregroundStyle"}));
  EXPECT_EQ(fontOf(icon), Font::system(14, FontWeight::semibold));
  EXPECT_EQ(foregroundColor(icon), kOrange);

  const Node& title = header.children[1];
  EXPECT_EQ(as<Text>(title).text, "Pipelines");
  EXPECT_TRUE(as<Text>(title).verbatim) << "the title is not a localized key";
  EXPECT_EQ(fontOf(title),
            Font::system(TextStyle::subheadline, FontDesign::rounded, FontWeight::bold));
  EXPECT_EQ(foregroundColor(title), kWhite);
  EXPECT_EQ(modifier<LineLimit>(title), nullptr);

  EXPECT_EQ(as<Spacer>(header.children[2]).minLength, std::nullopt);

  const Node& sparkle = header.children[3];
  EXPECT_EQ(as<Image>(sparkle).systemName, "sparkle");
  EXPECT_EQ(fontOf(sparkle), Font::system(9, FontWeight::bold));
  EXPECT_EQ(foregroundColor(sparkle), kWhite.opacity(0.3));
}

}  // namespace
}  // namespace orvane::views
