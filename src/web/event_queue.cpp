/*
 * Keeps what one reader has still to be sent, and turns events into stream text. A new event takes
 * the place of waiting ones it makes stale, so repeated changes to a widget do not lengthen the
 * queue. Layout events are counted as they are pushed, and one too many makes the queue collapse
 * around the last of them. Taking the events empties the queue and restarts that count.
 */
#include "web/event_queue.hpp"

#include <algorithm>
#include <map>

#include "records/json_writer.hpp"
#include "web/notices_json.hpp"

namespace orvane::web {

void EventQueue::push(const live::Event& event) {
  if (std::holds_alternative<live::NoticeEvent>(event)) {
    // Each carries every notice: only the newest one matters.
    std::erase_if(
        events_, [](const live::Event& e) { return std::holds_alternative<live::NoticeEvent>(e); });
    events_.push_back(event);
    return;
  }
  if (const auto* widget = std::get_if<live::WidgetEvent>(&event)) {
    // The search runs from the newest end and stops at the nearest layout event, so a version is
    // not moved ahead of a layout. With A1, layout, A2 waiting, an arriving A3 turns A2 into A3
    // and leaves A1 alone.
    for (auto it = events_.rbegin(); it != events_.rend(); ++it) {
      if (std::holds_alternative<live::LayoutEvent>(*it)) break;
      auto* waiting = std::get_if<live::WidgetEvent>(&*it);
      if (waiting && waiting->id == widget->id) {
        waiting->version = widget->version;
        return;
      }
    }
    events_.push_back(event);
    return;
  }
  events_.push_back(event);
  // Eight may wait, so the ninth folds the queue.
  if (++layoutEvents_ > kLayoutEventsKept) fold();
}

void EventQueue::fold() {
  // What the reader would know after every waiting event: the last layout, then the latest
  // version of each widget in it, in the order those versions came.
  auto last = std::find_if(events_.rbegin(), events_.rend(), [](const live::Event& e) {
    return std::holds_alternative<live::LayoutEvent>(e);
  });
  // There is no check for a missing layout: push() calls this right after appending one.
  live::LayoutEvent layout = std::get<live::LayoutEvent>(*last);
  std::map<std::string, std::size_t> latest;  // id -> position of its newest event
  for (std::size_t i = 0; i < events_.size(); ++i) {
    if (const auto* w = std::get_if<live::WidgetEvent>(&events_[i])) latest[w->id] = i;
  }
  std::deque<live::Event> folded{layout};
  for (const live::Event& e : events_) {
    if (std::holds_alternative<live::NoticeEvent>(e)) folded.push_back(e);
  }
  for (std::size_t i = 0; i < events_.size(); ++i) {
    const auto* w = std::get_if<live::WidgetEvent>(&events_[i]);
    // A widget the last layout does not name is dropped. A1, B1, A2 and a layout of A alone become
    // that layout and A2.
    if (w && latest[w->id] == i && std::ranges::find(layout.ids, w->id) != layout.ids.end()) {
      folded.push_back(*w);
    }
  }
  events_ = std::move(folded);
  // The layout kept counts as waiting, so eight more lead to the next fold.
  layoutEvents_ = 1;
}

std::deque<live::Event> EventQueue::takeAll() {
  layoutEvents_ = 0;
  return std::exchange(events_, {});
}

std::string eventText(const live::Event& event) {
  records::JsonWriter w;
  std::string name;
  if (const auto* widget = std::get_if<live::WidgetEvent>(&event)) {
    name = "widget";
    w.beginObject();
    w.key("id").string(widget->id);
    w.key("version").integer(static_cast<int64_t>(widget->version));
    w.endObject();
  } else if (const auto* notices = std::get_if<live::NoticeEvent>(&event)) {
    return "event: notice\ndata: " + noticesJson(notices->notices) + "\n\n";
  } else {
    name = "layout";
    w.beginObject();
    w.key("widgets").beginArray();
    for (const auto& id : std::get<live::LayoutEvent>(event).ids) w.string(id);
    w.endArray();
    w.endObject();
  }
  return "event: " + name + "\ndata: " + w.take() + "\n\n";
}

}  // namespace orvane::web
