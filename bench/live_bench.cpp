// The live host: one timeline request of a placed widget as it refreshes it (the provider, the
// view, their JSON and what its picture is drawn from) on generated stores of 100 and 10,000
// files per record directory; the scan the store watch falls back to without inotify, once; a
// whole start (every placement of the default layout refreshed and drawn); and a feed file
// written up to the feed widget's new version (the 50 ms of gathering included).
#include <benchmark/benchmark.h>

#include <boost/asio/io_context.hpp>
#include <chrono>
#include <filesystem>
#include <fstream>

#include "bench_stores.hpp"
#include "live/live_host.hpp"
#include "live/store_places.hpp"
#include "live/store_scan.hpp"
#include "live/widget_refresh.hpp"

namespace orvane::bench {
namespace {

namespace fs = std::filesystem;
using catalogue::WidgetFamily;

const records::Date kNow = records::Date::fromUnixSeconds(1772352000);

void refresh(benchmark::State& state, live::Placement placement) {
  const auto& group = benchStore(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) {
    auto refreshed = live::refreshWidget(placement, kNow, group, {});
    benchmark::DoNotOptimize(refreshed);
  }
}

void scan(benchmark::State& state) {
  const auto folders = live::watchedFolders(benchStore(static_cast<std::size_t>(state.range(0))));
  const live::StoreScan first = live::scanStore(folders);
  for (auto _ : state) {
    const live::StoreScan now = live::scanStore(folders);
    auto changes = live::changesBetween(folders, first, now);
    benchmark::DoNotOptimize(changes);
  }
}

// A copy of a generated store that a benchmark may write into, removed at the end.
class StoreCopy {
 public:
  explicit StoreCopy(std::size_t count) : group_(benchStore(count)) {
    std::string pattern = (fs::temp_directory_path() / "orvane-live-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    base_ = pattern;
    fs::copy(group_.location.root, base_ / "root", fs::copy_options::recursive);
    group_.location.root = base_ / "root";
  }
  ~StoreCopy() {
    std::error_code ec;
    fs::remove_all(base_, ec);
  }
  const store::AppGroup& group() const { return group_; }
  fs::path layoutFile() const { return base_ / "layout.json"; }

 private:
  store::AppGroup group_;
  fs::path base_;
};

live::LiveOptions optionsFor(const StoreCopy& store) {
  live::LiveOptions o;
  o.appGroup = store.group();
  o.clock = live::LiveClock::from(kNow, 1e-6);
  o.layoutFile = store.layoutFile();
  o.opener = "true";
  return o;
}

template <class Done>
void runUntil(boost::asio::io_context& loop, Done done) {
  while (!done()) {
    if (loop.stopped()) loop.restart();
    loop.run_one_for(std::chrono::milliseconds(10));
  }
}

void start(benchmark::State& state) {
  const StoreCopy store(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) {
    boost::asio::io_context loop;
    live::LiveHost host(loop, optionsFor(store));
    bool ready = false;
    host.start([&] { ready = true; });
    runUntil(loop, [&] { return ready; });
  }
}

void changeToVersion(benchmark::State& state) {
  const StoreCopy store(static_cast<std::size_t>(state.range(0)));
  boost::asio::io_context loop;
  live::LiveHost host(loop, optionsFor(store));
  bool ready = false;
  host.start([&] { ready = true; });
  runUntil(loop, [&] { return ready; });
  const fs::path file =
      store.group().location.root / store.group().id / "AIFeedWidgetSummaries" / "live.json";
  const std::string id = "FeedHighlightsWidget-systemLarge";
  int round = 0;
  for (auto _ : state) {
    const std::uint64_t before = host.widget(id)->version;
    // Newer than every item of the store (some lie ahead of the clock), so the widget shows it.
    ++round;
    std::ofstream(file) << R"({"id": "3F2B8C1A-9D4E-4F6A-8B2C-1E5D7A9C0B11", "title": "Round )"
                        << round << R"(", "isFavorite": false, "createdAt": ")"
                        << records::formatRFC3339(kNow.adding(1e8 + round)) << R"("})";
    runUntil(loop, [&] { return host.widget(id)->version != before; });
  }
}

const bool kRegistered = [] {
  const live::Placement placements[] = {
      {"AgentStatusWidget", WidgetFamily::systemMedium},
      {"FeedHighlightsWidget", WidgetFamily::systemLarge},
      {"NewsDigestWidget", WidgetFamily::systemLarge},
      {"PipelineTriggerWidget", WidgetFamily::systemMedium},
      {"ToDoFocusWidget", WidgetFamily::systemMedium},
      {"CustomizableWidget", WidgetFamily::systemLarge},
  };
  for (const live::Placement& p : placements) {
    benchmark::RegisterBenchmark(("Refresh/" + p.id()).c_str(), refresh, p)
        ->Arg(100)
        ->Arg(10000)
        ->Unit(benchmark::kMillisecond);
  }
  benchmark::RegisterBenchmark("Scan", scan)->Arg(100)->Arg(10000)->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("Start", start)->Arg(100)->Arg(10000)->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("ChangeToVersion", changeToVersion)
      ->Arg(100)
      ->Arg(10000)
      ->Unit(benchmark::kMillisecond)
      ->UseRealTime();
  return true;
}();

}  // namespace
}  // namespace orvane::bench
