/*
 * Binds an entry type, its loader and its placeholder into a provider that asks for a reload 5
 * minutes after a timeline is made.
 */
#pragma once
// The agent status widget's provider: how many agent sessions are running, and the first one's
// goal.
#include <cstdint>
#include <optional>
#include <string>

#include "records/agent_session.hpp"
#include "timelines/app_intent_provider.hpp"

namespace orvane::timelines {

struct AgentStatusEntry {
  records::Date date;
  catalogue::ConfigurationAppIntent configuration;
  // Zero both when no session runs and when the walk over the history did not succeed.
  int64_t runningAgentsCount = 0;
  // Filled from the session's goal, not from a name, and left unset when the count is zero.
  std::optional<std::string> topRunningAgentName;
};

inline constexpr std::string_view kAgentSessionHistoryKey = "agentSessionHistory";

AgentStatusEntry loadAgentStatusEntry(const catalogue::HostEnvironment& env);

AgentStatusEntry agentStatusPlaceholder(records::Date now);

using AgentStatusProvider =
    AppIntentTimelineProvider<AgentStatusEntry, &agentStatusPlaceholder, &loadAgentStatusEntry, 5>;

}  // namespace orvane::timelines

namespace orvane::records {
template <>
struct RecordFields<timelines::AgentStatusEntry> {
  using R = timelines::AgentStatusEntry;
  // Each string is tied to its member by hand, so renaming a member does not change the string.
  static constexpr auto fields =
      std::make_tuple(field("date", &R::date), field("configuration", &R::configuration),
                      field("runningAgentsCount", &R::runningAgentsCount),
                      field("topRunningAgentName", &R::topRunningAgentName));
};
}  // namespace orvane::records
