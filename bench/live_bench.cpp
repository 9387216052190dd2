// The live host: one timeline request of a placed widget as it refreshes it (the provider, the
// view, their JSON and what its picture is drawn from) on generated stores of 100 and 10,000
// files per record directory; one refresh through the held store after a single file of its
// folder was made, replaced by rename, written in place or moved in place (by turns first and
// last of the widget's order), paired in each iteration with a cold
// request on the same store (their CPU times, medians, and the held one as a share of the cold
// one); the scan the store watch falls back to without inotify, once; a whole start (every
// placement of the default layout refreshed and drawn); and a feed file written up to the feed
// widget's new version (the gathering of changes included).
#include <benchmark/benchmark.h>
#include <time.h>

#include <algorithm>
#include <boost/asio/io_context.hpp>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <vector>

#include "bench_stores.hpp"
#include "live/held_changes.hpp"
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

double threadSeconds() {
  timespec t;
  ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

void writeFile(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// Words of a record's text, about as long as the host application writes them.
std::string filler(std::size_t bytes) {
  std::string out;
  while (out.size() < bytes) out += "summary of the agent's weekly research findings. ";
  return out;
}

// A record of `round` that the widget shows first: newer than every generated one (some lie
// ahead of the clock), or an urgent task; with a field no reader knows, at the size of a real
// record. A round below kOldRound dates a feed item or digest before every generated one.
std::string feedRecord(int round) {
  return R"({"id": "3F2B8C1A-9D4E-4F6A-8B2C-1E5D7A9C0B11", "title": "Round )" +
         std::to_string(round) + R"(", "isFavorite": false, "createdAt": ")" +
         records::formatRFC3339(kNow.adding(1e8 + round)) + R"(", "excerpt": ")" + filler(900) +
         R"("})";
}
std::string digestRecord(int round) {
  return R"({"id": "3F2B8C1A-9D4E-4F6A-8B2C-1E5D7A9C0B12", "headline": "Round )" +
         std::to_string(round) + R"(", "sourceCount": 4, "createdAt": ")" +
         records::formatRFC3339(kNow.adding(1e8 + round)) + R"(", "summary": ")" + filler(2000) +
         R"("})";
}
std::string projectRecord(int round) {
  return R"({"name": "Round )" + std::to_string(round) +
         R"(", "items": [{"id": "3F2B8C1A-9D4E-4F6A-8B2C-1E5D7A9C0B13", "title": "Ship it",)"
         R"( "priority": "Urgent", "status": "Active", "notes": ")" +
         filler(3500) + R"("}]})";
}

enum class Change { made, replaced, written, moved };

// Rounds of the records that go last: dated about three years before the clock.
constexpr int kOldRound = -200000000;

struct ChangedFolder {
  live::Placement placement;
  live::StorePlace place;
  std::string folder;
  std::string (*record)(int round);
};

// Per iteration: one file of the folder changed and told to the held store, then one refresh
// through it (the time reported) and one cold request (a counter beside it).
void refreshAfterChange(benchmark::State& state, ChangedFolder changed, Change how) {
  const auto& group = benchStore(static_cast<std::size_t>(state.range(0)));
  const fs::path folder = group.location.root / group.id / changed.folder;
  // The file the changes go to, made first, so that the store's own files stay as generated.
  const std::string name = "bench-refresh.json";
  writeFile(folder / name, changed.record(0));
  const auto folders = live::watchedFolders(group);
  store::HeldStore held;
  live::refreshWidget(changed.placement, kNow, group, &held);  // reads the folder whole
  std::vector<fs::path> made;
  std::vector<double> heldTimes, coldTimes;
  int round = 0;
  for (auto _ : state) {
    ++round;
    live::ChangeSet told;
    switch (how) {
      case Change::made: {
        const std::string madeName = "bench-refresh-" + std::to_string(round) + ".json";
        writeFile(folder / madeName, changed.record(round));
        made.push_back(folder / madeName);
        told.note(changed.place, madeName, true);
        break;
      }
      case Change::replaced:
        writeFile(folder / ".bench-refresh.tmp", changed.record(round));
        fs::rename(folder / ".bench-refresh.tmp", folder / name);
        told.note(changed.place, ".bench-refresh.tmp", true);
        told.note(changed.place, name, true);
        break;
      case Change::written:
        writeFile(folder / name, changed.record(round));
        told.note(changed.place, name, false);
        break;
      case Change::moved:
        // In place, by turns the first record shown and one older than every other.
        writeFile(folder / name, changed.record(round % 2 == 0 ? round : kOldRound - round));
        told.note(changed.place, name, false);
        break;
    }
    const double start = threadSeconds();
    live::tellHeldStore(held, folders, told);
    auto refreshed = live::refreshWidget(changed.placement, kNow, group, &held);
    const double between = threadSeconds();
    auto cold = live::refreshWidget(changed.placement, kNow, group, nullptr);
    const double end = threadSeconds();
    benchmark::DoNotOptimize(refreshed);
    benchmark::DoNotOptimize(cold);
    if (refreshed.entryJson.text() != cold.entryJson.text())
      state.SkipWithError("the held entry is not the cold one");
    state.SetIterationTime(between - start);
    heldTimes.push_back(between - start);
    coldTimes.push_back(end - between);
  }
  for (const fs::path& p : made) fs::remove(p);
  fs::remove(folder / name);
  const double heldMedian = median(heldTimes), coldMedian = median(coldTimes);
  state.counters["held_ms"] = heldMedian * 1e3;
  state.counters["cold_ms"] = coldMedian * 1e3;
  state.counters["held_pct_of_cold"] = coldMedian > 0 ? 100 * heldMedian / coldMedian : 0;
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
  const std::string id = "FeedHighlightsWidget-systemMedium";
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
  const ChangedFolder changedFolders[] = {
      {{"FeedHighlightsWidget", WidgetFamily::systemLarge},
       live::StorePlace::feedSummaries,
       "AIFeedWidgetSummaries",
       &feedRecord},
      {{"NewsDigestWidget", WidgetFamily::systemLarge},
       live::StorePlace::newsDigest,
       "NewsDigest",
       &digestRecord},
      {{"ToDoFocusWidget", WidgetFamily::systemMedium},
       live::StorePlace::toDo,
       "ToDo",
       &projectRecord},
  };
  const std::pair<Change, const char*> changes[] = {{Change::made, "made"},
                                                    {Change::replaced, "replaced"},
                                                    {Change::written, "written"},
                                                    {Change::moved, "moved"}};
  for (const ChangedFolder& f : changedFolders) {
    for (const auto& [how, what] : changes) {
      benchmark::RegisterBenchmark(("RefreshAfterChange/" + f.placement.kind + "/" + what).c_str(),
                                   refreshAfterChange, f, how)
          ->Arg(100)
          ->Arg(1000)
          ->Arg(10000)
          ->Arg(100000)
          ->Iterations(15)
          ->UseManualTime()
          ->Unit(benchmark::kMillisecond);
    }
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
