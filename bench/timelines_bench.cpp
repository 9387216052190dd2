// Every timeline loader against generated stores of 100 to 100,000 records: the cost of one
// live entry, store reads and decoding included, without the process around it; beside them the
// parse floor of each record directory (list, read and parse every file, nothing more).
#include <benchmark/benchmark.h>

#include <string>

#include "bench_stores.hpp"
#include "customizable/load_config_and_snapshot.hpp"
#include "floor_work.hpp"
#include "records/date.hpp"
#include "store/store.hpp"
#include "timelines/timelines.hpp"

namespace orvane::bench {
namespace {

template <auto Load>
void loaderCase(benchmark::State& state) {
  const auto count = static_cast<std::size_t>(state.range(0));
  const catalogue::HostEnvironment env{
      benchStore(count), catalogue::Clock::fixed(records::Date::fromUnixSeconds(1772352000))};
  for (auto _ : state) {
    auto entry = Load(env);
    benchmark::DoNotOptimize(entry);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

// The customizable widget's loader reads one design and its snapshot however many are stored.
customizable::ConfigAndSnapshot loadDesign(const catalogue::HostEnvironment& env) {
  return customizable::loadConfigAndSnapshot(env.appGroup.id, env.appGroup.location);
}

void parseFloorCase(benchmark::State& state, const char* directory) {
  const auto count = static_cast<std::size_t>(state.range(0));
  const std::string path = (*store::sharedContainerURL(benchStore(count)) / directory).string();
  for (auto _ : state) benchmark::DoNotOptimize(floorParseDirectory(path.c_str()));
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

void sizes(benchmark::internal::Benchmark* b) {
  b->Arg(100)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();
}

BENCHMARK(loaderCase<&timelines::loadFeedHighlightEntry>)->Name("FeedHighlights")->Apply(sizes);
BENCHMARK_CAPTURE(parseFloorCase, FeedHighlights, "AIFeedWidgetSummaries")
    ->Name("ParseFloor/FeedHighlights")
    ->Apply(sizes);
BENCHMARK(loaderCase<&timelines::loadNewsDigestEntry>)->Name("NewsDigest")->Apply(sizes);
BENCHMARK_CAPTURE(parseFloorCase, NewsDigest, "NewsDigest")
    ->Name("ParseFloor/NewsDigest")
    ->Apply(sizes);
BENCHMARK(loaderCase<&timelines::loadToDoFocusEntry>)->Name("ToDoFocus")->Apply(sizes);
BENCHMARK_CAPTURE(parseFloorCase, ToDoFocus, "ToDo")->Name("ParseFloor/ToDoFocus")->Apply(sizes);
BENCHMARK(loaderCase<&timelines::loadAgentStatusEntry>)->Name("AgentStatus")->Apply(sizes);
BENCHMARK(loaderCase<&timelines::loadPipelineTriggerEntry>)->Name("PipelineTrigger")->Apply(sizes);
BENCHMARK(loaderCase<&loadDesign>)->Name("ConfigAndSnapshot")->Apply(sizes);

}  // namespace
}  // namespace orvane::bench
