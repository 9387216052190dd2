// Every timeline loader against generated stores of 100 to 100,000 records: the cost of one
// live entry, store reads and decoding included, without the process around it.
#include <benchmark/benchmark.h>

#include "bench_stores.hpp"
#include "customizable/load_config_and_snapshot.hpp"
#include "records/date.hpp"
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

void sizes(benchmark::internal::Benchmark* b) {
  b->Arg(100)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();
}

BENCHMARK(loaderCase<&timelines::loadFeedHighlightEntry>)->Name("FeedHighlights")->Apply(sizes);
BENCHMARK(loaderCase<&timelines::loadNewsDigestEntry>)->Name("NewsDigest")->Apply(sizes);
BENCHMARK(loaderCase<&timelines::loadToDoFocusEntry>)->Name("ToDoFocus")->Apply(sizes);
BENCHMARK(loaderCase<&timelines::loadAgentStatusEntry>)->Name("AgentStatus")->Apply(sizes);
BENCHMARK(loaderCase<&timelines::loadPipelineTriggerEntry>)->Name("PipelineTrigger")->Apply(sizes);
BENCHMARK(loaderCase<&loadDesign>)->Name("ConfigAndSnapshot")->Apply(sizes);

}  // namespace
}  // namespace orvane::bench
