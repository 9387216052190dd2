#pragma once
// The events waiting for one stream's reader. A reader that falls behind must neither make the
// host hold more and more for it nor miss where each widget ended up, so the queue keeps what the
// reader needs to reach the present state, not every step: a widget event replaces a pending one
// of the same id (unless a layout event stands between them), a notice event replaces a pending
// one (each carries every notice), and once too many layout events wait, the queue is folded
// into the last layout, the latest notices and the latest version of each of its widgets.
#include <cstddef>
#include <deque>
#include <string>

#include "live/live_host.hpp"

namespace orvane::web {

class EventQueue {
 public:
  // How many layout events may wait before the queue is folded.
  static constexpr std::size_t kLayoutEventsKept = 8;

  void push(const live::Event& event);
  bool empty() const { return events_.empty(); }
  std::size_t size() const { return events_.size(); }
  // The events in the order the reader is to get them; the queue is left empty.
  std::deque<live::Event> takeAll();

 private:
  void fold();
  std::deque<live::Event> events_;
  std::size_t layoutEvents_ = 0;
};

// An event as the stream sends it: `event: NAME`, `data: JSON` and an empty line.
std::string eventText(const live::Event& event);

}  // namespace orvane::web
