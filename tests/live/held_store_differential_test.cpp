// The store as the live host holds it, held to cold reads: seeded random sequences of changes to
// a store (files made, replaced by rename, written in place, removed, renamed and touched, valid
// and invalid, with dates and priorities that tie, projects of a few tasks and of about twenty;
// the preferences, designs and snapshots; now and then a folder replaced, or a folder rewritten
// and the watch's events of it lost), each told to the held store as the
// store watch saw it. After every step each widget's entry, as a refresh through the held store
// makes it, is the one a request that reads the store afresh makes at the same moment; at the
// end also the one the `timeline` command prints.
//
// ORVANE_HELD_STEPS and ORVANE_HELD_SEED make a run longer or another one
// (scripts/held-store-differential).
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <boost/asio/thread_pool.hpp>
#include <cctype>
#include <cstdlib>
#include <random>
#include <sstream>

#include "live/held_changes.hpp"
#include "live/live_fixture.hpp"
#include "live/store_cases.hpp"
#include "live/store_watch.hpp"
#include "live/widget_refresh.hpp"
#include "records/json_writer.hpp"
#include "records/uuid.hpp"

namespace orvane::live {
namespace {

using namespace fixtures;
using namespace std::chrono_literals;
using records::JsonWriter;

std::size_t fromEnvironment(const char* name, std::size_t otherwise) {
  const char* value = std::getenv(name);
  return value && *value ? std::strtoull(value, nullptr, 10) : otherwise;
}

const records::Date kNow = *records::parseRFC3339("2026-03-01T09:00:00Z");

// Record texts drawn at random, with few dates and priorities so that ties abound.
class Records {
 public:
  explicit Records(std::uint64_t seed) : rng_(seed) {}

  std::size_t below(std::size_t n) {
    return std::uniform_int_distribution<std::size_t>(0, n - 1)(rng_);
  }
  bool chance(double p) { return std::uniform_real_distribution<double>(0, 1)(rng_) < p; }

  std::string uuid() {
    records::Uuid u;
    for (auto& b : u.bytes) b = static_cast<std::uint8_t>(below(256));
    return u.text();
  }
  // A record file's name: a UUID, its letters capital, small or both.
  std::string fileName() {
    std::string name = uuid();
    const std::size_t form = below(10);
    for (std::size_t i = 0; i < name.size(); ++i) {
      if (form < 4 || (form == 9 && i % 2 == 0))
        name[i] = static_cast<char>(std::tolower(static_cast<unsigned char>(name[i])));
    }
    return name + ".json";
  }
  // How often a record has the newest date, a task is urgent, and a project is a long one: in a
  // large store only a few are at first, so that the ones that tie with them lie anywhere in the
  // listing.
  double newest = 0.3, urgent = 0.08, longProject = 0.15;

  // One of a few dates, the newest of them the likeliest.
  std::string date() {
    const std::size_t minutes = chance(newest) ? 0 : 1 + below(24);
    return records::formatRFC3339(kNow.adding(-60.0 * static_cast<double>(minutes)));
  }
  std::string title() { return "t" + std::to_string(below(100000)); }

