#pragma once
// The views of the five intent-configured widgets: pure functions of the entry and the family.
#include "timelines/timelines.hpp"
#include "views/node.hpp"
#include "views/view_environment.hpp"

namespace orvane::views {

Node AgentStatusWidgetView(const timelines::AgentStatusEntry& entry, const ViewEnvironment& env);
Node FeedHighlightsWidgetView(const timelines::FeedHighlightEntry& entry,
                              const ViewEnvironment& env);
Node NewsDigestWidgetView(const timelines::NewsDigestEntry& entry, const ViewEnvironment& env);
Node PipelineTriggerWidgetView(const timelines::PipelineTriggerEntry& entry,
                               const ViewEnvironment& env);
Node ToDoFocusWidgetView(const timelines::ToDoFocusEntry& entry, const ViewEnvironment& env);

// One row of the feed highlights view; `showSubtitle` adds the second text line and the taller
// accent bar. Loads the item's thumbnail, and reads the clock for the item's age.
Node FeedItemRow(const records::FeedItemMock& item, bool showSubtitle, const ViewEnvironment& env);

}  // namespace orvane::views
