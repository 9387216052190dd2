// Stand-ins until the widget views land: each gives an empty stack.
#include "views/builder.hpp"
#include "views/widget_views.hpp"

namespace orvane::views {
// The parameters are unnamed because the result depends on neither of them. A stack without
// children is still a complete Node, so a caller can add modifiers or walk it.
Node AgentStatusWidgetView(const timelines::AgentStatusEntry&, const ViewEnvironment&) {
  return vstack(HorizontalAlignment::leading, 0.0);
}
Node FeedHighlightsWidgetView(const timelines::FeedHighlightEntry&, const ViewEnvironment&) {
  return vstack(HorizontalAlignment::leading, 0.0);
}
Node NewsDigestWidgetView(const timelines::NewsDigestEntry&, const ViewEnvironment&) {
  return vstack(HorizontalAlignment::leading, 0.0);
}
Node PipelineTriggerWidgetView(const timelines::PipelineTriggerEntry&, const ViewEnvironment&) {
  return vstack(HorizontalAlignment::leading, 0.0);
}
// The entry is not read, so an empty one and a full one give equal trees; the spacing of 0.0 has
// no children to separate.
Node ToDoFocusWidgetView(const timelines::ToDoFocusEntry&, const ViewEnvironment&) {
  return vstack(HorizontalAlignment::leading, 0.0);
}
}  // namespace orvane::views
