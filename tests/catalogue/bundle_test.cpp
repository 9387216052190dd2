/*
 * Checks the widget bundle as a whole: first its order, kinds, names, families and configuration
 * styles against a written-out table, then the background under the views it builds. A widget
 * added, removed or moved needs the same change in the table.
 */
#include <gtest/gtest.h>

#include "catalogue/orvane_widgets.hpp"
#include "support/temp_store.hpp"

namespace orvane::catalogue {
namespace {

using WF = WidgetFamily;

TEST(Bundle, SixWidgetsInOrderWithTheirKindsTextsAndFamilies) {
  struct Expected {
    const char* kind;
    const char* name;
    std::vector<WF> families;
    ConfigurationStyle style;
  };
  const Expected expected[] = {
      {"AgentStatusWidget",
       "Agent Status",
       {WF::systemSmall, WF::systemMedium},
       ConfigurationStyle::appIntent},
      {"FeedHighlightsWidget",
       "AI Feed",
       {WF::systemMedium, WF::systemLarge},
       ConfigurationStyle::appIntent},
      {"NewsDigestWidget",
       "News Digest",
       {WF::systemMedium, WF::systemLarge},
       ConfigurationStyle::appIntent},
      {"PipelineTriggerWidget",
       "Pipelines",
       {WF::systemSmall, WF::systemMedium},
       ConfigurationStyle::appIntent},
      {"ToDoFocusWidget",
       "ToDo Focus",
       {WF::systemSmall, WF::systemMedium},
       ConfigurationStyle::appIntent},
      {"CustomizableWidget",
       "Custom Widget",
       {WF::systemSmall, WF::systemMedium, WF::systemLarge},
       ConfigurationStyle::staticConfiguration},
  };
  const auto& body = OrvaneWidgets();
  // Stops the test on another size, since the loop indexes both lists up to 6.
  ASSERT_EQ(body.size(), 6u);
  for (size_t i = 0; i < 6; ++i) {
    SCOPED_TRACE(expected[i].kind);
    EXPECT_EQ(body[i].kind, expected[i].kind);
    EXPECT_EQ(body[i].displayName, expected[i].name);
    EXPECT_EQ(body[i].supportedFamilies, expected[i].families);
    EXPECT_EQ(body[i].configuration, expected[i].style);
    // Compares addresses: the lookup must return the bundle's own element, not an equal copy.
    EXPECT_EQ(widgetOfKind(expected[i].kind), &body[i]);
  }
  // Kinds are matched with their case.
  EXPECT_EQ(widgetOfKind("agentstatuswidget"), nullptr);
}

TEST(Bundle, EveryViewSitsOnTheSameContainerBackground) {
  orvane::testing::TempStore s;
  // The clock stands still at date 0, so the trees do not depend on when the test runs.
  const HostEnvironment env{s.group(), Clock::fixed(records::Date{0})};
  for (const auto& widget : OrvaneWidgets()) {
    // A widget may have no content function, and then has no view to check.
    if (!widget.content) continue;
    for (WF family : widget.supportedFamilies) {
      SCOPED_TRACE(widget.kind);
      const views::Node tree =
          widget.content(widget.placeholder({family, false}, env), family, env);
      // Must hold before back() is called, which is undefined on an empty list.
      ASSERT_FALSE(tree.modifiers.empty());
      // The background has to be the last modifier; one placed earlier in the list fails the test.
      const auto* bg = std::get_if<views::ContainerBackground>(&tree.modifiers.back());
      ASSERT_NE(bg, nullptr);
      EXPECT_EQ(bg->color, views::Color::srgb(0.11, 0.11, 0.11, 1));
    }
  }
}

}  // namespace
}  // namespace orvane::catalogue
