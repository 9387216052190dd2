// The customizable widget's definition in the bundle: complete, in all three families, with its
// view inside the container background.
#include <gtest/gtest.h>

#include "catalogue/orvane_widgets.hpp"
#include "customizable/widget_view.hpp"
#include "design_files.hpp"
#include "support/temp_store.hpp"
#include "view_tree.hpp"

namespace orvane::customizable {
namespace {

using catalogue::WidgetFamily;

// Each test goes through the catalogue lookup by kind, so a widget that is missing from the
// catalogue fails here first.
const catalogue::OrvaneWidgetDefinition& definition() {
  const auto* d = catalogue::widgetOfKind("CustomizableWidget");
  EXPECT_NE(d, nullptr);
  return *d;
}

TEST(CustomizableWidgetDefinition, IsCompleteAndStatic) {
  const auto& d = definition();
  EXPECT_EQ(d.configuration, catalogue::ConfigurationStyle::staticConfiguration);
  // These members are tested as booleans, so one left unset fails here and not later as a call to
  // an empty function.
  EXPECT_TRUE(d.placeholder && d.snapshot && d.timeline && d.content);
  EXPECT_EQ(d.supportedFamilies,
            (std::vector<WidgetFamily>{WidgetFamily::systemSmall, WidgetFamily::systemMedium,
                                       WidgetFamily::systemLarge}));
}

TEST(CustomizableWidgetDefinition, ReadsTheRequestsAppGroupAndWrapsTheViewInTheBackground) {
  testing::TempStore store;
  store.write("WidgetConfigs/d.json",
              fixtures::designJSON("abc", R"({"id":"s","type":"metric","dataSourceId":"d"})"));
  // The environment carries both the app group to read and a fixed clock, which makes the reload
  // time exact.
  const catalogue::HostEnvironment env{store.group(), catalogue::Clock::fixed(records::Date{1000})};
  const auto& d = definition();
  const auto timeline = d.timeline({}, env);
  ASSERT_EQ(timeline.entries.size(), 1u);
  // The clock stands at 1000 and designJSON's default cadence is 900 seconds, so the reload falls
  // at 1900.
  EXPECT_EQ(timeline.policy.after, records::Date{1900});
  const auto& entry = std::get<CustomizableWidgetEntry>(timeline.entries.front());
  ASSERT_TRUE(entry.config);

  // The bare view's signature is the reference: the definition may add the container background to
  // it and nothing else.
  const std::string bare = fixtures::signature(CustomizableWidgetView(entry));
  for (const auto family :
       {WidgetFamily::systemSmall, WidgetFamily::systemMedium, WidgetFamily::systemLarge}) {
    views::Node content = d.content(timeline.entries.front(), family, env);
    ASSERT_FALSE(content.modifiers.empty());
    // The background must be the last modifier, outside all those the view sets itself.
    const auto* background = std::get_if<views::ContainerBackground>(&content.modifiers.back());
    ASSERT_NE(background, nullptr);
    EXPECT_EQ(background->color, catalogue::kWidgetContainerBackground);
    // With that one modifier taken off, the tree must equal the bare view in each family. This is
    // why content is a mutable local.
    content.modifiers.pop_back();
    EXPECT_EQ(fixtures::signature(content), bare);
  }
}

}  // namespace
}  // namespace orvane::customizable
