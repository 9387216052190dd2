// The surfaces' accessible names are the page's text alternatives: name and family, then the
// tree's texts in order, trimmed, blank ones left out.
#include "desktop/accessible_name.hpp"

#include <gtest/gtest.h>

namespace orvane::desktop {
namespace {

views::Node text(std::string t) {
  return views::Node{views::Text{std::move(t), true, {}}, {}, {}, {}};
}

TEST(AccessibleName, NamesTheWidgetAndItsTextsInTreeOrder) {
  views::Node inner{views::HStack{}, {text("  Running "), text("   ")}, {}, {}};
  views::Node root{views::VStack{}, {text("Agents"), std::move(inner), text("3 agents")}, {}, {}};
  EXPECT_EQ(accessibleName("AgentStatusWidget", catalogue::WidgetFamily::systemMedium, &root),
            "Agent Status, medium: Agents, Running, 3 agents");
}

TEST(AccessibleName, AWidgetWithoutTextIsEmpty) {
  views::Node root{views::ZStack{}, {text(" ")}, {}, {}};
  EXPECT_EQ(accessibleName("ToDoFocusWidget", catalogue::WidgetFamily::systemSmall, &root),
            "ToDo Focus, small, empty");
  EXPECT_EQ(accessibleName("NewsDigestWidget", catalogue::WidgetFamily::systemLarge, nullptr),
            "News Digest, large, empty");
}

}  // namespace
}  // namespace orvane::desktop
