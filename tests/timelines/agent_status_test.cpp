/*
 * Checks how the agent status entry is derived from the JSON session list under
 * "agentSessionHistory". The tests write that list into a temporary store's preferences, load an
 * entry under a fixed clock, and compare the running count and the first running session's goal.
 * They also cover the fallback to the standard preferences, the placeholder and the reload time.
 */
#include "timelines/agent_status.hpp"

#include <gtest/gtest.h>

#include "fixture.hpp"

namespace orvane::timelines {
namespace {

using orvane::testing::PlistString;
using orvane::testing::TempStore;

// An absent name differs from an empty one: a running session with an empty goal gives "", while
// no running session gives nullopt.
struct Case {
  const char* what;
  std::string sessions;
  int64_t count;
  std::optional<std::string> name;
};

// In the first row the phases are running, completed and Running, so two count and the name is the
// first one's goal. The row with a missing goal expects 0 although its first session is complete:
// one bad element discards the list.
TEST(AgentStatus, CountsRunningSessionsAndNamesTheFirst) {
  const Case cases[] = {
      {"running, completed, Running",
       R"([{"id":"1","phase":"running","goal":"first"},{"id":"2","phase":"completed","goal":"x"},)"
       R"({"id":"3","phase":"Running","goal":"third"}])",
       2, "first"},
      {"capitals count, a trailing blank does not",
       R"([{"id":"1","phase":"running ","goal":"a"},{"id":"2","phase":"RUNNING","goal":"b"}])", 1,
       "b"},
      {"an empty goal is present", R"([{"id":"x","phase":"running","goal":""}])", 1, ""},
      {"empty array", "[]", 0, std::nullopt},
      {"no running session", R"([{"id":"1","phase":"done","goal":"a"}])", 0, std::nullopt},
      {"one element lacks goal voids the list",
       R"([{"id":"1","phase":"running","goal":"a"},{"id":"2","phase":"running"}])", 0,
       std::nullopt},
      {"not an array", R"({"id":"1","phase":"running","goal":"a"})", 0, std::nullopt},
      {"malformed JSON", R"([{"id":"1","phase":"running","goal":"a"})", 0, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempStore s;
    // The sessions are a std::string, so they are stored as data, the type the loader accepts
    // here.
    s.makeContainer().writeSuite({{"agentSessionHistory", c.sessions}});
    const auto entry = loadAgentStatusEntry(fixture::environment(s));
    EXPECT_EQ(entry.runningAgentsCount, c.count);
    EXPECT_EQ(entry.topRunningAgentName, c.name);
  }
}

// The JSON is valid and has one running session, so the count of 0 comes from its being stored as
// a string.
TEST(AgentStatus, AValueThatIsNotDataReadsAsNoSessions) {
  TempStore s;
  s.makeContainer().writeSuite(
      {{"agentSessionHistory", PlistString{R"([{"id":"1","phase":"running","goal":"a"}])"}}});
  EXPECT_EQ(loadAgentStatusEntry(fixture::environment(s)).runningAgentsCount, 0);
}

TEST(AgentStatus, WithoutAContainerTheStandardPreferencesAreRead) {
  TempStore s;
  s.writeStandardDefaults(
      {{"agentSessionHistory", std::string(R"([{"id":"1","phase":"running","goal":"std"}])")}});
  EXPECT_EQ(loadAgentStatusEntry(fixture::environment(s)).topRunningAgentName, "std");
}

// The stored list is empty, so the one agent in the placeholder cannot have come from the store.
TEST(AgentStatus, PlaceholderReadsNothingAndTimelineReloadsInFiveMinutes) {
  TempStore s;
  s.makeContainer().writeSuite({{"agentSessionHistory", std::string("[]")}});
  const auto env = fixture::environment(s);
  const AgentStatusProvider provider;
  const auto placeholder = provider.placeholder({}, env);
  EXPECT_EQ(placeholder.runningAgentsCount, 1);
  EXPECT_EQ(placeholder.topRunningAgentName, "Research Agent");
  const auto timeline = provider.timeline({}, {}, env);
  ASSERT_EQ(timeline.entries.size(), 1u);
  EXPECT_EQ(timeline.entries[0].date, env.clock.now());
  EXPECT_EQ(timeline.policy.after, env.clock.now().adding(300));
}

}  // namespace
}  // namespace orvane::timelines
