#include "timelines/pipeline_trigger.hpp"

#include <gtest/gtest.h>

#include "fixture.hpp"
#include "records/parse.hpp"
#include "timelines/record_readers.hpp"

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
  const auto all = e.pipelines.toVector();
  ASSERT_EQ(all.size(), 10u);
  EXPECT_EQ(all[0].name, "p0");
  EXPECT_EQ(all[2].isFavorite, false);
  EXPECT_EQ(all[3].name, "same");
  EXPECT_EQ(all[4].name, "same");
  EXPECT_EQ(all[9].name, "p9");
  // A short list is held whole.
  EXPECT_EQ(e.pipelines.head(), all);
}

// A long list is read again when it is printed. Rewritten in place meanwhile, the walk gives
// only records of the bytes that were checked when the entry was made: a prefix of that list,
// never records of the new one, and the entry still prints as one JSON document.
TEST(PipelineTrigger, ALongListRewrittenInPlaceGivesOnlyAPrefixOfWhatWasChecked) {
  TempStore s;
  auto list = [](int count, const std::string& last) {
    std::string text = "[";
    for (int i = 0; i < count; ++i) {
      text += (i ? "," : "") + pipeline(i, (i + 1 == count ? last : "p") + std::string(100, 'x'),
                                        R"(,"description":"a pipeline that is long enough")");
    }
    return text + "]";
  };
  constexpr int kCount = 5000;  // several pieces of the value
  s.makeContainer().writeSuite({{"favoritePipelines", list(kCount, "A")}});
  const auto stored =
      readDefaultsArray<records::PipelineMock>(s.group(), kFavoritePipelinesKey, 3, 0);
  ASSERT_EQ(stored.size(), static_cast<std::size_t>(kCount));
  ASSERT_EQ(stored.head().size(), 3u);
  const auto original = stored.toVector();
  ASSERT_EQ(original.size(), static_cast<std::size_t>(kCount));
  EXPECT_EQ(stored.head(), std::vector(original.begin(), original.begin() + 3));
  EXPECT_EQ(original.back().name, "A" + std::string(100, 'x'));

  // The same length, the last name changed: the pieces before the last read as they did.
  s.writeSuite({{"favoritePipelines", list(kCount, "B")}});
  const auto walked = stored.toVector();
  EXPECT_GT(walked.size(), 0u);
  EXPECT_LT(walked.size(), original.size());
  EXPECT_EQ(walked, std::vector(original.begin(), original.begin() + walked.size()));

  for (int count : {4, 0}) {
    s.writeSuite({{"favoritePipelines", list(count, "C")}});
    EXPECT_TRUE(stored.toVector().empty()) << count;
    PipelineTriggerEntry e{records::Date{}, {}, stored};
    const std::string json = records::encodeJSON(e, {records::DateStrategy::iso8601});
    simdjson::dom::parser parser;
    simdjson::dom::element root;
    EXPECT_EQ(parser.parse(json).get(root), simdjson::SUCCESS) << json.substr(0, 200);
  }
}

TEST(PipelineTrigger, PlaceholderAndReload) {
  TempStore s;
  const auto env = fixture::environment(s);
  const auto p = PipelineTriggerProvider{}.placeholder({}, env);
  ASSERT_EQ(p.pipelines.size(), 1u);
  const auto& only = p.pipelines.head().at(0);
  EXPECT_EQ(only.name, "Daily Summarizer");
  EXPECT_EQ(only.description, "Summarize AI tasks");
  EXPECT_EQ(only.isFavorite, true);
  EXPECT_EQ(PipelineTriggerProvider{}.timeline({}, {}, env).policy.after,
            env.clock.now().adding(3600));
}

}  // namespace
}  // namespace orvane::timelines
