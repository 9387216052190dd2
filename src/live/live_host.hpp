#pragma once
// The live host: the placed widgets, each kept current (refreshed at start, when it is added,
// when its timeline's reload date comes, and after every change to what its widget reads), with
// the pictures of its current version, the events that announce new versions, taps, layout
// changes and the bundle's previews.
//
// Everything here runs on one io_context, the loop: every member is called on the loop and every
// callback and listener is called on it. Loading entries, building views and drawing run on a
// small worker pool; their results are applied on the loop. Nothing here prints except notices
// on standard error (a widget that cannot be drawn, the watch falling back to scanning).
#include <boost/asio/io_context.hpp>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "live/entry_text.hpp"
#include "live/layout.hpp"
#include "live/live_clock.hpp"
#include "live/store_change.hpp"
#include "records/date.hpp"
#include "render/geometry.hpp"
#include "render/tap_regions.hpp"
#include "store/app_group.hpp"
#include "views/node.hpp"

namespace orvane::live {

// The SVG of one version, drawn when it is first asked for (LiveHost::svg).
struct VersionSvg;

// One placed widget as it stands now. Published whole and never changed: a new refresh publishes
// a new value. `png` and `svg` are the pictures of `version`; a new version is published once its
// PNG is drawn, and its SVG is drawn from the same tree when it is first asked for.
struct WidgetState {
  std::string id;  // KIND-FAMILY
  Placement placement;
  std::uint64_t version = 0;  // 1 at first; grows by one when the tree or picture differs
  records::Date refreshedAt;  // clock time of the timeline request
  records::Date reloadAt;     // that timeline's policy.after
  EntryText entryJson;        // its first entry, exactly as `timeline` prints it
  std::string viewJson;       // the view tree of that entry, exactly as `view` prints it
  // Never null. Empty only while a widget whose very first drawing failed waits for a refresh
  // that draws it (the failure is on standard error).
  std::shared_ptr<const std::string> png;  // scale 2
  std::shared_ptr<VersionSvg> svg;         // used on the loop only
  render::Size size;                       // the tile, in points
  std::vector<render::TapRegion> taps;     // in the order a tap tries them (render::tapRegions)
  // The view tree this version was drawn from, for readers that draw it themselves (never
  // changed; read on any thread); null while nothing is drawn.
  std::shared_ptr<const views::Node> tree;
};

struct WidgetEvent {
  std::string id;
  std::uint64_t version = 0;
};
struct LayoutEvent {
  std::vector<std::string> ids;  // the placements, in layout order
};
// Something the host tells the person besides standard error (no application opens orvane://
// links here, say), under a key of its own.
struct Notice {
  std::string key, text;
  bool operator==(const Notice&) const = default;
};
struct NoticeEvent {
  std::vector<Notice> notices;  // all of them, each time the set changes
};
using Event = std::variant<WidgetEvent, LayoutEvent, NoticeEvent>;

// A tap at a point outside the widget's tile.
class OutsideTile : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Ten openers were started within the last second: the tap starts none.
class TooManyTaps : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct TapResult {
  std::optional<std::string> url;  // what `tap --entry timeline` prints there, or none
  bool opened = false;             // started and did not fail (exit 0, or still running after 2 s)
  std::optional<std::string> reason;  // a sentence, when it was not opened although url is set
};

struct LiveOptions {
  store::AppGroup appGroup;
  LiveClock clock = LiveClock::system();
  std::filesystem::path layoutFile;             // empty: defaultLayoutFile()
  std::optional<std::filesystem::path> pngDir;  // also keep DIR/ID.png current
  std::string opener = "xdg-open";              // run as `opener URL`, never through a shell
  // The longest the host waits before it looks at the clock again. The waits run on the steady
  // clock, which stops while the machine sleeps and ignores a system time that is set; looking
  // again this often acts on a reload date passed meanwhile within this much.
  std::chrono::steady_clock::duration clockCheck = std::chrono::seconds(30);
  // Called on the worker before each drawing of a placement's pictures, with its id: lets a test
  // make one widget slow to draw (a test build of `serve` takes it from ORVANE_TEST_SLOW_DRAWING).
  std::function<void(const std::string& id)> drawProbe;

