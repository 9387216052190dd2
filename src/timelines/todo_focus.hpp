#pragma once
// The to-do widget's provider: the six most urgent active tasks of all projects.
#include <vector>

#include "records/todo.hpp"
#include "timelines/app_intent_provider.hpp"

namespace orvane::timelines {

struct ToDoFocusEntry {
  records::Date date;
  catalogue::ConfigurationAppIntent configuration;
  std::vector<records::ToDoItemMock> tasks;  // at most six, highest priority first
};

inline constexpr std::string_view kToDoDirectory = "ToDo";
inline constexpr std::size_t kFocusTaskLimit = 6;

ToDoFocusEntry loadToDoFocusEntry(const catalogue::HostEnvironment& env);

ToDoFocusEntry toDoFocusPlaceholder(records::Date now);

using ToDoFocusProvider =
    AppIntentTimelineProvider<ToDoFocusEntry, &toDoFocusPlaceholder, &loadToDoFocusEntry, 15>;

}  // namespace orvane::timelines

namespace orvane::records {
template <>
struct RecordFields<timelines::ToDoFocusEntry> {
  using R = timelines::ToDoFocusEntry;
  static constexpr auto fields =
      std::make_tuple(field("date", &R::date), field("configuration", &R::configuration),
                      field("tasks", &R::tasks));
};
}  // namespace orvane::records
