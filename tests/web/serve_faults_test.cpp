// `serve` as a process through the faults a long-lived host meets: the store's folders deleted,
// made again and swapped by renames, the preferences suite replaced and rewritten, a flood of
// files that overflows the change queue, too few inotify watches, a thumbnail folder that is a
// link to elsewhere, an opener that never exits, a widget slow to draw, and a layout folder it may
// not write. After each, every placement is what the cold commands give for the store as it is.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <thread>

#include "http_client.hpp"
#include "live/layout.hpp"
#include "live_server.hpp"
#include "records/date.hpp"
#include "serve_run.hpp"
#include "serve_store.hpp"
#include "support/tiny_png.hpp"

namespace orvane::testing {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr auto kPatience = 30s;

// A copy of the sample store (examples/store): every widget shows records.
class SampleStore : public TempStore {
 public:
  SampleStore() : TempStore("group.app.orvane") { copySample(container()); }
  static void copySample(const fs::path& to) {
    fs::copy(fs::path(ORVANE_SOURCE_DIR) / "examples" / "store" / "group.app.orvane", to,
             fs::copy_options::recursive);
  }
  fs::path suite() const {
    return container() / "Library" / "Preferences" / (group().id + ".plist");
  }
};

// Writes a file whole, in place or beside it and renamed over it.
void writeFile(const fs::path& file, std::string_view bytes, bool byRename = false) {
  const fs::path target = byRename ? fs::path(file.string() + ".new") : file;
  const int fd = ::open(target.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  ASSERT_GE(fd, 0) << target;
  ASSERT_EQ(::write(fd, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  ::close(fd);
  if (byRename) fs::rename(target, file);
}

std::string project(const std::string& name, const std::string& task) {
  return R"({"name": ")" + name + R"(", "items": [{"id": "0B5E1C2D-3A4B-4C5D-8E6F-7A8B9C0D1E2F",)" +
         R"( "title": ")" + task + R"(", "priority": "Urgent", "status": "Active"}]})";
}

std::string pipelines(const std::string& name) {
  return R"([{"id": "F3BFD172-AEC0-42E3-8B8F-3A5C7E91F366", "name": ")" + name + "\"}]";
}

std::string suite(const std::string& pipeline, const std::string& goal) {
  return propertyList(
      {{"favoritePipelines", pipelines(pipeline)},
       {"agentSessionHistory", R"([{"id": "s", "phase": "running", "goal": ")" + goal + "\"}]"}});
}

std::uint64_t versionOf(std::uint16_t port, const std::string& id) {
  return std::stoull(jsonAt(httpRequest(port, "GET", "/api/widgets/" + id).body, "/version"));
}

// Waits for the version of `id` to pass `than`; whether it did within the patience.
bool versionPasses(std::uint16_t port, const std::string& id, std::uint64_t than) {
  for (const auto deadline = std::chrono::steady_clock::now() + kPatience;
       std::chrono::steady_clock::now() < deadline; std::this_thread::sleep_for(50ms)) {
    if (versionOf(port, id) > than) return true;
  }
  return false;
}

HttpReply putLayout(const ServeRun& run, const std::string& layout) {
  return httpRequest(run.port(), "PUT", "/api/layout", {{"X-Orvane-Token", run.token()}}, layout);
}

std::string putRequest(const ServeRun& run, const std::string& layout) {
  return "PUT /api/layout HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(run.port()) +
         "\r\nX-Orvane-Token: " + run.token() + "\r\nContent-Type: application/json\r\n" +
         "Content-Length: " + std::to_string(layout.size()) + "\r\nConnection: close\r\n\r\n" +
         layout;
}

std::string layoutOf(std::initializer_list<const char*> ids) {
  std::string text = R"({"widgets": [)";
  for (const char* id : ids) {
    const std::string s(id);
    const auto dash = s.rfind('-');
    if (text.back() != '[') text += ", ";
    text += R"({"kind": ")" + s.substr(0, dash) + R"(", "family": ")" + s.substr(dash + 1) + "\"}";
  }
  return text + "]}";
}

// A layout file of these placements beside the store.
fs::path layoutFile(const SampleStore& store, std::initializer_list<const char*> ids) {
  const fs::path file = store.root().parent_path() / "config" / "layout.json";
  fs::create_directories(file.parent_path());
  writeFile(file, layoutOf(ids));
  return file;
}

// --- the store's folders -----------------------------------------------------------------------

TEST(ServeFaults, TheContainerDeletedAndMadeAgain) {
  SampleStore store;
  ServeRun run(store);
  fs::remove_all(store.container());
  EXPECT_EQ(settlesToCold(store, run.port()), "") << "after the container went";
  SampleStore::copySample(store.container());
  writeFile(store.container() / "ToDo" / "project-home.json", project("Home", "Made again"));
  EXPECT_EQ(settlesToCold(store, run.port()), "") << "after it was made again";
  writeFile(store.container() / "ToDo" / "project-home.json", project("Home", "Then changed"));
  EXPECT_EQ(settlesToCold(store, run.port()), "") << "after a change in the new container";
}

struct FolderSwap {
  const char* name;
  void (*swap)(const fs::path& folder, const fs::path& replacement);
  friend void PrintTo(const FolderSwap& s, std::ostream* os) { *os << s.name; }
};

class FolderReplaced : public ::testing::TestWithParam<FolderSwap> {};

TEST_P(FolderReplaced, IsReadAndWatchedFromThenOn) {
  SampleStore store;
  ServeRun run(store);
  const fs::path folder = store.container() / "ToDo";
  const fs::path replacement = store.container() / "ToDo.next";
  fs::create_directory(replacement);
  writeFile(replacement / "project-next.json", project("Next", "In the new folder"));
  GetParam().swap(folder, replacement);
  EXPECT_EQ(settlesToCold(store, run.port()), "") << "after the swap";
  writeFile(folder / "project-later.json", project("Later", "Written into it afterwards"));
  EXPECT_EQ(settlesToCold(store, run.port()), "") << "after a write into the folder swapped in";
}

INSTANTIATE_TEST_SUITE_P(
    ServeFaults, FolderReplaced,
    ::testing::Values(FolderSwap{"moved_away_then_in",
                                 [](const fs::path& folder, const fs::path& replacement) {
                                   fs::rename(folder, folder.string() + ".old");
                                   fs::rename(replacement, folder);
                                 }},
                      FolderSwap{"exchanged_at_once",
                                 [](const fs::path& folder, const fs::path& replacement) {
                                   ASSERT_EQ(::renameat2(AT_FDCWD, replacement.c_str(), AT_FDCWD,
                                                         folder.c_str(), RENAME_EXCHANGE),
                                             0);
                                 }}),
    [](const auto& tested) { return std::string(tested.param.name); });

TEST(ServeFaults, TheSuiteReplacedByRenameThenWrittenInPlace) {
  SampleStore store;
  ServeRun run(store);
  writeFile(store.suite(), suite("Renamed into place", "Renamed"), true);
  EXPECT_EQ(settlesToCold(store, run.port()), "") << "after the rename";
  writeFile(store.suite(), suite("Written in place", "In place"));
  EXPECT_EQ(settlesToCold(store, run.port()), "") << "after the write in place";
}

// More changes than the kernel's queue holds (16384 events by default): events are lost, and
// the host must look again at everything. The host is stopped meanwhile, so that it cannot keep
// the queue short by reading fast.
TEST(ServeFaults, TwentyThousandFilesWithinASecond) {
  constexpr int kFiles = 20000;
  std::ifstream limitFile("/proc/sys/fs/inotify/max_queued_events");
  long limit = 0;
  if (!(limitFile >> limit) || limit > kFiles) GTEST_SKIP() << "the event queue is too long here";
  SampleStore store;
  ServeRun run(store);
  const fs::path folder = store.container() / "AIFeedWidgetSummaries";
  ASSERT_EQ(::kill(run.process().pid(), SIGSTOP), 0);
  for (int i = 0; i < kFiles; ++i) {
    char name[32], id[40];
    std::snprintf(name, sizeof name, "flood-%05d.json", i);
    std::snprintf(id, sizeof id, "00000000-0000-4000-8000-%012d", i);
    // Each newer than the one before, so the entry shows the last four written.
    const std::string item = std::string(R"({"id":")") + id + R"(","title":"Flood )" +
                             std::to_string(i) + R"(","isFavorite":false,"createdAt":")" +
                             records::formatRFC3339(records::Date{800000000.0 + i}) + "\"}";
    writeFile(folder / name, item);
  }
  writeFile(store.container() / "ToDo" / "project-home.json", project("Home", "After the flood"));
  ASSERT_EQ(::kill(run.process().pid(), SIGCONT), 0);
  EXPECT_EQ(settlesToCold(store, run.port(), false, 180s), "");
}

// The folders the host watches that exist, each one watch: the store root's parent (the
// standard preferences' folder), the root, the container and those below it.
std::size_t watchesNeeded(const SampleStore& store) {
  std::size_t n = 0;
  for (const fs::path& p :
       {store.root().parent_path(), store.root(), store.container(), store.container() / "Library",
        store.container() / "Library" / "Preferences"}) {
    n += fs::is_directory(p) ? 1 : 0;
  }
  for (const char* folder : {"AIFeedWidgetSummaries", "AIFeed", "NewsDigest", "ToDo",
                             "FeedThumbnails", "WidgetConfigs", "WidgetSnapshots"}) {
    n += fs::is_directory(store.container() / folder) ? 1 : 0;
  }
  return n;
}

constexpr std::string_view kScanning = "looking for changes about once a second instead";

TEST(ServeFaults, TheWatchLimitReachedWhenAFolderAppearsAndScanningTakesOver) {
  SampleStore store;
  fs::remove_all(store.container() / "ToDo");
  ServeRun run(store, {}, {"ORVANE_TEST_MAX_WATCHES=" + std::to_string(watchesNeeded(store))});
  EXPECT_EQ(settlesToCold(store, run.port()), "");
  EXPECT_EQ(run.process().errors().find(kScanning), std::string::npos) << "it scans already";

  // One more folder than the limit allows: from here on the store is scanned.
  fs::create_directory(store.container() / "ToDo");
  writeFile(store.container() / "ToDo" / "project-new.json", project("New", "In a new folder"));
  EXPECT_EQ(settlesToCold(store, run.port()), "") << "after the folder appeared";
  EXPECT_NE(run.process().errors().find(kScanning), std::string::npos) << run.process().errors();

  writeFile(store.container() / "ToDo" / "project-new.json", project("New", "Changed in place"));
  writeFile(store.suite(), suite("Scanned", "Scanned"), true);
  fs::rename(store.container() / "NewsDigest", store.root() / "digests-away");
  EXPECT_EQ(settlesToCold(store, run.port()), "") << "after changes found by scanning";
  fs::rename(store.root() / "digests-away", store.container() / "NewsDigest");
  EXPECT_EQ(settlesToCold(store, run.port()), "") << "after a folder came back";
}

// --- thumbnails through a link -----------------------------------------------------------------

// Every file below `folder` with its bytes and modification time.
std::map<fs::path, std::pair<std::string, fs::file_time_type>> contents(const fs::path& folder) {
  std::map<fs::path, std::pair<std::string, fs::file_time_type>> files;
  for (const auto& e : fs::recursive_directory_iterator(folder)) {
    files[e.path()] = {fileText(e.path()).value_or(""), fs::last_write_time(e.path())};
  }
  return files;
}

TEST(ServeFaults, AThumbnailFolderThatLinksElsewhereIsReadThroughTheLinkAndNeverWritten) {
  SampleStore store;
  const fs::path thumbnails = store.container() / "FeedThumbnails";
  const fs::path first = store.root().parent_path() / "elsewhere" / "thumbnails";
  const fs::path second = store.root().parent_path() / "elsewhere" / "small";
  fs::create_directories(first.parent_path());
  fs::rename(thumbnails, first);
  fs::create_directories(second);
  for (const auto& e : fs::directory_iterator(first))
    writeFile(second / e.path().filename(), kTinyPNG);
  fs::create_directory_symlink(first, thumbnails);
  const auto firstBefore = contents(first);

  ServeRun run(store, {"--png-dir", (store.root().parent_path() / "pictures").string()});
  EXPECT_EQ(settlesToCold(store, run.port(), true), "") << "through the link";

  // The link pointed elsewhere, the way `ln -sfn` does it: a new link renamed over the old one.
  const std::string feed = "FeedHighlightsWidget-systemMedium";
  const auto before = versionOf(run.port(), feed);
  fs::create_directory_symlink(second, store.container() / "FeedThumbnails.new");
  fs::rename(store.container() / "FeedThumbnails.new", thumbnails);
  EXPECT_TRUE(versionPasses(run.port(), feed, before)) << "the new pictures were not seen";
  EXPECT_EQ(settlesToCold(store, run.port(), true), "") << "through the link pointed elsewhere";

  // A thumbnail replaced in the folder the link points at.
  const auto secondBefore = versionOf(run.port(), feed);
  writeFile(second / "paper-diffusion.png", firstBefore.at(first / "paper-diffusion.png").first,
            true);
  EXPECT_TRUE(versionPasses(run.port(), feed, secondBefore)) << "the thumbnail was not seen";
  EXPECT_EQ(settlesToCold(store, run.port(), true), "") << "after a thumbnail changed";

  const auto secondNow = contents(second);
  EXPECT_EQ(run.process().end(SIGTERM), 0);
  EXPECT_EQ(contents(first), firstBefore) << "the folder linked to was written";
  EXPECT_EQ(contents(second), secondNow) << "the folder linked to was written";
}

// --- taps, drawing and the layout --------------------------------------------------------------

TEST(ServeFaults, AnOpenerThatNeverExitsLeavesTapsAnswering) {
  SampleStore store;
  const fs::path folder = store.root().parent_path() / "opener";
  fs::create_directories(folder);
  const fs::path opener = folder / "opener.sh";
  std::ofstream(opener) << "#!/bin/sh\necho $$ >> \"" << (folder / "started").string()
                        << "\"\nexec sleep 3600\n";
  fs::permissions(opener, fs::perms::owner_all);
  ServeRun run(store, {"--open-with", opener.string()});

  constexpr std::size_t kTaps = 5;
  for (std::size_t i = 0; i < kTaps; ++i) {
    const auto reply =
        httpRequest(run.port(), "POST", "/api/tap", {{"X-Orvane-Token", run.token()}},
                    R"({"id": "AgentStatusWidget-systemSmall", "x": 20, "y": 20})");
    ASSERT_EQ(reply.status, 200) << reply.body;
    EXPECT_EQ(jsonAt(reply.body), R"({"url":"orvane://agents","opened":true})");
    EXPECT_EQ(httpRequest(run.port(), "GET", "/api/widgets").status, 200);
  }
  std::vector<pid_t> started;
  for (auto deadline = std::chrono::steady_clock::now() + kPatience;
       started.size() < kTaps && std::chrono::steady_clock::now() < deadline;
       std::this_thread::sleep_for(20ms)) {
    started.clear();
    std::ifstream pids(folder / "started");
    for (pid_t pid; pids >> pid;) started.push_back(pid);
  }
  EXPECT_EQ(started.size(), kTaps);
  for (pid_t pid : started) EXPECT_EQ(::kill(pid, 0), 0) << "opener " << pid << " ended";
  writeFile(store.suite(), suite("Opened", "Tapped"), true);
  EXPECT_EQ(settlesToCold(store, run.port()), "") << "with the openers still running";
  EXPECT_EQ(run.process().end(SIGTERM), 0) << run.process().errors();
  for (pid_t pid : started) ::kill(pid, SIGKILL);
}

// While one widget's first drawing takes many seconds (it is being added, so the change waits
// for it), the others answer and show what changes.
TEST(ServeFaults, AWidgetSlowToDrawHoldsUpNoOther) {
  SampleStore store;
  const fs::path layout =
      layoutFile(store, {"FeedHighlightsWidget-systemMedium", "ToDoFocusWidget-systemMedium"});
  ServeRun run(store, {"--layout", layout.string()},
               {"ORVANE_TEST_SLOW_DRAWING=CustomizableWidget=20"});

  RawConnection adding(run.port());
  adding.send(
      putRequest(run, layoutOf({"FeedHighlightsWidget-systemMedium", "ToDoFocusWidget-systemMedium",
                                "CustomizableWidget-systemMedium"})));
  const auto before = versionOf(run.port(), "ToDoFocusWidget-systemMedium");
  writeFile(store.container() / "ToDo" / "project-home.json", project("Home", "Drawn meanwhile"));
  EXPECT_TRUE(versionPasses(run.port(), "ToDoFocusWidget-systemMedium", before));
  EXPECT_EQ(adding.readUntil("HTTP/1.1", 0ms), "") << "the slow widget was drawn first";
  EXPECT_EQ(httpRequest(run.port(), "GET", "/widgets/FeedHighlightsWidget-systemMedium.png").status,
            200);

  EXPECT_NE(adding.readUntil("\r\n\r\n", 120s).find("HTTP/1.1 200 "), std::string::npos);
  EXPECT_EQ(settlesToCold(store, run.port()), "");
}

// Changes that come faster than a widget is drawn wait for the drawing under way, the newest in
// place of the others: after a burst, the widget has drawn the look under way and the last one.
TEST(ServeFaults, ABurstOfChangesDuringASlowDrawingMakesTwoVersionsNotOneEach) {
  SampleStore store;
  const fs::path layout = layoutFile(store, {"ToDoFocusWidget-systemMedium"});
  ServeRun run(store, {"--layout", layout.string()},
               {"ORVANE_TEST_SLOW_DRAWING=ToDoFocusWidget=6"});
  const auto before = versionOf(run.port(), "ToDoFocusWidget-systemMedium");
  for (int i = 0; i < 8; ++i) {
    writeFile(store.container() / "ToDo" / "project-home.json",
              project("Home", "Change " + std::to_string(i)));
    std::this_thread::sleep_for(50ms);
  }
  EXPECT_EQ(settlesToCold(store, run.port()), "");
  EXPECT_LE(versionOf(run.port(), "ToDoFocusWidget-systemMedium"), before + 2);
}

TEST(ServeFaults, SigtermDuringASlowDrawingEndsTheHostWithoutWaitingForIt) {
  SampleStore store;
  const fs::path layout = layoutFile(store, {"ToDoFocusWidget-systemMedium"});
  ServeRun run(store, {"--layout", layout.string()},
               {"ORVANE_TEST_SLOW_DRAWING=CustomizableWidget=600"});
  const std::string added =
      layoutOf({"ToDoFocusWidget-systemMedium", "CustomizableWidget-systemSmall"});
  RawConnection adding(run.port());
  adding.send(putRequest(run, added));
  // The change is saved first, then its widget refreshed and drawn.
  for (auto deadline = std::chrono::steady_clock::now() + kPatience;
       fileText(layout) != live::layoutJson(live::parseLayout(added)) + "\n" &&
       std::chrono::steady_clock::now() < deadline;) {
    std::this_thread::sleep_for(20ms);
  }
  ASSERT_EQ(live::parseLayout(fileText(layout).value_or("")), live::parseLayout(added));
  std::this_thread::sleep_for(1s);  // its refresh is done and the drawing under way
  EXPECT_EQ(run.process().end(SIGTERM, 20s), 0) << "it waited for the drawing";
}

// Root writes into a folder whatever its permissions say, so as root the host runs without the
// capability that lets it (CAP_DAC_OVERRIDE), as any other user would.
std::vector<std::string> withoutOverridingPermissions() {
  if (::geteuid() != 0) return {};
  return {"/usr/bin/setpriv", "--inh-caps=-dac_override", "--bounding-set=-dac_override", "--"};
}

TEST(ServeFaults, ALayoutFolderMadeReadOnlyRefusesTheChangeAndKeepsTheOldLayout) {
  SampleStore store;
  const fs::path folder = store.root().parent_path() / "config";
  const fs::path layout = folder / "layout.json";
  fs::create_directories(folder);
  const std::string old =
      layoutOf({"AgentStatusWidget-systemSmall", "ToDoFocusWidget-systemMedium"});
  writeFile(layout, old);
  ServeRun run(store, {"--layout", layout.string()}, {}, withoutOverridingPermissions());
  const std::string widgetsBefore =
      jsonAt(httpRequest(run.port(), "GET", "/api/widgets").body, "/widgets/1/id");

  fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
  const std::string next = layoutOf({"NewsDigestWidget-systemLarge"});
  const auto refused = putLayout(run, next);
  fs::permissions(folder, fs::perms::owner_all);
  EXPECT_EQ(refused.status, 500) << refused.body;
  EXPECT_EQ(refused.header("content-type"), "application/json");
  const std::string error = jsonAt(refused.body, "/error");
  EXPECT_NE(error.find(layout.string()), std::string::npos) << error;
  EXPECT_NE(error.find(std::strerror(EACCES)), std::string::npos) << error;
  EXPECT_EQ(live::parseLayout(httpRequest(run.port(), "GET", "/api/layout").body),
            live::parseLayout(old));
  EXPECT_EQ(jsonAt(httpRequest(run.port(), "GET", "/api/widgets").body, "/widgets/1/id"),
            widgetsBefore);
  EXPECT_EQ(fileText(layout), old);
  EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1)
      << "something was left in the folder";
  EXPECT_EQ(settlesToCold(store, run.port()), "") << "under the old layout";

  // Writable again: the same change goes through.
  const auto saved = putLayout(run, next);
  EXPECT_EQ(saved.status, 200) << saved.body;
  EXPECT_EQ(live::parseLayout(fileText(layout).value_or("")), live::parseLayout(next));
  EXPECT_EQ(settlesToCold(store, run.port()), "") << "under the new layout";
}

}  // namespace
}  // namespace orvane::testing
