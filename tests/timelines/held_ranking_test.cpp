// The feed's four newest through the held store, against a cold read after every change, in a
// folder of more files than the held ranking keeps in order: the first ones moved down out of
// the order, later ones moved up to tie with them (the listing then decides), the first ones
// removed, files of a few dates rewritten at random, and new ones made that tie with the first.
#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "fixture.hpp"
#include "store/held_store.hpp"
#include "timelines/feed_highlights.hpp"

namespace orvane::timelines {
namespace {

using orvane::testing::TempStore;

constexpr const char* kFolder = "AIFeedWidgetSummaries";
const char* const kDates[] = {"2026-02-03T00:00:00Z", "2026-02-02T00:00:00Z",
                              "2026-02-01T00:00:00Z"};

enum class Move {
  firstDown,   // the first item chosen is rewritten with the oldest date
  laterUp,     // an item not chosen is rewritten with the newest date
  firstGone,   // the first item chosen is removed
  anyRewrite,  // any item is rewritten with any date
  madeToTie,   // a new item of the newest date is made: where it lists decides
};

struct Case {
  const char* name;
  int files;
  Move move;
  int steps;
  friend void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }
};

class HeldRanking : public ::testing::TestWithParam<Case> {
 protected:
  std::string file(int n) const { return "f" + std::to_string(n) + ".json"; }
  int itemOf(const records::FeedItemMock& item) const {
    return std::stoi(item.title.substr(std::string("item ").size()));
  }
  void write(int n, const char* date) {
    store_.write(std::string(kFolder) + "/" + file(n), fixture::feedItem(n, date));
  }
  // The change told as the watch tells it.
  void tell(int n, bool relinked) {
    store::DirectoryChanges changes;
    changes.names.insert(file(n));
    if (relinked) changes.relinked.insert(file(n));
    held_.noteEntries(kFolder, changes);
  }
  std::vector<std::string> titles(const FeedHighlightEntry& entry) const {
    std::vector<std::string> out;
    for (const auto& item : entry.items) out.push_back(item.title);
    return out;
  }

  TempStore store_;
  store::HeldStore held_;
};

TEST_P(HeldRanking, EveryChoiceIsTheColdOne) {
  const Case& c = GetParam();
  std::mt19937 random(7);
  const auto below = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); };
  for (int n = 0; n < c.files; ++n) write(n, kDates[n % 3]);
  catalogue::HostEnvironment cold = fixture::environment(store_);
  catalogue::HostEnvironment through = cold;
  through.held = &held_;
  loadFeedHighlightEntry(through);  // reads the folder whole

  for (int step = 0; step < c.steps; ++step) {
    const FeedHighlightEntry before = loadFeedHighlightEntry(cold);
    ASSERT_FALSE(before.items.empty());
    const int first = itemOf(before.items.front());
    switch (c.move) {
      case Move::firstDown:
        write(first, kDates[2]);
        tell(first, false);
        break;
      case Move::laterUp: {
        int n = below(c.files);
        for (const auto& item : before.items) {
          if (itemOf(item) == n) n = (n + 1) % c.files;
        }
        write(n, kDates[0]);
        tell(n, false);
        break;
      }
      case Move::firstGone:
        std::filesystem::remove(store_.container() / kFolder / file(first));
        tell(first, true);
        break;
      case Move::anyRewrite: {
        const int n = below(c.files);
        write(n, kDates[below(3)]);
        tell(n, false);
        break;
      }
      case Move::madeToTie:
        write(c.files + step, kDates[0]);
        tell(c.files + step, true);
        // Now and then one of the first rewritten too, so the order moves between placings.
        if (step % 3 == 0) {
          write(first, kDates[1]);
          tell(first, false);
        }
        break;
    }
    ASSERT_EQ(titles(loadFeedHighlightEntry(through)), titles(loadFeedHighlightEntry(cold)))
        << "after step " << step;
  }
}

INSTANTIATE_TEST_SUITE_P(Moves, HeldRanking,
                         ::testing::Values(Case{"first_moved_down", 90, Move::firstDown, 40},
                                           Case{"later_moved_up", 90, Move::laterUp, 40},
                                           Case{"first_removed", 90, Move::firstGone, 40},
                                           Case{"any_rewritten", 90, Move::anyRewrite, 80},
                                           Case{"made_to_tie", 90, Move::madeToTie, 60},
                                           Case{"few_files_rewritten", 7, Move::anyRewrite, 40}),
                         [](const auto& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace orvane::timelines
