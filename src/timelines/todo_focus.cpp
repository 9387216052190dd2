#include "timelines/todo_focus.hpp"

#include <array>

#include "timelines/record_readers.hpp"

namespace orvane::timelines {

ToDoFocusEntry loadToDoFocusEntry(const catalogue::HostEnvironment& env) {
  // A stable sort by priority keeps, within each priority, the order of gathering; so the first
  // six tasks of each priority, in that order, are all the result can hold.
  std::array<std::vector<records::ToDoItemMock>, 4> byPriority;
  forEachJSONRecord<records::ToDoProjectMock>(
      env.appGroup, kToDoDirectory, kRecordDirectoryDates,
      [&](records::ToDoProjectMock&& project, std::size_t) {
        for (records::ToDoItemMock& task : project.items) {
          if (task.status != records::ToDoStatusMock::active) continue;
          auto& bucket = byPriority[static_cast<std::size_t>(task.priority)];
          if (bucket.size() < kFocusTaskLimit) bucket.push_back(std::move(task));
        }
      });
  ToDoFocusEntry entry;
  for (auto bucket = byPriority.rbegin(); bucket != byPriority.rend(); ++bucket) {
    for (records::ToDoItemMock& task : *bucket) {
      if (entry.tasks.size() == kFocusTaskLimit) break;
      entry.tasks.push_back(std::move(task));
    }
  }
  entry.date = env.clock.now();
  return entry;
}

ToDoFocusEntry toDoFocusPlaceholder(records::Date now) {
  records::ToDoItemMock task{records::Uuid::random(), "Review PR #42",
                             records::ToDoPriorityMock::urgent, records::ToDoStatusMock::active};
  return ToDoFocusEntry{now, {}, {std::move(task)}};
}

}  // namespace orvane::timelines