  std::string feedItem() {
    JsonWriter w;
    w.beginObject();
    w.key("id").string(uuid());
    w.key("title").string(title());
    if (chance(0.5)) w.key("subtitle").string(title());
    w.key("isFavorite").boolean(chance(0.3));
    w.key("createdAt").string(date());
    w.endObject();
    return maybeBroken(w.take());
  }
  std::string digest() {
    JsonWriter w;
    w.beginObject();
    w.key("id").string(uuid());
    w.key("headline").string(title());
    if (chance(0.7)) w.key("summary").string(title());
    w.key("sourceCount").integer(static_cast<std::int64_t>(below(9)));
    if (chance(0.6)) {
      w.key("keyFindings").beginArray();
      for (std::size_t i = below(3); i > 0; --i) w.string(title());
      w.endArray();
    }
    w.key("createdAt").string(date());
    w.endObject();
    return maybeBroken(w.take());
  }
  std::string project() {
    static constexpr const char* kPriorities[] = {"Low", "Medium", "High", "Urgent"};
    static constexpr const char* kStatuses[] = {"Active", "Completed", "Cancelled"};
    JsonWriter w;
    w.beginObject();
    w.key("name").string(title());
    w.key("items").beginArray();
    const auto task = [&](const char* priority, const char* status) {
      w.beginObject();
      w.key("id").string(uuid());
      w.key("title").string(title());
      w.key("priority").string(priority);
      w.key("status").string(status);
      w.endObject();
    };
    if (chance(longProject)) {
      // About twenty active tasks, the one urgent task among the last: what a project holds
      // beyond its first few tasks counts as much as they do.
      const std::size_t tasks = 18 + below(5), late = tasks - 1 - below(2);
      for (std::size_t i = 0; i < tasks; ++i) {
        task(i == late ? kPriorities[3] : kPriorities[below(3)], kStatuses[0]);
      }
    } else {
      for (std::size_t i = below(6); i > 0; --i) {
        const std::size_t p = below(100);
        task(kPriorities[chance(urgent) ? 3
                         : p < 35       ? 2
                         : p < 70       ? 1
                                        : 0],
             kStatuses[chance(0.6) ? 0 : 1 + below(2)]);
      }
    }
    w.endArray();
    w.endObject();
    return maybeBroken(w.take());
  }
  std::string design(const std::string& id) {
    JsonWriter w;
    w.beginObject();
    w.key("id").string(id);
    w.key("name").string(title());
    w.key("family").string("systemLarge");
    w.key("sections").beginArray();
    w.beginObject().key("id").string("m").key("type").string("metric");
    w.key("dataSourceId").string("m").endObject();
    w.endArray();
    w.key("colorScheme").beginObject().key("background").string("#1C1C1E");
    w.key("primary").string("FFFFFF").key("secondary").string("8E8E93");
    w.key("accent").string("30D158").key("style").string("solid").endObject();
    w.key("refreshCadence").integer(static_cast<std::int64_t>(60 * (1 + below(30))));
    w.endObject();
    return maybeBroken(w.take());
  }
  std::string snapshot(const std::string& id) {
    JsonWriter w;
    w.beginObject();
    w.key("configId").string(id);
    w.key("lastRefreshed").integer(794038500);
    w.key("sections").beginObject().key("m").beginObject();
    w.key("metricValue").string(title()).key("metricLabel").string("week");
    w.endObject().endObject();
    w.endObject();
    return maybeBroken(w.take());
  }
  std::string suite() {
    JsonWriter sessions;
    sessions.beginArray();
    for (std::size_t i = below(8); i > 0; --i) {
      sessions.beginObject().key("id").string(uuid());
      sessions.key("phase").string(chance(0.4) ? "running" : "completed");
      sessions.key("goal").string(title()).endObject();
    }
    sessions.endArray();
    JsonWriter pipelines;
    pipelines.beginArray();
    for (std::size_t i = below(6); i > 0; --i) {
      pipelines.beginObject().key("id").string(uuid()).key("name").string(title()).endObject();
    }
    pipelines.endArray();
    return orvane::testing::propertyList({{"agentSessionHistory", maybeBroken(sessions.take())},
                                          {"favoritePipelines", maybeBroken(pipelines.take())}});
  }

 private:
  // About one text in eight is broken: cut short, or missing a required key.
  std::string maybeBroken(std::string valid) {
    if (!chance(0.12)) return valid;
    if (chance(0.5)) {
      valid.resize(valid.size() / 2);
    } else if (const auto at = valid.find("\"id\""); at != std::string::npos) {
      valid.replace(at, 4, "\"_id\"");
    }
    return valid;
  }

  std::mt19937_64 rng_;
};

// The store watch, its changes gathered until a test asks for them.
class Watching {
 public:
  Watching(const store::AppGroup& group, std::optional<std::size_t> maxWatches)
      : folders_(watchedFolders(group)),
        watch_(loop_, pool_.get_executor(), folders_, StoreWatchOptions{maxWatches, 5ms, 50ms},
               [this](const ChangeSet& changes) { noted_.merge(changes); }) {
    watch_.start();
  }
  ~Watching() { watch_.stop(); }

  const std::vector<WatchedFolder>& folders() const { return folders_; }
  // Waits until the watch has noted at least `touched`, and hands over all it noted.
  ChangeSet take(const std::vector<Touched>& touched, const std::string& what) {
    EXPECT_TRUE(runUntil(
        loop_, [&] { return notesAll(noted_, touched); }, 20s))
        << "the watch did not note the change: " << what;
    return std::exchange(noted_, {});
  }

