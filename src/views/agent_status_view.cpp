// The agent status widget: how many agents run, in a large number, and the first one's name.
#include "views/builder.hpp"
#include "views/deep_link.hpp"
#include "views/shared_colors.hpp"
#include "views/widget_header.hpp"
#include "views/widget_root.hpp"
#include "views/widget_views.hpp"

namespace orvane::views {
namespace {

using catalogue::WidgetFamily;
using timelines::AgentStatusEntry;

constexpr std::string_view kAgentsLink = "orvane://agents";

Node countText(int64_t count, double size) {
  // TRANSLATORS: the number of running agents, shown large above "agents running".
  return localized("%lld", {count})
      .font(Font::system(size, FontWeight::heavy, FontDesign::rounded))
      .foregroundStyle(kAgentAccentColor)
      .contentTransitionNumericText(false);
}

Node runningLabel(int64_t count) {
  // Two keys, one of them chosen by the count, each marked for translation on its own.
  // TRANSLATORS: below the count: "agent running" for exactly 1, "agents running" otherwise.
  return (count == 1 ? localized("agent running") : localized("agents running"))
      .font(Font::system(TextStyle::caption, FontDesign::rounded, FontWeight::medium))
      .foregroundStyle(kWhite.opacity(0.6));
}

Node smallLayout(const AgentStatusEntry& entry) {
  std::optional<Node> nameLine;
  if (entry.topRunningAgentName) {
    nameLine = verbatim(*entry.topRunningAgentName)
                   .font(Font::system(TextStyle::caption2, FontDesign::rounded))
                   .foregroundStyle(kWhite.opacity(0.4))
                   .lineLimit(1)
                   .padding(Edges::top, 2);
  }
  return vstack(HorizontalAlignment::leading, 2.0, countText(entry.runningAgentsCount, 48),
                runningLabel(entry.runningAgentsCount), std::move(nameLine));
}

Node agentChip(const std::string& name) {
  return hstack(
             VerticalAlignment::center, 6.0, circle().fill(kGreen).frame(6, 6),
             verbatim(name)
                 .font(Font::system(TextStyle::caption, FontDesign::rounded, FontWeight::semibold))
                 .foregroundStyle(kWhite)
                 .lineLimit(1))
      .padding(Edges::horizontal, 10)
      .padding(Edges::vertical, 5)
      .background(kRowSurface)
      .clipShape(roundedRectangle(8, RoundedCornerStyle::continuous));
}

Node wideLayout(const AgentStatusEntry& entry) {
  std::optional<Node> chips;
  if (entry.topRunningAgentName) {
    chips = vstack(HorizontalAlignment::trailing, 6.0, agentChip(*entry.topRunningAgentName));
  }
  return hstack(VerticalAlignment::top, 16.0,
                vstack(HorizontalAlignment::leading, 2.0, countText(entry.runningAgentsCount, 42),
                       runningLabel(entry.runningAgentsCount)),
                spacer(0.0), std::move(chips));
}

Node idleLayout() {
  return vstack(HorizontalAlignment::leading, 4.0,
                // TRANSLATORS: the large count of a widget with no running agent.
                localized("0")
                    .font(Font::system(42, FontWeight::heavy, FontDesign::rounded))
                    .foregroundStyle(kWhite.opacity(0.2)),
                localized("No active agents")
                    .font(Font::system(TextStyle::caption, FontDesign::rounded, FontWeight::medium))
                    .foregroundStyle(kWhite.opacity(0.4)));
}

Node content(const AgentStatusEntry& entry, WidgetFamily family) {
  if (entry.runningAgentsCount <= 0) return idleLayout();
  return family == WidgetFamily::systemSmall ? smallLayout(entry) : wideLayout(entry);
}

}  // namespace

Node AgentStatusWidgetView(const AgentStatusEntry& entry, const ViewEnvironment& env) {
  return widgetRoot(WidgetHeader("cpu.fill", kAgentAccentColor, "Agents"), 8,
                    Children::of(content(entry, env.family)))
      .widgetURL(urlFromString(kAgentsLink));
}

}  // namespace orvane::views
