// Requests of every widget on many threads at once, through the bundle's own functions (and the
// record directories read in io_uring batches on two more), while a
// writer keeps replacing the store's files (tests/concurrency/generation_store.hpp). Every entry
// consists of whole records that some generation wrote (generation_checks.hpp), views are built
// and written from them, nothing crashes, and no file descriptor is left open. Run under
// ThreadSanitizer (scripts/ci-steps/30-tsan), a data race fails the run. The work is fixed: so
// many requests per thread, each round of them begun only after the writer has written one more
// generation; the writer stops when they are done, or after its last generation.
#include <dirent.h>
#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "catalogue/orvane_widgets.hpp"
#include "concurrency/generation_checks.hpp"
#include "concurrency/generation_store.hpp"
#include "records/parse.hpp"
#include "store/store.hpp"
#include "support/temp_store.hpp"
#include "views/view_json.hpp"

namespace orvane::testing {
namespace {

constexpr int kReaderThreads = 8;
constexpr int kBatchedReaderThreads = 2;
constexpr int kRoundsPerThread = 40;  // each round: every widget's snapshot, timeline and views
constexpr int kGenerations = 20000;

std::size_t openDescriptors() {
  std::size_t count = 0;
  DIR* fds = ::opendir("/proc/self/fd");
  if (fds == nullptr) return 0;
  while (const dirent* e = ::readdir(fds)) {
    if (e->d_name[0] != '.') ++count;
  }
  ::closedir(fds);
  return count;
}

struct Findings {
  std::mutex mutex;
  std::vector<std::string> problems;
  std::atomic<int> entriesWithRecords{0};