 private:
  std::vector<WatchedFolder> folders_;
  boost::asio::io_context loop_;
  boost::asio::thread_pool pool_{1};
  StoreWatch watch_;
  ChangeSet noted_;
};

struct Folder {
  StorePlace place;
  const char* name;
};
constexpr Folder kRecordFolders[] = {{StorePlace::feedSummaries, "AIFeedWidgetSummaries"},
                                     {StorePlace::feed, "AIFeed"},
                                     {StorePlace::newsDigest, "NewsDigest"},
                                     {StorePlace::toDo, "ToDo"}};

const Placement kPlacements[] = {
    {"AgentStatusWidget", catalogue::WidgetFamily::systemSmall},
    {"FeedHighlightsWidget", catalogue::WidgetFamily::systemLarge},
    {"NewsDigestWidget", catalogue::WidgetFamily::systemLarge},
    {"PipelineTriggerWidget", catalogue::WidgetFamily::systemMedium},
    {"ToDoFocusWidget", catalogue::WidgetFamily::systemMedium},
    {"CustomizableWidget", catalogue::WidgetFamily::systemLarge},
};

struct Shape {
  const char* name;
  std::size_t files;  // per record folder at the start (the full feed a quarter of it)
  std::size_t steps;
  std::optional<std::size_t> maxWatches;  // 1: the watch scans instead of using inotify
  friend void PrintTo(const Shape& s, std::ostream* os) { *os << s.name; }
};

class HeldStoreDifferential : public ::testing::TestWithParam<Shape> {
 protected:
  HeldStoreDifferential()
      : seed_(fromEnvironment("ORVANE_HELD_SEED", 20260301)),
        records_(seed_ ^ std::hash<std::string>{}(GetParam().name)),
        store_("group.test.orvane") {}

  fs::path folder(const char* name) const { return store_.container() / name; }

  std::string recordFor(std::string_view folderName) {
    if (folderName == "NewsDigest") return records_.digest();
    if (folderName == "ToDo") return records_.project();
    return records_.feedItem();
  }

  void fill() {
    const double files = static_cast<double>(GetParam().files);
    records_.newest = std::min(0.3, 6 / files);
    records_.urgent = std::min(0.08, 3 / files);
    records_.longProject = std::min(0.15, 2 / files);
    for (const Folder& f : kRecordFolders) {
      const std::size_t count =
          f.place == StorePlace::feed ? GetParam().files / 4 + 1 : GetParam().files;
      for (std::size_t i = 0; i < count; ++i) {
        store_.write(fs::path(f.name) / records_.fileName(), recordFor(f.name));
      }
    }
    for (int i = 0; i < 4; ++i) {
      const std::string id = "design-" + std::to_string(i);
      store_.write(fs::path("WidgetConfigs") / (id + ".json"), records_.design(id));
      store_.write(fs::path("WidgetSnapshots") / (id + ".json"), records_.snapshot(id));
    }
    fs::create_directories(store_.container() / "Library" / "Preferences");
    writeWhole(suitePath(), records_.suite());
    records_.newest = 0.3;
    records_.urgent = 0.08;
    records_.longProject = 0.15;
  }

  fs::path suitePath() const {
    return store_.container() / "Library" / "Preferences" / (store_.group().id + ".plist");
  }

  // The json entries of a folder (and, with `hidden`, the ones renamed out of sight).
  std::vector<std::string> entries(const fs::path& dir, bool hidden = false) const {
    std::vector<std::string> out;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(dir, ec)) {
      const std::string name = e.path().filename().string();
      if (name.ends_with(hidden ? ".json.hidden" : ".json")) out.push_back(name);
    }
    std::sort(out.begin(), out.end());  // the listing's order is not the test's to depend on
    return out;
  }

  template <class T>
  const T& pick(const std::vector<T>& from) {
    return from[records_.below(from.size())];
  }

