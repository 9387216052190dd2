/*
 * Counts the running sessions in the stored history and keeps the goal of the first, in one walk
 * that holds no list of sessions.
 */
#include "timelines/agent_status.hpp"

#include "timelines/record_readers.hpp"

namespace orvane::timelines {

namespace {

struct RunningAgents {
  int64_t count = 0;
  std::optional<std::string> firstGoal;
};

}  // namespace

AgentStatusEntry loadAgentStatusEntry(const catalogue::HostEnvironment& env) {
  RunningAgents running = fromPreferences<RunningAgents>(env, [&] {
    RunningAgents out;
    const bool ok = forEachDefaultsRecord<records::AgentSessionMock>(
        env.appGroup, kAgentSessionHistoryKey, [&](records::AgentSessionMock&& session) {
          if (!records::isRunning(session)) return;
          // The test sees the count before this session is added: of one stopped and two running
          // sessions, only the first running one gives its goal, and the count ends at 2.
          if (out.count++ == 0) out.firstGoal = std::move(session.goal);
        });
    // A walk that returns false drops its partial count and goal.
    return ok ? out : RunningAgents{};
  });
  return AgentStatusEntry{env.clock.now(), {}, running.count, std::move(running.firstGoal)};
}

AgentStatusEntry agentStatusPlaceholder(records::Date now) {
  return AgentStatusEntry{now, {}, 1, "Research Agent"};
}

}  // namespace orvane::timelines
