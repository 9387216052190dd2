#pragma once
// What the live host's tests share: a copy of the sample store to change at will, the loop run
// until something holds, and the cold commands run on the same store.
#include <gtest/gtest.h>

#include <boost/asio/io_context.hpp>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "catalogue/orvane_widgets.hpp"
#include "live/layout_file.hpp"
#include "live/live_host.hpp"
#include "records/date.hpp"
#include "store/app_group.hpp"
#include "support/run_host.hpp"
#include "support/temp_store.hpp"

namespace orvane::live::fixtures {

namespace fs = std::filesystem;

inline const records::Date kSampleNow = *records::parseRFC3339("2026-03-01T09:00:00Z");

inline std::string slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

inline void spill(const fs::path& p, std::string_view bytes) {
  fs::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary)
      .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// A fresh temporary folder, removed with everything in it at the end.
class TempFolder {
 public:
  TempFolder() {
    std::string pattern = (fs::temp_directory_path() / "orvane-live-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
  }
  ~TempFolder() {
    std::error_code ec;
    fs::remove_all(path_, ec);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

// A copy of the sample store (examples/store), with no standard preferences file, and a place
// for a layout file that is not there yet.
class SampleStore {
 public:
  SampleStore() : store_("group.app.orvane") {
    fs::copy(fs::path(ORVANE_SOURCE_DIR) / "examples" / "store" / "group.app.orvane",
             store_.container(), fs::copy_options::recursive);
  }
  const store::AppGroup& group() const { return store_.group(); }
  fs::path container() const { return store_.container(); }
  fs::path layoutFile() const { return config_.path() / "orvane-widgets" / "layout.json"; }
  const orvane::testing::TempStore& store() const { return store_; }

  // What the cold host prints for `command` on this store with `--now at`.
  orvane::testing::HostRun cold(records::Date at, const std::vector<std::string>& command) const {
    return orvane::testing::runHostProgram(
        orvane::testing::hostArguments(store_, records::formatRFC3339(at), command));
  }

 private:
  orvane::testing::TempStore store_;
  TempFolder config_;
};

// Every widget of the bundle in each of its families, in bundle order (13 placements): the tests
// that look at a widget in a family other than its first place them all.
inline Layout everyFamilyLayout() {
  Layout layout;
  for (const auto& widget : catalogue::OrvaneWidgets()) {
    for (catalogue::WidgetFamily family : widget.supportedFamilies) {
      layout.widgets.push_back({widget.kind, family});
    }
  }
  return layout;
}

// Starts the run on a layout file that places every widget in each of its families.
inline void placeEveryFamily(LiveOptions& o) {
  saveLayoutFile(o.layoutFile, everyFamilyLayout());
}

// Runs the loop until `done` holds, or for `limit` at most; whether it holds.
inline bool runUntil(boost::asio::io_context& loop, const std::function<bool()>& done,
                     std::chrono::seconds limit = std::chrono::seconds(30)) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    if (loop.stopped()) loop.restart();
    loop.run_one_for(std::chrono::milliseconds(20));
  }
  return true;
}

// Runs the loop for a while, whatever happens.
inline void runFor(boost::asio::io_context& loop, std::chrono::milliseconds span) {
  if (loop.stopped()) loop.restart();
  loop.run_for(span);
}

}  // namespace orvane::live::fixtures

namespace orvane::live::fixtures {

// A live host on a copy of the sample store, started, with every event it emits kept.
class LiveRun {
 public:
  // `rate` 1e-6: a clock that all but stands still, so every refresh lands on kSampleNow.
  explicit LiveRun(std::function<void(LiveOptions&)> adjust = {}, double rate = 1e-6) {
    LiveOptions o;
    o.appGroup = store.group();
    o.clock = LiveClock::from(kSampleNow, rate);
    o.layoutFile = store.layoutFile();
    o.opener = "/nonexistent/opener";
    if (adjust) adjust(o);
    host = std::make_unique<LiveHost>(loop, std::move(o));
    host->subscribe([this](const Event& e) { events.push_back(e); });
  }
  ~LiveRun() {
    if (host) host->stop();
  }
  // Starts the host and runs the loop until every placement has its first version.
  void start() {
    bool ready = false;
    host->start([&] { ready = true; });
    ASSERT_TRUE(runUntil(loop, [&] { return ready; }));
  }
  bool until(const std::function<bool()>& done) { return runUntil(loop, done); }
  std::shared_ptr<const WidgetState> widget(std::string_view id) const { return host->widget(id); }
  std::uint64_t version(std::string_view id) const {
    const auto w = host->widget(id);
    return w ? w->version : 0;
  }
  // Changes the layout and runs the loop until the change is done; the error, if any.
  std::optional<std::string> change(Layout layout) {
    bool done = false;
    std::optional<std::string> error;
    host->changeLayout(std::move(layout), [&](std::optional<std::string> e) {
      done = true;
      error = std::move(e);
    });
    EXPECT_TRUE(runUntil(loop, [&] { return done; }));
    return error;
  }

  SampleStore store;
  boost::asio::io_context loop;
  std::unique_ptr<LiveHost> host;
  std::vector<Event> events;
};

}  // namespace orvane::live::fixtures
