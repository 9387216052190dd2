/*
 * Writes project files into a temporary store, loads the focus entry from an environment built on
 * that store, and compares the titles that come out. Together the cases fix four rules of
 * loadToDoFocusEntry: only active tasks count, more urgent ones come first, equal ones keep the
 * order in which they were gathered, and at most six remain. Files have to be written before the
 * load, which reads the store's content at that moment.
 */
#include "timelines/todo_focus.hpp"

#include <gtest/gtest.h>

#include "fixture.hpp"
#include "store/files.hpp"

namespace orvane::timelines {
namespace {

using orvane::testing::TempStore;

// Reducing an entry to its titles lets one comparison check selection, order and count together.
std::vector<std::string> titles(const ToDoFocusEntry& e) {
  std::vector<std::string> out;
  for (const auto& t : e.tasks) out.push_back(t.title);
  return out;
}

TEST(ToDoFocus, ActiveTasksByPriorityThenGatheringOrder) {
  TempStore s;
  // Tasks 4 and 7 would rank high by priority, but one is completed and the other cancelled, so
  // neither is in the expected list.
  s.write(
      "ToDo/p1.json",
      fixture::project(fixture::task(1, "Low") + "," + fixture::task(2, "Urgent") + "," +
                       fixture::task(3, "High") + "," + fixture::task(4, "Urgent", "Completed")));
  s.write("ToDo/p2.json",
          fixture::project(fixture::task(5, "Medium") + "," + fixture::task(6, "Urgent") + "," +
                           fixture::task(7, "High", "Cancelled") + "," + fixture::task(8, "High")));
  // The order between the two files is the listing's.
  const bool p1First = store::listJSONFiles(s.container() / "ToDo").front().filename() == "p1.json";
  // Only the urgent pair (2, 6) and the high pair (3, 8) span both files, so only these swap with
  // the listing order. Medium 5 and low 1 have no rival and keep their places.
  const std::vector<std::string> expected =
      p1First
          ? std::vector<std::string>{"task 2", "task 6", "task 3", "task 8", "task 5", "task 1"}
          : std::vector<std::string>{"task 6", "task 2", "task 8", "task 3", "task 5", "task 1"};
  EXPECT_EQ(titles(loadToDoFocusEntry(fixture::environment(s))), expected);
}

// With equal priorities the cut falls on gathering order: tasks 6 and 7 are dropped.
TEST(ToDoFocus, EightUrgentTasksKeepTheFirstSixAndDuplicatesStay) {
  TempStore s;
  std::string tasks;
  for (int i = 0; i < 8; ++i) tasks += (i ? "," : "") + fixture::task(i, "Urgent");
  s.write("ToDo/a.json", fixture::project(tasks));
  const auto e = loadToDoFocusEntry(fixture::environment(s));
  EXPECT_EQ(titles(e),
            (std::vector<std::string>{"task 0", "task 1", "task 2", "task 3", "task 4", "task 5"}));

  // The same task in two files counts twice, since loading does not merge by id.
  TempStore twice;
  twice.write("ToDo/a.json", fixture::project(fixture::task(1, "Low")));
  twice.write("ToDo/b.json", fixture::project(fixture::task(1, "Low")));
  EXPECT_EQ(loadToDoFocusEntry(fixture::environment(twice)).tasks.size(), 2u);
}

TEST(ToDoFocus, MoreThanSixOverSeveralPrioritiesAndProjectsKeepTheSixMostUrgent) {
  // Each priority lies in a project of its own, so the listing order changes nothing.
  TempStore s;
  // Ten tasks compete for six places: the four urgent ones fill the first four, and the first two
  // of the high ones take the rest.
  std::string urgent, high, rest;
  for (int i = 1; i <= 4; ++i) {
    urgent += (i > 1 ? "," : "") + fixture::task(10 + i, "Urgent");
    high += (i > 1 ? "," : "") + fixture::task(20 + i, "High");
  }
  rest = fixture::task(31, "Medium") + "," + fixture::task(32, "Low");
  s.write("ToDo/high.json", fixture::project(high));
  s.write("ToDo/rest.json", fixture::project(rest));
  s.write("ToDo/urgent.json", fixture::project(urgent));
  EXPECT_EQ(
      titles(loadToDoFocusEntry(fixture::environment(s))),
      (std::vector<std::string>{"task 11", "task 12", "task 13", "task 14", "task 21", "task 22"}));
}

TEST(ToDoFocus, AnInvalidTaskVoidsOnlyItsProject) {
  TempStore s;
  // The lower-case "high" is not a valid priority, and it takes the valid urgent task 1 of the
  // same file down with it.
  s.write("ToDo/bad.json",
          fixture::project(fixture::task(1, "Urgent") + "," + fixture::task(2, "high")));
  s.write("ToDo/good.json", fixture::project(fixture::task(3, "Low")));
  s.write("ToDo/done.json", fixture::project(fixture::task(4, "Urgent", "Completed")));
  EXPECT_EQ(titles(loadToDoFocusEntry(fixture::environment(s))),
            (std::vector<std::string>{"task 3"}));
}

TEST(ToDoFocus, PlaceholderAndReload) {
  TempStore s;
  const auto env = fixture::environment(s);
  // Nothing has been written to the store, so the entry is empty rather than an error.
  EXPECT_TRUE(loadToDoFocusEntry(env).tasks.empty());
  const auto p = ToDoFocusProvider{}.placeholder({}, env);
  ASSERT_EQ(p.tasks.size(), 1u);
  EXPECT_EQ(p.tasks[0].title, "Review PR #42");
  EXPECT_EQ(p.tasks[0].priority, records::ToDoPriorityMock::urgent);
  // The reload is due 900 seconds, a quarter of an hour, after the clock's time. The equality
  // needs both reads of the clock to give the same instant.
  EXPECT_EQ(ToDoFocusProvider{}.timeline({}, {}, env).policy.after, env.clock.now().adding(900));
}

}  // namespace
}  // namespace orvane::timelines