  static void writeWhole(const fs::path& path, std::string_view bytes) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    ASSERT_GE(fd, 0) << path;
    ASSERT_EQ(::write(fd, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    ::close(fd);
  }
  static void replaceByRename(const fs::path& path, std::string_view bytes) {
    const fs::path temporary = path.parent_path() / ("." + path.filename().string() + ".tmp");
    writeWhole(temporary, bytes);
    renameOrFail(temporary, path);
  }

  // One random change; what the watch must have noted for it, and what it was.
  std::pair<std::vector<Touched>, std::string> change() {
    const Folder& f = kRecordFolders[records_.below(std::size(kRecordFolders))];
    const fs::path dir = folder(f.name);
    const auto names = entries(dir);
    const std::size_t roll = records_.below(100);
    std::ostringstream said;
    said << f.name << ": ";
    // Files are made about as often as they go, whatever the store's size.
    if (roll < 18 || names.empty()) {
      const std::string name = records_.fileName();
      writeWhole(dir / name, recordFor(f.name));
      said << "made " << name;
      return {{{f.place, name}}, said.str()};
    }
    const std::string& name = pick(names);
    // What is written through a link changes a file elsewhere: the folder sees nothing.
    const bool throughLink = fs::is_symlink(dir / name);
    const std::vector<Touched> inPlace =
        throughLink ? std::vector<Touched>{} : std::vector<Touched>{{f.place, name}};
    if (roll < 33) {
      replaceByRename(dir / name, recordFor(f.name));
      said << "replaced " << name << " by rename";
      return {{{f.place, name}}, said.str()};
    }
    if (roll < 48) {
      writeWhole(dir / name, recordFor(f.name));
      said << "wrote " << name << " in place";
      return {inPlace, said.str()};
    }
    if (roll < 62) {
      fs::remove(dir / name);
      said << "removed " << name;
      return {{{f.place, name}}, said.str()};
    }
    if (roll < 70) {
      const std::string to = records_.fileName();
      renameOrFail(dir / name, dir / to);
      said << "renamed " << name << " to " << to;
      return {{{f.place, name}, {f.place, to}}, said.str()};
    }
    if (roll < 74 && names.size() > 1) {
      // Over another file: one name goes, the other is replaced.
      std::string over = pick(names);
      if (over == name) over = names[(&name - names.data() + 1) % names.size()];
      renameOrFail(dir / name, dir / over);
      said << "renamed " << name << " over " << over;
      return {{{f.place, name}, {f.place, over}}, said.str()};
    }
    if (roll < 78) {
      const auto hidden = entries(dir, true);
      if (!hidden.empty() && records_.chance(0.5)) {
        const std::string& back = pick(hidden);
        const std::string to = back.substr(0, back.size() - std::string(".hidden").size());
        renameOrFail(dir / back, dir / to);
        said << "renamed " << back << " back to " << to;
        // A name that is no record's is read by nothing, so only the record's is noted.
        return {{{f.place, to}}, said.str()};
      }
      renameOrFail(dir / name, dir / (name + ".hidden"));
      said << "hid " << name;
      return {{{f.place, name}}, said.str()};
    }
    if (roll < 88) {
      const timespec now[2] = {{0, UTIME_NOW}, {0, UTIME_NOW}};
      ::utimensat(AT_FDCWD, (dir / name).c_str(), now, 0);
      said << "touched " << name;
      return {inPlace, said.str()};
    }
    if (roll < 91) {
      // A link to a file outside the store, whose target changes unseen by the watch.
      const fs::path target = outside_.path() / records_.fileName();
      writeWhole(target, recordFor(f.name));
      const std::string link = records_.fileName();
      fs::create_symlink(target, dir / link);
      links_.push_back(target);
      said << "linked " << link;
      return {{{f.place, link}}, said.str()};
    }
    if (roll < 93 && !links_.empty()) {
      const fs::path& target = pick(links_);
      writeWhole(target, recordFor(f.name));
      said << "wrote the target of a link, " << target.filename().string();
      return {{}, said.str()};
    }
    if (roll < 96) return changeDesigns();
    if (roll < 98) {
      (records_.chance(0.5) ? replaceByRename : writeWhole)(suitePath(), records_.suite());
      return {{{StorePlace::preferences, suitePath().filename().string()}}, "the suite rewritten"};
    }
    if (roll < 99) {
      // The folder replaced by another holding some of its files and a few new ones.
      const fs::path fresh = store_.container() / (std::string(f.name) + ".new");
      fs::create_directories(fresh);
      for (const std::string& n : names) {
        if (records_.chance(0.8)) fs::copy_file(dir / n, fresh / n);
      }
      for (int i = 0; i < 3; ++i) writeWhole(fresh / records_.fileName(), recordFor(f.name));
      fs::remove_all(store_.container() / (std::string(f.name) + ".old"));
      renameOrFail(dir, store_.container() / (std::string(f.name) + ".old"));
      renameOrFail(fresh, dir);
      said << "the folder replaced";
      return {{{f.place, std::nullopt}}, said.str()};
    }
    // Every record of the folder rewritten where it stands, which the watch sees, and then its
    // events lost: the held store is told only that anything may have changed.
    std::vector<Touched> rewritten;
    for (const std::string& n : names) {
      if (fs::is_symlink(dir / n)) continue;
      writeWhole(dir / n, recordFor(f.name));
      rewritten.push_back({f.place, n});
    }
    lost_ = true;
    said << "every file rewritten, and the events lost";
    return {rewritten, said.str()};
  }

  std::pair<std::vector<Touched>, std::string> changeDesigns() {
    const fs::path configs = folder("WidgetConfigs");
    const fs::path snapshots = folder("WidgetSnapshots");
    const auto names = entries(configs);
    const std::size_t roll = records_.below(5);
    if (roll == 0 || names.empty()) {
      const std::string id = "design-" + std::to_string(records_.below(1000));
      writeWhole(configs / (id + ".json"), records_.design(id));
      return {{{StorePlace::widgetConfigs, id + ".json"}}, "a design made: " + id};
    }
    const std::string& name = pick(names);
    const std::string id = name.substr(0, name.size() - 5);
    if (roll == 1) {
      fs::remove(configs / name);
      return {{{StorePlace::widgetConfigs, name}}, "a design removed: " + id};
    }
    if (roll == 2) {
      replaceByRename(configs / name, records_.design(id));
      return {{{StorePlace::widgetConfigs, name}}, "a design replaced: " + id};
    }
    writeWhole(snapshots / name, records_.snapshot(id));
    return {{{StorePlace::widgetSnapshots, name}}, "a snapshot written: " + id};
  }

  std::uint64_t seed_;
  Records records_;
  orvane::testing::TempStore store_;
  TempFolder outside_;
  std::vector<fs::path> links_;  // targets of links in the record folders
  bool lost_ = false;
};

TEST_P(HeldStoreDifferential, EveryEntryIsTheColdOneAfterEveryStep) {
  store_.makeContainer();
  fill();
  Watching watching(store_.group(), GetParam().maxWatches);
  store::HeldStore held;
  const std::size_t steps = fromEnvironment("ORVANE_HELD_STEPS", GetParam().steps);
  SCOPED_TRACE("ORVANE_HELD_SEED=" + std::to_string(seed_));
  for (std::size_t step = 0; step <= steps; ++step) {
    const records::Date at = kNow.adding(static_cast<double>(step));
    std::string what = "the start";
    if (step > 0) {
      // Now and then requests read the held store before it is told of a change, as they may
      // in the host when a refresh runs while the watch gathers.
      const bool late = records_.chance(0.15);
      ChangeSet noted;
      bool lost = false;
      what.clear();
      for (std::size_t n = late ? 1 + records_.below(3) : 1; n > 0; --n) {
        auto [touched, said] = change();
        what += (what.empty() ? "" : "; ") + said;
        ChangeSet seen = watching.take(touched, said);
        // Lost events: what the watch saw is not handed over, only that some were lost.
        if (std::exchange(lost_, false)) {
          lost = true;
        } else {
          noted.merge(seen);
        }
        if (late) {
          for (const Placement& p : kPlacements) refreshWidget(p, at, store_.group(), &held);
        }
      }
      if (lost) {
        noted = {};
        noted.overflow = true;
      }
      tellHeldStore(held, watching.folders(), noted);
    }
    for (const Placement& p : kPlacements) {
      const RefreshedWidget live = refreshWidget(p, at, store_.group(), &held);
      const RefreshedWidget cold = refreshWidget(p, at, store_.group(), nullptr);
      ASSERT_EQ(live.entryJson.text(), cold.entryJson.text())
          << "step " << step << ", " << what << ": " << p.id();
      ASSERT_EQ(live.reloadAt, cold.reloadAt) << "step " << step << ", " << what << ": " << p.id();
    }
  }
  // The cold request in-process is the command's.
  const records::Date at = kNow.adding(static_cast<double>(steps));
  for (const Placement& p : kPlacements) {
    const RefreshedWidget live = refreshWidget(p, at, store_.group(), &held);
    const auto printed = orvane::testing::runHostProgram(orvane::testing::hostArguments(
        store_, records::formatRFC3339(at),
        {"timeline", p.kind, "--family", std::string(catalogue::familyName(p.family))}));
    EXPECT_EQ(printed.out, "{\"entries\":[" + live.entryJson.text() + "],\"policy\":{\"after\":\"" +
                               records::formatRFC3339(live.reloadAt) + "\"}}\n")
        << p.id();
  }
}

INSTANTIATE_TEST_SUITE_P(Stores, HeldStoreDifferential,
                         ::testing::Values(Shape{"thousands_of_files", 800, 250, std::nullopt},
                                           Shape{"a_few_files", 6, 250, std::nullopt},
                                           Shape{"scanned", 40, 60, 1}),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

}  // namespace
}  // namespace orvane::live
