#include "timelines/agent_status.hpp"

#include "timelines/record_readers.hpp"

namespace orvane::timelines {

AgentStatusEntry loadAgentStatusEntry(const catalogue::HostEnvironment& env) {
  int64_t running = 0;
  std::optional<std::string> first;
  const bool ok = forEachDefaultsRecord<records::AgentSessionMock>(
      env.appGroup, kAgentSessionHistoryKey, [&](records::AgentSessionMock&& session) {
        if (!records::isRunning(session)) return;
        if (running++ == 0) first = std::move(session.goal);
      });
  if (!ok) {
    running = 0;
    first.reset();
  }
  return AgentStatusEntry{env.clock.now(), {}, running, std::move(first)};
}

AgentStatusEntry agentStatusPlaceholder(records::Date now) {
  return AgentStatusEntry{now, {}, 1, "Research Agent"};
}

}  // namespace orvane::timelines
