#include "timelines/pipeline_trigger.hpp"

#include <gtest/gtest.h>

#include "fixture.hpp"

namespace orvane::timelines {
namespace {

using orvane::testing::PlistString;
using orvane::testing::TempStore;

std::string pipeline(int n, const std::string& name, const std::string& extra = "") {
  return R"({"id":")" + fixture::uuid(n) + R"(","name":")" + name + "\"" + extra + "}";
}

TEST(PipelineTrigger, EveryStoredPipelineInStoredOrder) {
  TempStore s;
  std::string list = "[";
  for (int i = 0; i < 10; ++i) {
    if (i) list += ",";
    list += pipeline(i, i == 3 || i == 4 ? "same" : "p" + std::to_string(i),
                     i == 2 ? R"(,"isFavorite":false)" : "");
  }
  list += "]";
  s.makeContainer().writeSuite({{"favoritePipelines", list}});
  const auto e = loadPipelineTriggerEntry(fixture::environment(s));
  ASSERT_EQ(e.pipelines.size(), 10u);
  EXPECT_EQ(e.pipelines[0].name, "p0");
  EXPECT_EQ(e.pipelines[2].isFavorite, false);
  EXPECT_EQ(e.pipelines[3].name, "same");
  EXPECT_EQ(e.pipelines[4].name, "same");
  EXPECT_EQ(e.pipelines[9].name, "p9");
}

TEST(PipelineTrigger, OneBadElementOrAValueThatIsNotDataGivesNone) {
  for (const orvane::testing::PlistValue& value :
       {orvane::testing::PlistValue{"[" + pipeline(1, "a") + R"(,{"id":")" + fixture::uuid(2) +
                                    "\"}]"},
        orvane::testing::PlistValue{PlistString{"[" + pipeline(1, "a") + "]"}}}) {
    TempStore s;
    s.makeContainer().writeSuite({{"favoritePipelines", value}});
    EXPECT_TRUE(loadPipelineTriggerEntry(fixture::environment(s)).pipelines.empty());
  }
}

TEST(PipelineTrigger, PlaceholderAndReload) {
  TempStore s;
  const auto env = fixture::environment(s);
  const auto p = PipelineTriggerProvider{}.placeholder({}, env);
  ASSERT_EQ(p.pipelines.size(), 1u);
  EXPECT_EQ(p.pipelines[0].name, "Daily Summarizer");
  EXPECT_EQ(p.pipelines[0].description, "Summarize AI tasks");
  EXPECT_EQ(p.pipelines[0].isFavorite, true);
  EXPECT_EQ(PipelineTriggerProvider{}.timeline({}, {}, env).policy.after,
            env.clock.now().adding(3600));
}

}  // namespace
}  // namespace orvane::timelines