  // At most this many inotify watches, as if the user's watch limit were that low (to test the
  // fallback to scanning; a test build of `serve` takes it from
  // ORVANE_TEST_MAX_WATCHES).
  std::optional<std::size_t> maxWatches;
  // Called on the worker after each timeline request has read the store, with the placement's
  // id: lets a test count requests, or hold one while it changes the store. When it throws, the
  // request fails as one that could not read the store does.
  std::function<void(const std::string& id)> refreshProbe;
};

class LiveHost {
 public:
  // Reads the layout file (none: the default layout). Throws LayoutError when it is not valid.
  LiveHost(boost::asio::io_context& loop, LiveOptions options);
  ~LiveHost();
  LiveHost(const LiveHost&) = delete;
  LiveHost& operator=(const LiveHost&) = delete;

  // Starts the store watch and the first refresh of every placement; `ready` is called once
  // every placement has its first version. Call it once.
  void start(std::function<void()> ready);
  // Stops the watch, the timers and the workers; pending callbacks are dropped. Waits for what a
  // worker has under way (a drawing, say), at most `patience` when one is given: whether it has
  // ended. When it has not, it goes on; the destructor waits for it, and a program that is
  // ending may end without destroying the host. Openers already started are left running.
  bool stop(std::optional<std::chrono::milliseconds> patience = std::nullopt);

  // The app group it serves.
  const store::AppGroup& appGroup() const;
  // The layout in force.
  const Layout& layout() const;
  // The placements' states, in layout order (before `ready`, only those that have one).
  std::vector<std::shared_ptr<const WidgetState>> widgets() const;
  // None when `id` is not placed.
  std::shared_ptr<const WidgetState> widget(std::string_view id) const;

  // False when `id` is not placed. Throws OutsideTile, or TooManyTaps when ten openers were
  // started within the last second (then nothing is started). Otherwise `done` is called on the
  // loop once: at once when there is no url, else when the opener fails, exits, or has run 2 s.
  bool tap(std::string_view id, double x, double y, std::function<void(TapResult)> done);

  // Sets the notice under `key` (none clears it); subscribers get a NoticeEvent when the set
  // changes. A notice keeps its place among the others when its text changes.
  void setNotice(std::string key, std::optional<std::string> text);
  std::vector<Notice> notices() const;

  // Saves `layout` to the layout file, refreshes the placements it adds, then puts it in force
  // (placements added and removed, a LayoutEvent, a WidgetEvent for each added one) and calls
  // `done` with no error. When the file cannot be written, `done` gets the error's text and the
  // old layout stays in force. Changes are applied one at a time, in the order they were asked.
  // Throws LayoutError at once, changing nothing, when `layout` breaks a rule (checkLayout).
  void changeLayout(Layout layout, std::function<void(std::optional<std::string> error)> done);

  // Calls `done` on the loop with the SVG of `state`'s version (whatever version is current by
  // then), drawn on a worker when it is first asked for; none when it cannot be drawn (which is
  // said on standard error). Empty for a widget that stands without pictures.
  void svg(const std::shared_ptr<const WidgetState>& state,
           std::function<void(std::shared_ptr<const std::string>)> done);

  // The preview of a widget of the bundle in one of its families (the snapshot asked with the
  // preview context), as PNG at scale 2, drawn once and kept until a change in the store
  // concerns the widget; `done` gets none when `id` names no such pair (or the preview cannot
  // be drawn, which is said on standard error).
  void preview(std::string_view id, std::function<void(std::shared_ptr<const std::string>)> done);

  // `listener` is called on the loop with every change the store watch reports from now on,
  // before the refreshes it asks for are begun.
  void onStoreChange(std::function<void(const ChangeSet&)> listener);

  // `listener` is called with every event from now on, until unsubscribed.
  using Listener = std::function<void(const Event&)>;
  std::uint64_t subscribe(Listener listener);
  void unsubscribe(std::uint64_t subscription);

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace orvane::live
