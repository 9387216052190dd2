// The store's reads against the floor, in process: listing and reading a record directory (one
// file after another, and in io_uring batches), and taking a data value out of the preferences
// suite in pieces, at 100 to 100,000 records.
#include <benchmark/benchmark.h>

#include <string>

#include "bench_stores.hpp"
#include "floor_work.hpp"
#include "store/store.hpp"

namespace orvane::bench {
namespace {

std::filesystem::path feedDirectory(std::size_t count) {
  return *store::sharedContainerURL(benchStore(count)) / "AIFeed";
}

void floorDirectory(benchmark::State& state) {
  const std::string directory = feedDirectory(static_cast<std::size_t>(state.range(0))).string();
  for (auto _ : state) benchmark::DoNotOptimize(floorReadDirectory(directory.c_str()));
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

template <store::FileReads How>
void jsonFilesCase(benchmark::State& state) {
  const auto directory = feedDirectory(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) {
    std::size_t bytes = 0;
    store::forEachJSONFile(
        directory, [&](std::string_view, const std::string& text) { bytes += text.size(); }, How);
    benchmark::DoNotOptimize(bytes);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

void floorPreferences(benchmark::State& state) {
  const auto& group = benchStore(static_cast<std::size_t>(state.range(0)));
  const std::string file = store::preferencesFile(group).string();
  for (auto _ : state) {
    benchmark::DoNotOptimize(floorParsePreferences(file.c_str(), "favoritePipelines"));
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

// The value read in pieces from the suite, as the providers read it.
void defaultsDataPieces(benchmark::State& state) {
  const auto& group = benchStore(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) {
    std::size_t bytes = 0;
    if (auto data = store::openDefaultsData(group, "favoritePipelines")) {
      data->forEachPiece([&](std::string_view piece) {
        bytes += piece.size();
        return true;
      });
    }
    benchmark::DoNotOptimize(bytes);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

void sizes(benchmark::internal::Benchmark* b) {
  b->Arg(100)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();
}

BENCHMARK(floorDirectory)->Name("FloorDirectory")->Apply(sizes);
BENCHMARK(jsonFilesCase<store::FileReads::plain>)->Name("ForEachJSONFilePlain")->Apply(sizes);
BENCHMARK(jsonFilesCase<store::FileReads::batched>)->Name("ForEachJSONFileBatched")->Apply(sizes);
BENCHMARK(floorPreferences)->Name("FloorPreferences")->Apply(sizes);
BENCHMARK(defaultsDataPieces)->Name("DefaultsDataPieces")->Apply(sizes);

}  // namespace
}  // namespace orvane::bench
