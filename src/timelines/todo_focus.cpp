#include "timelines/todo_focus.hpp"

#include <cstdint>

#include "timelines/ranked_selection.hpp"

namespace orvane::timelines {
namespace {

// The active tasks of every project, the projects in listing order and each one's tasks in their
// stored order, sorted stably by priority, most urgent first. A priority is kept as its rank.
struct MostUrgentTasks {
  using Record = records::ToDoProjectMock;
  using Candidate = records::ToDoItemMock;
  using Key = std::uint8_t;
  static constexpr std::size_t limit = kFocusTaskLimit;
  static constexpr std::size_t heldKeys = 16;
  static bool ranksHigher(Key a, Key b) { return a > b; }
  template <class Each>
  static void candidates(Record&& project, Each&& each) {
    for (records::ToDoItemMock& task : project.items) {
      if (task.status != records::ToDoStatusMock::active) continue;
      each(static_cast<Key>(task.priority), std::move(task));
    }
  }
};

}  // namespace

ToDoFocusEntry loadToDoFocusEntry(const catalogue::HostEnvironment& env) {
  ToDoFocusEntry entry;
  entry.tasks = selectFromDirectory<MostUrgentTasks>(env, kToDoDirectory);
  entry.date = env.clock.now();
  return entry;
}

ToDoFocusEntry toDoFocusPlaceholder(records::Date now) {
  records::ToDoItemMock task{records::Uuid::random(), "Review PR #42",
                             records::ToDoPriorityMock::urgent, records::ToDoStatusMock::active};
  return ToDoFocusEntry{now, {}, {std::move(task)}};
}

}  // namespace orvane::timelines
