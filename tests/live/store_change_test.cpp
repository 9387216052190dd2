// Which widgets a change in the store concerns, decided from the place it happened.
#include "live/store_change.hpp"

#include <gtest/gtest.h>

namespace orvane::live {
namespace {

struct Concern {
  StorePlace place;
  std::optional<std::set<std::string>> kinds;  // none: every widget
};

TEST(StoreChange, EachPlaceConcernsTheWidgetsThatReadIt) {
  using Kinds = std::set<std::string>;
  // Both preferences places share this set, as the same two widgets read them.
  const Kinds suite{"AgentStatusWidget", "PipelineTriggerWidget"};
  const Concern table[] = {
      {StorePlace::root, std::nullopt},
      {StorePlace::container, std::nullopt},
      {StorePlace::library, std::nullopt},
      {StorePlace::preferences, suite},
      {StorePlace::standardPreferences, suite},
      {StorePlace::feedSummaries, Kinds{"FeedHighlightsWidget"}},
      {StorePlace::feed, Kinds{"FeedHighlightsWidget"}},
      {StorePlace::feedThumbnails, Kinds{"FeedHighlightsWidget"}},
      {StorePlace::newsDigest, Kinds{"NewsDigestWidget"}},
      {StorePlace::toDo, Kinds{"ToDoFocusWidget"}},
      {StorePlace::widgetConfigs, Kinds{"CustomizableWidget"}},
      {StorePlace::widgetSnapshots, Kinds{"CustomizableWidget"}},
  };
  for (const Concern& c : table) {
    // A new set for each row keeps the widgets of earlier places from adding to this one.
    ChangeSet changes;
    changes.note(c.place, "x.json");
    // The place is printed as its number, which counts the enum's values and tells which row
    // failed.
    EXPECT_EQ(kindsConcerned(changes), c.kinds) << static_cast<int>(c.place);
  }
}

TEST(StoreChange, ChangesInSeveralPlacesConcernAllTheirReadersAndLostOnesEveryWidget) {
  ChangeSet changes;
  changes.note(StorePlace::toDo, "a.json");
  changes.note(StorePlace::widgetSnapshots, std::nullopt);
  // The readers of the two places are joined, whether the change had a name or was to the folder
  // itself.
  EXPECT_EQ(kindsConcerned(changes),
            (std::set<std::string>{"ToDoFocusWidget", "CustomizableWidget"}));
  // One place that concerns every widget outweighs the narrower ones noted before it: the answer
  // becomes none, not a longer set.
  changes.note(StorePlace::container, std::nullopt);
  EXPECT_EQ(kindsConcerned(changes), std::nullopt);

  // Overflow alone is enough, with no place noted. None means every widget and an empty set means
  // no widget, so the two must not be confused.
  ChangeSet lost;
  lost.overflow = true;
  EXPECT_EQ(kindsConcerned(lost), std::nullopt);
  EXPECT_EQ(kindsConcerned(ChangeSet{}), std::set<std::string>{});
}

}  // namespace
}  // namespace orvane::live
