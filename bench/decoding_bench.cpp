// Decoding alone: the json files of a generated store's record directories, read into memory
// once, then parsed (the parse floor) or parsed and decoded as their records, at 100 and 1,000
// files. What the timeline requests spend beyond the parse floor, without the kernel's reads.
#include <benchmark/benchmark.h>

#include <string>
#include <string_view>
#include <vector>

#include "bench_stores.hpp"
#include "records/records.hpp"
#include "store/store.hpp"
#include "timelines/record_readers.hpp"

namespace orvane::bench {
namespace {

// Every readable json file of `<container>/<directory>`, with spare capacity for the parser.
std::vector<std::string> filesOf(std::size_t count, std::string_view directory) {
  std::vector<std::string> texts;
  store::forEachJSONFile(*store::sharedContainerURL(benchStore(count)) / directory,
                         [&](std::string_view, const std::string& text) {
                           std::string copy;
                           copy.reserve(text.size() + store::kReadSlack);
                           copy.assign(text);
                           texts.push_back(std::move(copy));
                         });
  return texts;
}

void parseOnly(benchmark::State& state, std::string_view directory) {
  const auto texts = filesOf(static_cast<std::size_t>(state.range(0)), directory);
  simdjson::dom::parser parser;
  std::size_t bytes = 0;
  for (const std::string& text : texts) bytes += text.size();
  for (auto _ : state) {
    std::size_t parsed = 0;
    for (const std::string& text : texts) parsed += parser.parse(text).error() == simdjson::SUCCESS;
    benchmark::DoNotOptimize(parsed);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * texts.size()));
}

template <class T>
void parseAndDecode(benchmark::State& state, std::string_view directory) {
  const auto texts = filesOf(static_cast<std::size_t>(state.range(0)), directory);
  records::JsonReader reader;
  std::size_t bytes = 0;
  for (const std::string& text : texts) bytes += text.size();
  // As the timeline loaders decode: into one record, again and again.
  T record{};
  for (auto _ : state) {
    std::size_t decoded = 0;
    for (const std::string& text : texts) {
      decoded += reader.decodeInto(text, timelines::kRecordDirectoryDates, record);
      benchmark::DoNotOptimize(record);
    }
    benchmark::DoNotOptimize(decoded);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * texts.size()));
}

void sizes(benchmark::internal::Benchmark* b) {
  b->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);
}

void decodeFeedItems(benchmark::State& state, std::string_view directory) {
  parseAndDecode<records::FeedItemMock>(state, directory);
}
void decodeDigests(benchmark::State& state, std::string_view directory) {
  parseAndDecode<records::NewsDigestItemMock>(state, directory);
}
void decodeProjects(benchmark::State& state, std::string_view directory) {
  parseAndDecode<records::ToDoProjectMock>(state, directory);
}

BENCHMARK_CAPTURE(parseOnly, FeedSummaries, "AIFeedWidgetSummaries")->Apply(sizes);
BENCHMARK_CAPTURE(decodeFeedItems, FeedSummaries, "AIFeedWidgetSummaries")->Apply(sizes);
BENCHMARK_CAPTURE(parseOnly, NewsDigest, "NewsDigest")->Apply(sizes);
BENCHMARK_CAPTURE(decodeDigests, NewsDigest, "NewsDigest")->Apply(sizes);
BENCHMARK_CAPTURE(parseOnly, ToDo, "ToDo")->Apply(sizes);
BENCHMARK_CAPTURE(decodeProjects, ToDo, "ToDo")->Apply(sizes);

}  // namespace
}  // namespace orvane::bench
