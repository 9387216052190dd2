// Record files that are symbolic links to files kept elsewhere: a write where the link points
// shows in the widget as a write in the record folder does, also once a link is made or turned
// to point at another file while the host runs.
#include <gtest/gtest.h>

#include "live/live_fixture.hpp"

namespace orvane::live {
namespace {

using namespace fixtures;

std::string project(const std::string& title) {
  return R"({"name": "Home", "items": [{"id": "C08CAE4F-7B9D-4FB0-9E5C-0D2F4B6EC033", "title": ")" +
         title + R"(", "priority": "Urgent", "status": "Active"}]})";
}

struct LinkedRecord {
  const char* name;
  bool linkedAtStart;     // else each write goes to a new file the record is first linked to
  bool replacedByRename;  // else written in place
  friend void PrintTo(const LinkedRecord& c, std::ostream* os) { *os << c.name; }
};

class LiveLinkedRecord : public ::testing::TestWithParam<LinkedRecord> {};

TEST_P(LiveLinkedRecord, AWriteWhereItPointsRefreshesTheWidget) {
  const LinkedRecord& c = GetParam();
  TempFolder elsewhere;
  LiveRun run;
  const fs::path record = run.store.container() / "ToDo" / "project-home.json";
  if (c.linkedAtStart) {
    fs::rename(record, elsewhere.path() / "home.json");
    fs::create_symlink(elsewhere.path() / "home.json", record);
  }
  run.start();
  const std::string id = "ToDoFocusWidget-systemSmall";
  const auto shows = [&](const std::string& title) {
    return run.until([&] { return run.widget(id)->viewJson.find(title) != std::string::npos; });
  };
  for (const std::string title : {"First linked task", "Second linked task"}) {
    fs::path target = elsewhere.path() / "home.json";
    if (!c.linkedAtStart) {
      target = elsewhere.path() / (title + ".json");
      spill(target, project("Placeholder"));
      fs::create_symlink(target, record.string() + ".new");
      fs::rename(record.string() + ".new", record);
      ASSERT_TRUE(shows("Placeholder")) << "the link made is not followed";
    }
    const std::uint64_t before = run.version(id);
    if (c.replacedByRename) {
      spill(target.string() + ".new", project(title));
      fs::rename(target.string() + ".new", target);
    } else {
      spill(target, project(title));
    }
    EXPECT_TRUE(shows(title)) << title << " is not shown";
    EXPECT_GT(run.version(id), before);
  }
}

INSTANTIATE_TEST_SUITE_P(Store, LiveLinkedRecord,
                         ::testing::Values(LinkedRecord{"written_in_place", true, false},
                                           LinkedRecord{"replaced_by_rename", true, true},
                                           LinkedRecord{"linked_while_it_runs", false, false}),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

}  // namespace
}  // namespace orvane::live