  void add(const std::string& where, const std::string& problem) {
    if (problem.empty()) return;
    std::lock_guard lock(mutex);
    problems.push_back(where + ": " + problem);
  }
};

records::Date dateOf(const catalogue::AnyEntry& entry) {
  return std::visit([](const auto& e) { return e.date; }, entry);
}

bool holdsRecords(const catalogue::AnyEntry& entry) {
  return std::visit(
      [](const auto& e) {
        using E = std::decay_t<decltype(e)>;
        if constexpr (std::is_same_v<E, timelines::AgentStatusEntry>) {
          return e.runningAgentsCount > 0;
        } else if constexpr (std::is_same_v<E, timelines::FeedHighlightEntry>) {
          return !e.items.empty();
        } else if constexpr (std::is_same_v<E, timelines::NewsDigestEntry>) {
          return e.headline.has_value();
        } else if constexpr (std::is_same_v<E, timelines::PipelineTriggerEntry>) {
          return !e.pipelines.empty();
        } else if constexpr (std::is_same_v<E, timelines::ToDoFocusEntry>) {
          return !e.tasks.empty();
        } else {
          return e.config.has_value();
        }
      },
      entry);
}

// One round of requests: for every widget a snapshot and a timeline, checked, and the view of
// the snapshot in every family the widget supports, written as the host writes it.
void requestRound(const catalogue::HostEnvironment& env, int round, Findings& findings) {
  const records::Date now = env.clock.now();
  for (const auto& widget : catalogue::OrvaneWidgets()) {
    const catalogue::TimelineContext context{widget.supportedFamilies.front(), round % 2 == 1};
    const catalogue::AnyEntry entry = widget.snapshot(context, env);
    findings.add(widget.kind + " snapshot",
                 dateOf(entry) == now ? inconsistency(entry) : "not dated now");
    if (holdsRecords(entry)) ++findings.entriesWithRecords;
    findings.add(widget.kind + " timeline", inconsistency(widget.timeline(context, env), now));
    for (const auto family : widget.supportedFamilies) {
      records::JsonWriter w;
      views::writeViewTree(w, widget.content(entry, family, env));
      if (w.text().empty()) findings.add(widget.kind + " view", "no tree");
    }
  }
}

// The record directories read in io_uring batches (the store's other way of reading, off by
// default), every record checked on its own as the one record of an entry.
void batchedReadRound(const store::AppGroup& group, Findings& findings) {
  const auto container = *store::sharedContainerURL(group);
  records::JsonReader reader;
  const auto each = [&](const char* directory, auto decode) {
    store::forEachJSONFile(
        container / directory,
        [&](std::string_view name, const std::string& bytes) {
          findings.add(std::string("batched ") + directory + "/" + std::string(name),
                       decode(bytes));
        },
        store::FileReads::batched);
  };
  const records::CodingOptions iso{records::DateStrategy::iso8601};
  each("AIFeedWidgetSummaries", [&](const std::string& bytes) {
    auto item = reader.decode<records::FeedItemMock>(bytes, iso);
    return item ? inconsistency(timelines::FeedHighlightEntry{{}, {}, {*item}}) : "";
  });
  each("NewsDigest", [&](const std::string& bytes) {
    auto digest = reader.decode<records::NewsDigestItemMock>(bytes, iso);
    if (!digest) return std::string();
    timelines::NewsDigestEntry e;
    e.headline = digest->headline;
    e.summary = digest->summary;
    e.sourceCount = digest->sourceCount;
    e.keyFindings = digest->keyFindings.value_or(std::vector<std::string>{});
    return inconsistency(e);
  });
}

TEST(ConcurrentRequests, EveryEntryHoldsWholeRecordsWhileTheStoreIsReplaced) {
  TempStore store;
  store.makeContainer();
  GenerationStore writer(store.container(), store.container() / "Library" / "Preferences" /
                                                (store.group().id + ".plist"));
  writer.prepare(kGenerations);
  writer.write(1);
  const catalogue::HostEnvironment env{
      store.group(), catalogue::Clock::fixed(*records::parseRFC3339("2026-03-01T09:00:00Z"))};

  // One round alone first: what is opened once per process (image loaders, say) is open before
  // the descriptors are counted, and the fixture is shown to be read at all.
  Findings warmUp;
  requestRound(env, 0, warmUp);
  ASSERT_TRUE(warmUp.problems.empty()) << warmUp.problems.front();
  ASSERT_EQ(warmUp.entriesWithRecords, 6);
  const std::size_t descriptorsBefore = openDescriptors();

  Findings findings;
  std::atomic<int> readersLeft{kReaderThreads + kBatchedReaderThreads};
  std::atomic<int> generationsWritten{1};
  std::thread replacing([&] {
    for (int gen = 2; gen <= kGenerations && readersLeft.load() > 0; ++gen) {
      writer.write(gen);
      generationsWritten = gen;
    }
  });
  std::vector<std::thread> readers;
  for (int t = 0; t < kReaderThreads; ++t) {
    readers.emplace_back([&, t] {
      for (int round = 0; round < kRoundsPerThread; ++round) {
        // Each round starts only after the writer has moved on, so requests and writes overlap
        // whatever the scheduler does.
        while (generationsWritten.load() < 2 + round) std::this_thread::yield();
        requestRound(env, t + round, findings);
      }
      --readersLeft;
    });
  }
  for (int t = 0; t < kBatchedReaderThreads; ++t) {
    readers.emplace_back([&] {
      for (int round = 0; round < kRoundsPerThread; ++round) {
        while (generationsWritten.load() < 2 + round) std::this_thread::yield();
        batchedReadRound(store.group(), findings);
      }
      --readersLeft;
    });
  }
  for (auto& r : readers) r.join();
  replacing.join();

  EXPECT_EQ(openDescriptors(), descriptorsBefore);
  EXPECT_GT(findings.entriesWithRecords.load(), 0);
  EXPECT_TRUE(findings.problems.empty())
      << findings.problems.size()
      << " inconsistent entries, the first: " << findings.problems.front();
}

}  // namespace
}  // namespace orvane::testing
