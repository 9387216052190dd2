// The queue of one event stream: a reader that falls behind gets fewer events, never a wrong
// final state, and the queue stays small however far behind it falls.
#include "web/event_queue.hpp"

#include <gtest/gtest.h>

#include <cctype>
#include <map>
#include <random>

namespace orvane::web {
namespace {

live::Event widget(std::string id, std::uint64_t version) {
  return live::WidgetEvent{std::move(id), version};
}
live::Event layout(std::vector<std::string> ids) {
  return live::LayoutEvent{std::move(ids)};
}
live::Event notices(std::vector<std::string> texts) {
  live::NoticeEvent e;
  // The key is built from the text before the text is moved away: the parts of a braced list are
  // evaluated from left to right. With the two swapped, the key would be made from a moved-from
  // string.
  for (auto& text : texts) e.notices.push_back({"k" + text, std::move(text)});
  return e;
}

// Short text for comparing whole queues, such as "a@2" for a widget, "[a b ]" for a layout, with a
// space after each id, and "notices: x y". Notice keys are left out, so a wrong key would not show
// in these tests. The last std::get throws if the event is of some further kind.
std::string describe(const live::Event& e) {
  if (const auto* w = std::get_if<live::WidgetEvent>(&e)) {
    return w->id + "@" + std::to_string(w->version);
  }
  if (const auto* n = std::get_if<live::NoticeEvent>(&e)) {
    std::string text = "notices:";
    for (const auto& notice : n->notices) text += " " + notice.text;
    return text;
  }
  std::string text = "[";
  for (const auto& id : std::get<live::LayoutEvent>(e).ids) text += id + " ";
  return text + "]";
}

// Empties the queue, in the order in which the reader would be sent the events.
std::vector<std::string> drained(EventQueue& queue) {
  std::vector<std::string> out;
  for (const auto& e : queue.takeAll()) out.push_back(describe(e));
  return out;
}

struct Case {
  const char* name;
  // Pushed in this order with nothing taken in between, as for a reader that has stopped reading.
  std::vector<live::Event> pushed;
  std::vector<std::string> expected;
};

class EventQueueCases : public ::testing::TestWithParam<Case> {};

TEST_P(EventQueueCases, KeepsWhatTheReaderNeeds) {
  EventQueue queue;
  for (const auto& e : GetParam().pushed) queue.push(e);
  EXPECT_EQ(drained(queue), GetParam().expected);
  // takeAll must leave nothing behind, or the reader would get events twice.
  EXPECT_TRUE(queue.empty());
}

// Nine layout events, one more than are kept: the queue folds at the ninth, later events go on
// from there.
std::vector<live::Event> manyLayouts() {
  // What the fold must make of these: c@1 goes, as c is not in the ninth layout, and a@1 gives way
  // to a@2. That leaves [a b ], a@2 and b@1.
  std::vector<live::Event> events{widget("a", 1), layout({"a"}), widget("a", 2), widget("b", 1),
                                  widget("c", 1)};
  for (int i = 0; i < 8; ++i) events.push_back(layout({"a", "b"}));
  // Comes after the fold and replaces the waiting b@1, so the fold must leave a queue in which
  // replacing still works.
  events.push_back(widget("b", 2));
  events.push_back(layout({"b", "c"}));
  events.push_back(widget("c", 2));
  return events;
}

// Replacing differs by kind: a newer widget version takes the place of the waiting one, so a@2
// comes before b@1, but a newer notice event goes to the end.
INSTANTIATE_TEST_SUITE_P(
    Queue, EventQueueCases,
    ::testing::Values(
        Case{"newer version replaces a waiting one",
             {widget("a", 1), widget("b", 1), widget("a", 2)},
             {"a@2", "b@1"}},
        Case{"a layout event in between keeps both",
             {widget("a", 1), layout({"a"}), widget("a", 2)},
             {"a@1", "[a ]", "a@2"}},
        Case{"replacing looks only after the last layout event",
             {widget("a", 1), layout({"a"}), widget("a", 2), widget("a", 3)},
             {"a@1", "[a ]", "a@3"}},
        Case{"layout events are all kept while few",
             {layout({"a"}), layout({"a", "b"})},
             {"[a ]", "[a b ]"}},
        Case{"too many layout events fold into the last layout and its widgets latest versions",
             manyLayouts(),
             {"[a b ]", "a@2", "b@2", "[b c ]", "c@2"}},
        Case{"a notice event replaces a waiting one, and a widget event looks past it",
             {widget("a", 1), notices({"x"}), widget("b", 1), notices({"x", "y"}), widget("a", 2)},
             {"a@2", "b@1", "notices: x y"}},
        Case{"the latest notices outlive a fold",
             [] {
               auto events = manyLayouts();
               // Placed early, between the first layout and a@2, so that the fold has to carry it
               // over. It is expected right behind the folded layout.
               events.insert(events.begin() + 2, notices({"x"}));
               return events;
             }(),
             {"[a b ]", "notices: x", "a@2", "b@2", "[b c ]", "c@2"}}),
    [](const auto& tested) {
      // gtest takes only letters, digits and underscores here, so the prose names are converted.
      // Two names that differ only in punctuation would become the same.
      std::string name = tested.param.name;
      for (char& c : name) {
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
      }
      return name;
    });

// A reader that never reads while thousands of events come: the queue stays bounded, and what it
// finally gets leaves the reader with the last layout and the last version of every widget in it.
TEST(EventQueue, ReaderFarBehindEndsInTheRightStateWithABoundedQueue) {
  const std::vector<std::string> ids{"a", "b", "c", "d", "e", "f"};
  // A fixed seed, and plain % on the raw numbers: the standard fixes the output of mt19937 but not
  // that of the distributions, so the run is the same everywhere.
  std::mt19937 random(7);
  EventQueue queue;
  std::map<std::string, std::uint64_t> latest;
  std::vector<std::string> lastLayout;
  std::size_t largest = 0;
  for (int i = 0; i < 20000; ++i) {
    if (random() % 10 == 0) {
      std::vector<std::string> placed;
      for (const auto& id : ids) {
        if (random() % 2) placed.push_back(id);
      }
      lastLayout = placed;
      queue.push(layout(placed));
    } else {
      const auto& id = ids[random() % ids.size()];
      queue.push(widget(id, ++latest[id]));
    }
    largest = std::max(largest, queue.size());
  }
  // Each stretch between layout events holds at most one event per widget, plus the layout event
  // that opens it. With eight layouts kept and six ids, that allows 9 * 7 = 63 events, against
  // 20000 pushed.
  EXPECT_LE(largest, (EventQueue::kLayoutEventsKept + 1) * (ids.size() + 1));

  std::vector<std::string> seenLayout;
  std::map<std::string, std::uint64_t> seen;
  // Plays the reader: later events overwrite earlier ones, and what remains is compared with what
  // was pushed last.
  for (const auto& e : queue.takeAll()) {
    if (const auto* w = std::get_if<live::WidgetEvent>(&e)) {
      seen[w->id] = w->version;
    } else {
      seenLayout = std::get<live::LayoutEvent>(e).ids;
    }
  }
  EXPECT_EQ(seenLayout, lastLayout);
  // Only placed widgets are compared, because a fold may drop the versions of the others.
  for (const auto& id : lastLayout) EXPECT_EQ(seen[id], latest[id]) << id;
}

TEST(EventText, IsAnEventNameADataLineAndAnEmptyLine) {
  EXPECT_EQ(eventText(widget("AgentStatusWidget-systemSmall", 3)),
            "event: widget\ndata: {\"id\":\"AgentStatusWidget-systemSmall\",\"version\":3}\n\n");
  EXPECT_EQ(eventText(layout({"A-systemSmall", "B-systemLarge"})),
            "event: layout\ndata: {\"widgets\":[\"A-systemSmall\",\"B-systemLarge\"]}\n\n");
  EXPECT_EQ(eventText(live::NoticeEvent{{{"opener", "No \"application\""}}}),
            "event: notice\ndata: {\"notices\":[{\"key\":\"opener\",\"text\":\"No "
            "\\\"application\\\"\"}]}\n\n");
  // An empty list is still sent, so that the last notice can be taken away.
  EXPECT_EQ(eventText(live::NoticeEvent{}), "event: notice\ndata: {\"notices\":[]}\n\n");
}

}  // namespace
}  // namespace orvane::web
