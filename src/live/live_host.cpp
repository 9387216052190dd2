#include "live/live_host.hpp"

#include <algorithm>
#include <boost/asio/post.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/strand.hpp>
#include <boost/asio/thread_pool.hpp>
#include <cmath>
#include <deque>
#include <future>
#include <map>
#include <set>
#include <thread>

#include "catalogue/orvane_widgets.hpp"
#include "live/held_changes.hpp"
#include "live/layout_file.hpp"
#include "live/layout_watch.hpp"
#include "live/notice.hpp"
#include "live/opener.hpp"
#include "live/png_folder.hpp"
#include "live/refresh_schedule.hpp"
#include "live/scheme_handler.hpp"
#include "live/store_places.hpp"
#include "live/store_watch.hpp"
#include "live/widget_pictures.hpp"
#include "live/widget_refresh.hpp"
#include "render/widget_geometry.hpp"
#include "views/translated_text.hpp"

namespace orvane::live {

// Drawn once, when first asked for; until then it keeps the version's tree.
struct VersionSvg {
  catalogue::WidgetFamily family{};
  std::shared_ptr<const views::Node> tree;  // until it is drawn
  std::shared_ptr<const std::string> bytes;
  std::vector<std::function<void(std::shared_ptr<const std::string>)>> waiting;
};

namespace {

using Steady = LiveClock::Steady;

// A placement whose first timeline request keeps failing shows its widget's placeholder once its
// first request began this long ago, while the request is retried.
constexpr auto kPlaceholderAfter = std::chrono::seconds(2);
// When a placeholder says its timeline is asked again: after the floor between requests.
constexpr double kRetryAfterSeconds = 1;
using Strand = boost::asio::strand<boost::asio::thread_pool::executor_type>;

// The small worker pool. Each strand runs one thing at a time, in the order it was handed;
// pictures are drawn on any worker (each with its own painter), so that a widget that is slow to
// draw holds up no other.
struct Workers {
  Workers()
      : pool(3), requests(boost::asio::make_strand(pool)), files(boost::asio::make_strand(pool)) {}
  ~Workers() {
    stop();
    join();
  }
  // Nothing more is begun; what is under way goes on to its end.
  void stop() { pool.stop(); }
  void join() {
    if (ended.valid()) {
      ended.wait();
    } else {
      pool.join();
    }
  }
  // Waits at most `patience` for the workers to end; whether they have.
  bool awaitEnd(std::chrono::milliseconds patience) {
    if (!ended.valid()) {
      std::promise<void> joined;
      ended = joined.get_future().share();
      std::thread([this, joined = std::move(joined)]() mutable {
        pool.join();
        joined.set_value();
      }).detach();
    }
    return ended.wait_for(patience) == std::future_status::ready;
  }

  boost::asio::thread_pool pool;
  // Every provider and view, one request at a time, so what a request keeps for the next one
  // needs no lock.
  Strand requests;
  Strand files;                    // the layout file, the PNG folder, the store scans
  std::shared_future<void> ended;  // once awaited: the workers have ended
};

// The times and texts of a refresh, beside the look its version is drawn from.
struct RefreshFacts {
  records::Date refreshedAt, reloadAt;
  EntryText entryJson;
  std::string viewJson;
};

// What a drawing gives: the pictures, and the tree their SVG is drawn from when it is asked for.
struct DrawnPictures {
  WidgetPictures drawn;
  std::shared_ptr<const views::Node> tree;
};

// A placed widget (or one being added) as the loop keeps it.
struct Slot {
  Placement placement;
  std::uint64_t generation = 0;  // which adding of this id, so late answers for an earlier one
                                 // are told apart
  bool inForce = false;          // part of the layout in force (else still being added)
  bool refreshing = false;
  bool again = false;  // a change came during the refresh: one more after it

  // Until its first timeline comes: whether a request has failed, and the wait after which the
  // placeholder stands in for it.
  bool answered = false;
  bool failed = false;
  bool placeholderAsked = false;
  std::shared_ptr<boost::asio::steady_timer> placeholderWait;

  // The newest look decided and the facts of the newest refresh that gave it; its version once
  // its drawing has begun (0 while it waits, with its tree, for the drawing under way).
  std::optional<WidgetLook> decided;
  std::uint64_t decidedVersion = 0;
  RefreshFacts decidedFacts;
  std::shared_ptr<const views::Node> decidedTree;
  // The look being drawn. One drawing at a time: a look decided meanwhile waits, and a newer one
  // takes its place, so that a store that changes faster than pictures are drawn makes no queue.
  std::optional<WidgetLook> drawing;

  std::optional<WidgetLook> publishedLook;
  std::shared_ptr<const WidgetState> published;
  std::vector<std::function<void()>> whenFirstPublished;
};

struct LayoutChange {
  Layout layout;
  std::function<void(std::optional<std::string>)> done;
  bool byHand = false;  // read from the file, edited by hand: in force without saving
};

constexpr std::string_view kOpenerNotice = "opener";
constexpr std::string_view kLayoutNotice = "layout-file";

bool contains(const std::optional<std::set<std::string>>& kinds, const std::string& kind) {
  return !kinds || kinds->contains(kind);
}

}  // namespace

struct LiveHost::State {
  State(boost::asio::io_context& loop_, LiveOptions options_)
      : loop(loop_),
        options(std::move(options_)),
        reloadTimer(loop_),
        opener(loop_, options.opener),
        schemeHandler(loop_) {
    if (options.layoutFile.empty()) options.layoutFile = defaultLayoutFile();
    layout = loadLayoutFile(options.layoutFile).value_or(defaultLayout());
    layoutText = readLayoutText(options.layoutFile);
    removeLayoutLeftovers(options.layoutFile);
  }

  boost::asio::io_context& loop;
  LiveOptions options;
  // Work handed to the loop from elsewhere holds this token's weak side and is dropped once
  // the host has stopped.
  std::shared_ptr<bool> alive = std::make_shared<bool>(true);
  bool started = false;

  Layout layout;  // in force
  std::map<std::string, Slot> slots;
  std::map<std::string, std::uint64_t> lastVersions;  // kept when a placement goes
  std::uint64_t generations = 0;

  RefreshSchedule schedule;
  boost::asio::steady_timer reloadTimer;
  std::optional<Steady::time_point> reloadTimerAt;

  std::unique_ptr<StoreWatch> watch;
  const std::vector<WatchedFolder> folders = watchedFolders(options.appGroup);
  // The store as the requests read it, told every change the watch sees. Used on the requests
  // strand only: the changes are handed to it there, ahead of the refreshes they ask for.
  store::HeldStore held;
  Opener opener;
  SchemeHandlerQuery schemeHandler;
  std::vector<Notice> notices;  // in the order they were first set

  std::map<std::uint64_t, Listener> listeners;
  std::vector<std::function<void(const ChangeSet&)>> storeListeners;
  std::uint64_t nextListener = 1;

  std::deque<LayoutChange> changes;  // asked for, not yet begun
  // The layout file's text as the host last read or wrote it (none: no file), and whether that
  // text is a hand edit that is not a valid layout. A change is saved only over this text.
  std::optional<std::string> layoutText;
  bool layoutTextInvalid = false;
  std::unique_ptr<LayoutWatch> layoutWatch;
  std::optional<LayoutChange> changing;
  std::size_t changingWaits = 0;  // added placements still without their first version

  std::map<std::string, std::shared_ptr<const std::string>> previews;
  std::map<std::string, std::vector<std::function<void(std::shared_ptr<const std::string>)>>>
      previewWaiters;
  std::map<std::string, std::uint64_t> previewGenerations;  // by kind; a change moves it on

  // Last, so that it stops first: no worker runs once the rest goes.
  Workers workers;

  // Taken on the loop and carried along by work handed elsewhere.
  std::weak_ptr<bool> token() const { return alive; }

  // Runs `work` on the loop unless the host has stopped by then. Called from anywhere, with a
  // token taken on the loop.
  template <class Work>
  void onLoop(std::weak_ptr<bool> token, Work work) {
    boost::asio::post(loop, [token = std::move(token), work = std::move(work)]() mutable {
      if (!token.expired()) work();
    });
  }

  // --- placements ------------------------------------------------------------------------------

  Slot& addSlot(const Placement& placement, bool inForce) {
    Slot& slot = slots[placement.id()];
    slot = Slot{};
    slot.placement = placement;
    slot.generation = ++generations;
    slot.inForce = inForce;
    return slot;
  }

  Slot* slotOf(const std::string& id, std::uint64_t generation) {
    const auto found = slots.find(id);
    if (found == slots.end() || found->second.generation != generation) return nullptr;
    return &found->second;
  }

  const Slot* placed(std::string_view id) const {
    const auto found = slots.find(std::string(id));
    if (found == slots.end() || !found->second.inForce || !found->second.published) {
      return nullptr;
    }
    return &found->second;
  }

  // --- refreshes -------------------------------------------------------------------------------

  void requestRefresh(const std::string& id) {
    const auto found = slots.find(id);
    if (found == slots.end()) return;
    Slot& slot = found->second;
    if (slot.refreshing) {
      slot.again = true;
      return;
    }
    beginRefresh(id, slot);
  }

  void beginRefresh(const std::string& id, Slot& slot) {
    slot.refreshing = true;
    slot.again = false;
    if (!slot.answered && !slot.placeholderWait) armPlaceholder(id, slot);
    schedule.began(id, Steady::now());
    armReloadTimer();
    boost::asio::post(workers.requests, [this, token = token(), id, placement = slot.placement,
                                         generation = slot.generation] {
      if (token.expired()) return;
      std::optional<RefreshedWidget> result;
      std::string failure;
      try {
        const records::Date at = requestMoment(options.clock.now());
        result = refreshWidget(placement, at, options.appGroup, &held);
        if (options.refreshProbe) options.refreshProbe(id);
      } catch (const std::exception& e) {
        result.reset();
        failure = e.what();
      }
      onLoop(token, [this, id, generation, result = std::move(result), failure]() mutable {
        refreshed(id, generation, std::move(result), failure);
      });
    });
  }

  void refreshed(const std::string& id, std::uint64_t generation,
                 std::optional<RefreshedWidget> result, const std::string& failure) {
    Slot* slot = slotOf(id, generation);
    if (slot == nullptr) return;
    slot->refreshing = false;
    if (!result) {
      // TRANSLATORS: the placed widget, then what went wrong.
      notice(views::tr("cannot refresh %@: %@", {id, failure}));
      schedule.reloadAt(id, Steady::now());  // again after the one-second floor
      slot->failed = true;
      if (slot->placeholderWait && slot->placeholderWait->expiry() <= Steady::now()) {
        askPlaceholder(id, *slot);
      }
    } else {
      slot->answered = true;
      slot->placeholderWait.reset();
      schedule.reloadOn(id, result->reloadAt, options.clock);
      decideVersion(id, *slot, std::move(*result));
    }
    armReloadTimer();
    if (slot->again) beginRefresh(id, *slot);
  }

  // A placement is never held back by a first timeline request that keeps failing: its widget's
  // placeholder is shown once the wait has passed, until a request gives its timeline.
  void armPlaceholder(const std::string& id, Slot& slot) {
    slot.placeholderWait = std::make_shared<boost::asio::steady_timer>(loop, kPlaceholderAfter);
    slot.placeholderWait->async_wait([this, token = token(), id, generation = slot.generation](
                                         const boost::system::error_code& error) {
      if (token.expired() || error) return;
      Slot* waiting = slotOf(id, generation);
      if (waiting != nullptr && waiting->failed) askPlaceholder(id, *waiting);
    });
  }

  void askPlaceholder(const std::string& id, Slot& slot) {
    if (slot.answered || slot.placeholderAsked || slot.decided || slot.published) return;
    slot.placeholderAsked = true;
    boost::asio::post(workers.requests, [this, token = token(), id, placement = slot.placement,
                                         generation = slot.generation] {
      if (token.expired()) return;
      std::optional<RefreshedWidget> result;
      try {
        const records::Date at = requestMoment(options.clock.now());
        result = placeholderWidget(placement, at, at.adding(kRetryAfterSeconds), options.appGroup,
                                   &held);
      } catch (const std::exception& e) {
        notice(views::tr("cannot make the placeholder of %@: %@", {id, e.what()}));
      }
      onLoop(token, [this, id, generation, result = std::move(result)]() mutable {
        Slot* waiting = slotOf(id, generation);
        if (waiting == nullptr || !result || waiting->answered || waiting->decided) return;
        decideVersion(id, *waiting, std::move(*result));
      });
    });
  }

  // A new version when the look differs from the newest one; else the same version with the
  // newer refresh's times and entry.
  void decideVersion(const std::string& id, Slot& slot, RefreshedWidget result) {
    RefreshFacts facts{result.refreshedAt, result.reloadAt, std::move(result.entryJson),
                       result.look.viewJson};
    if (slot.decided && *slot.decided == result.look) {
      slot.decidedFacts = std::move(facts);
      if (slot.published && slot.published->version == slot.decidedVersion) {
        auto state = std::make_shared<WidgetState>(*slot.published);
        applyFacts(*state, slot.decidedFacts);
        publish(id, slot, std::move(state), false);
      }
      return;
    }
    slot.decided = result.look;
    slot.decidedFacts = std::move(facts);
    if (slot.drawing && *slot.drawing == result.look) {
      // Back to the look under way: nothing waits after it.
      slot.decidedVersion = lastVersions[id];
      slot.decidedTree.reset();
      return;
    }
    slot.decidedVersion = 0;
    slot.decidedTree = std::move(result.tree);
    if (!slot.drawing) drawDecided(id, slot);
  }

  // Draws the decided look, the next version.
  void drawDecided(const std::string& id, Slot& slot) {
    slot.decidedVersion = ++lastVersions[id];
    slot.drawing = slot.decided;
    draw(id, slot, slot.decidedVersion, slot.decidedFacts, std::exchange(slot.decidedTree, {}));
  }

  static void applyFacts(WidgetState& state, const RefreshFacts& facts) {
    state.refreshedAt = facts.refreshedAt;
    state.reloadAt = facts.reloadAt;
    state.entryJson = facts.entryJson;
    state.viewJson = facts.viewJson;
  }

  void draw(const std::string& id, const Slot& slot, std::uint64_t version, RefreshFacts facts,
            std::shared_ptr<const views::Node> tree) {
    boost::asio::post(workers.pool, [this, token = token(), id, version,
                                     generation = slot.generation, family = slot.placement.family,
                                     facts = std::move(facts), tree = std::move(tree)] {
      if (token.expired()) return;
      std::optional<DrawnPictures> pictures;
      std::string failure;
      try {
        if (options.drawProbe) options.drawProbe(id);
        pictures = DrawnPictures{WidgetPainter::ofThisThread().draw(*tree, family), nullptr};
      } catch (const std::exception& e) {
        failure = e.what();
      }
      if (pictures) pictures->tree = tree;  // the SVG is drawn from it when asked for
      onLoop(token, [this, id, generation, version, facts = std::move(facts),
                     pictures = std::move(pictures), failure]() mutable {
        drawn(id, generation, version, std::move(facts), std::move(pictures), failure);
      });
    });
  }

  void drawn(const std::string& id, std::uint64_t generation, std::uint64_t version,
             RefreshFacts facts, std::optional<DrawnPictures> pictures,
             const std::string& failure) {
    Slot* slot = slotOf(id, generation);
    if (slot == nullptr) return;
    WidgetLook look = std::move(*std::exchange(slot->drawing, std::nullopt));
    place(id, slot, version, std::move(look), std::move(facts), std::move(pictures), failure);
    if (slot->decided && slot->decidedVersion == 0) drawDecided(id, *slot);
  }

  // The pictures of `version` in place, or what stands when they could not be drawn.
  void place(const std::string& id, Slot* slot, std::uint64_t version, WidgetLook look,
             RefreshFacts facts, std::optional<DrawnPictures> pictures,
             const std::string& failure) {
    if (!pictures) {
      notice(views::tr("cannot draw %@: %@", {id, failure}));
      // A version that is not shown gives its number back, so the next one shown follows the last.
      const auto unshown = [&] {
        if (lastVersions[id] == version) --lastVersions[id];
      };
      if (version != slot->decidedVersion) return unshown();  // a newer look waits to be drawn
      if (slot->published) {
        // Keeps its last picture; the next refresh tries again.
        unshown();
        slot->decided = slot->publishedLook;
        slot->decidedVersion = slot->published->version;
        slot->decidedFacts = {slot->published->refreshedAt, slot->published->reloadAt,
                              slot->published->entryJson, slot->published->viewJson};
        return;
      }
      // Nothing drawn yet: it stands without pictures until a refresh draws it.
      slot->decided.reset();
      look = {};
      pictures = DrawnPictures{{std::make_shared<const std::string>(),
                                render::widgetGeometry(slot->placement.family).size,
                                {}},
                               nullptr};
    }
    auto state = std::make_shared<WidgetState>();
    state->id = id;
    state->placement = slot->placement;
    state->version = version;
    applyFacts(*state, version == slot->decidedVersion ? slot->decidedFacts : facts);
    state->png = pictures->drawn.png;
    state->svg = std::make_shared<VersionSvg>();
    state->svg->family = slot->placement.family;
    state->tree = pictures->tree;
    state->svg->tree = std::move(pictures->tree);
    if (!state->svg->tree) state->svg->bytes = state->png;  // stands without pictures: empty
    state->size = pictures->drawn.size;
    state->taps = std::move(pictures->drawn.taps);
    slot->publishedLook = std::move(look);
    if (options.pngDir && !state->png->empty()) {
      boost::asio::post(workers.files, [folder = *options.pngDir, id, png = state->png] {
        try {
          writePngFile(folder, id, *png);
        } catch (const std::exception& e) {
          notice(e.what());
        }
      });
    }
    publish(id, *slot, std::move(state), true);
  }

  void publish(const std::string& id, Slot& slot, std::shared_ptr<const WidgetState> state,
               bool newVersion) {
    slot.published = std::move(state);
    if (newVersion && slot.inForce) emit(WidgetEvent{id, slot.published->version});
    for (auto& then : std::exchange(slot.whenFirstPublished, {})) then();
  }

  // Waits for the earliest reload date, or less: a date on the clock is looked at again at least
  // every clockCheck, in case the clock has moved on without the steady clock.
  void armReloadTimer() {
    schedule.follow(options.clock);
    auto next = schedule.next();
    if (next && schedule.followsClock()) next = std::min(*next, Steady::now() + options.clockCheck);
    if (next && reloadTimerAt && *reloadTimerAt <= *next) return;  // it wakes soon enough
    if (next == reloadTimerAt) return;
    reloadTimerAt = next;
    if (!next) {
      reloadTimer.cancel();
      return;
    }
    reloadTimer.expires_at(*next);
    reloadTimer.async_wait(
        [this, token = std::weak_ptr<bool>(alive)](const boost::system::error_code& error) {
          if (token.expired() || error) return;
          reloadTimerAt.reset();
          schedule.follow(options.clock);
          for (const std::string& id : schedule.takeDue(Steady::now())) requestRefresh(id);
          armReloadTimer();
        });
  }

  // --- the store -------------------------------------------------------------------------------

  void storeChanged(const ChangeSet& changed) {
    boost::asio::post(workers.requests, [this, changed] { tellHeldStore(held, folders, changed); });
    for (const auto& listener : storeListeners) listener(changed);
    const auto kinds = kindsConcerned(changed);
    for (auto it = previews.begin(); it != previews.end();) {
      const auto placement = placementOfId(it->first);
      it = placement && contains(kinds, placement->kind) ? previews.erase(it) : std::next(it);
    }
    for (const auto& widget : catalogue::OrvaneWidgets()) {
      if (contains(kinds, widget.kind)) ++previewGenerations[widget.kind];
    }
    // In layout order, those being added last: the requests run one at a time, and the first
    // placement shown is the first one asked.
    std::vector<std::string> concerned;
    for (const Placement& p : layout.widgets) {
      if (slots.contains(p.id()) && contains(kinds, p.kind)) concerned.push_back(p.id());
    }
    for (const auto& [id, slot] : slots) {
      if (!slot.inForce && contains(kinds, slot.placement.kind)) concerned.push_back(id);
    }
    for (const std::string& id : concerned) requestRefresh(id);
  }

  // --- events ----------------------------------------------------------------------------------

  void emit(const Event& event) {
    std::vector<std::uint64_t> ids;
    for (const auto& [id, listener] : listeners) ids.push_back(id);
    for (std::uint64_t id : ids) {
      const auto found = listeners.find(id);
      if (found == listeners.end()) continue;
      const Listener listener = found->second;  // it may unsubscribe itself
      listener(event);
    }
  }

  void setNotice(std::string key, std::optional<std::string> text) {
    const auto found = std::ranges::find_if(notices, [&](const Notice& n) { return n.key == key; });
    if (!text) {
      if (found == notices.end()) return;
      notices.erase(found);
    } else if (found == notices.end()) {
      notices.push_back({std::move(key), std::move(*text)});
    } else {
      if (found->text == *text) return;
      found->text = std::move(*text);
    }
    emit(NoticeEvent{notices});
  }

  // --- layout changes --------------------------------------------------------------------------

  // The layout file changed: what it holds now is read, then looked at on the loop.
  void layoutFileChanged() {
    boost::asio::post(workers.files, [this, token = token(), file = options.layoutFile] {
      auto text = readLayoutText(file);
      onLoop(token, [this, text = std::move(text)] { layoutFileRead(text); });
    });
  }

  // A valid hand edit is put in force as a change (without saving it again); an invalid one is
  // told and changes nothing. A file removed leaves the layout in force, and the next change
  // writes it anew.
  void layoutFileRead(const std::optional<std::string>& text) {
    if (text == layoutText) return;  // as the host wrote or read it last
    layoutText = text;
    layoutTextInvalid = false;
    if (!text) {
      setNotice(std::string(kLayoutNotice), std::nullopt);
      return;
    }
    try {
      Layout edited = parseLayout(*text);
      setNotice(std::string(kLayoutNotice), std::nullopt);
      changes.push_back({std::move(edited), nullptr, true});
      nextChange();
    } catch (const LayoutError& e) {
      layoutTextInvalid = true;
      // TRANSLATORS: the file, then what is wrong in it.
      const std::string said = views::tr(
          "The layout file %@ is not a valid layout (%@); the widgets stay as they are until it is",
          {options.layoutFile.string(), e.what()});
      notice(said);
      setNotice(std::string(kLayoutNotice), said);
    }
  }

  void nextChange() {
    if (changing || changes.empty()) return;
    changing = std::move(changes.front());
    changes.pop_front();
    if (changing->byHand) {
      onLoop(token(), [this] { saved(std::nullopt); });
      return;
    }
    // Saved only over the text the host knows: a hand edit it has not read yet is read and put
    // in force instead, and one that is not a valid layout is left for the person to mend.
    boost::asio::post(workers.files,
                      [this, token = token(), file = options.layoutFile, layout = changing->layout,
                       known = layoutText, invalid = layoutTextInvalid] {
                        std::optional<std::string> error;
                        std::optional<std::string> now = readLayoutText(file);
                        const bool edited = now != known;
                        if (edited) {
                          error = views::tr(
                              "the layout file %@ was changed by hand since the host read it; that "
                              "change is applied instead",
                              {file.string()});
                        } else if (invalid) {
                          error = views::tr(
                              "the layout file %@ holds a hand edit that is not a valid layout; "
                              "mend or remove it first",
                              {file.string()});
                        } else {
                          try {
                            saveLayoutFile(file, layout);
                            now = readLayoutText(file);
                          } catch (const std::exception& e) {
                            error = e.what();
                          }
                        }
                        onLoop(token, [this, error, edited, now = std::move(now)] {
                          if (edited) {
                            layoutFileRead(now);
                          } else if (!error) {
                            layoutText = now;
                          }
                          saved(error);
                        });
                      });
  }

  void saved(const std::optional<std::string>& error) {
    if (error) {
      finishChange(error);
      return;
    }
    std::vector<Placement> added;
    for (const Placement& p : changing->layout.widgets) {
      if (!slots.contains(p.id())) added.push_back(p);
    }
    changingWaits = added.size();
    if (added.empty()) {
      putInForce();
      return;
    }
    for (const Placement& p : added) {
      addSlot(p, false).whenFirstPublished.push_back([this] {
        if (--changingWaits == 0) putInForce();
      });
      requestRefresh(p.id());
    }
  }

  void putInForce() {
    std::set<std::string> kept;
    for (const Placement& p : changing->layout.widgets) kept.insert(p.id());
    for (auto it = slots.begin(); it != slots.end();) {
      if (kept.contains(it->first)) {
        ++it;
        continue;
      }
      schedule.forget(it->first);
      if (options.pngDir) {
        boost::asio::post(workers.files, [folder = *options.pngDir, id = it->first] {
          removePngFile(folder, id);
        });
      }
      it = slots.erase(it);
    }
    armReloadTimer();
    layout = changing->layout;
    LayoutEvent placedNow;
    std::vector<WidgetEvent> added;
    for (const Placement& p : layout.widgets) {
      Slot& slot = slots.at(p.id());
      placedNow.ids.push_back(p.id());
      if (!slot.inForce) {
        slot.inForce = true;
        added.push_back({p.id(), slot.published->version});
      }
    }
    emit(placedNow);
    for (const WidgetEvent& e : added) emit(e);
    finishChange(std::nullopt);
  }

  void finishChange(const std::optional<std::string>& error) {
    auto done = std::move(changing->done);
    changing.reset();
    if (done) done(error);
    nextChange();
  }

  // --- previews --------------------------------------------------------------------------------

  void previewDrawn(const std::string& id, const std::string& kind, std::uint64_t generation,
                    std::shared_ptr<const std::string> png) {
    if (png && previewGenerations[kind] == generation) previews[id] = png;
    auto waiters = std::move(previewWaiters[id]);
    previewWaiters.erase(id);
    for (auto& done : waiters) done(png);
  }
};

LiveHost::LiveHost(boost::asio::io_context& loop, LiveOptions options)
    : state_(std::make_unique<State>(loop, std::move(options))) {}

LiveHost::~LiveHost() {
  stop();
}

void LiveHost::start(std::function<void()> ready) {
  State& s = *state_;
  if (s.started) return;
  s.started = true;
  s.watch = std::make_unique<StoreWatch>(
      s.loop, s.workers.files, s.folders, StoreWatchOptions{s.options.maxWatches},
      [&s, token = std::weak_ptr<bool>(s.alive)](const ChangeSet& changed) {
        if (!token.expired()) s.storeChanged(changed);
      });
  s.watch->start();
  s.layoutWatch =
      std::make_unique<LayoutWatch>(s.loop, s.options.layoutFile, [&s] { s.layoutFileChanged(); });
  s.layoutWatch->start();
  if (s.options.opener == "xdg-open") {
    s.schemeHandler.start([&s](bool registered) {
      if (registered) return;
      const std::string text =
          views::tr("No application opens orvane:// links here; taps are shown only");
      notice(text);
      s.setNotice(std::string(kOpenerNotice), text);
    });
  }
  auto waiting = std::make_shared<std::size_t>(s.layout.widgets.size());
  auto whenReady = std::make_shared<std::function<void()>>(std::move(ready));
  if (*waiting == 0) {
    s.onLoop(s.token(), [whenReady] {
      if (*whenReady) (*whenReady)();
    });
  }
  for (const Placement& p : s.layout.widgets) {
    s.addSlot(p, true).whenFirstPublished.push_back([waiting, whenReady] {
      if (--*waiting == 0 && *whenReady) (*whenReady)();
    });
  }
  for (const Placement& p : s.layout.widgets) s.requestRefresh(p.id());
}

bool LiveHost::stop(std::optional<std::chrono::milliseconds> patience) {
  State& s = *state_;
  if (s.alive) {
    s.alive.reset();
    if (s.watch) s.watch->stop();
    if (s.layoutWatch) s.layoutWatch->stop();
    s.reloadTimer.cancel();
    s.opener.stop();
    s.schemeHandler.stop();
    s.workers.stop();
  }
  if (patience) return s.workers.awaitEnd(*patience);
  s.workers.join();
  return true;
}

const Layout& LiveHost::layout() const {
  return state_->layout;
}

std::vector<std::shared_ptr<const WidgetState>> LiveHost::widgets() const {
  std::vector<std::shared_ptr<const WidgetState>> states;
  for (const Placement& p : state_->layout.widgets) {
    if (const Slot* slot = state_->placed(p.id())) states.push_back(slot->published);
  }
  return states;
}

std::shared_ptr<const WidgetState> LiveHost::widget(std::string_view id) const {
  const Slot* slot = state_->placed(id);
  return slot ? slot->published : nullptr;
}

bool LiveHost::tap(std::string_view id, double x, double y, std::function<void(TapResult)> done) {
  State& s = *state_;
  const auto state = widget(id);
  if (!state) return false;
  if (!(x >= 0 && y >= 0 && x <= state->size.width && y <= state->size.height)) {
    throw OutsideTile("the point lies outside the widget's tile");
  }
  TapResult result;
  for (const render::TapRegion& region : state->taps) {
    if (region.area.contains(render::Point{x, y})) {
      result.url = region.url;
      break;
    }
  }
  if (!result.url) {
    s.onLoop(s.token(), [done = std::move(done), result = std::move(result)] { done(result); });
    return true;
  }
  if (!s.opener.mayStart()) {
    throw TooManyTaps("ten links were opened within the last second; try again in a moment");
  }
  s.opener.open(*result.url, [done = std::move(done), url = result.url](OpenOutcome outcome) {
    done({url, outcome.opened, std::move(outcome.reason)});
  });
  return true;
}

void LiveHost::setNotice(std::string key, std::optional<std::string> text) {
  state_->setNotice(std::move(key), std::move(text));
}

std::vector<Notice> LiveHost::notices() const {
  return state_->notices;
}

void LiveHost::changeLayout(Layout layout,
                            std::function<void(std::optional<std::string> error)> done) {
  checkLayout(layout);
  state_->changes.push_back({std::move(layout), std::move(done)});
  state_->nextChange();
}

void LiveHost::svg(const std::shared_ptr<const WidgetState>& state,
                   std::function<void(std::shared_ptr<const std::string>)> done) {
  State& s = *state_;
  const std::shared_ptr<VersionSvg> svg = state->svg;
  if (svg->bytes || !svg->tree) {
    s.onLoop(s.token(), [done = std::move(done), bytes = svg->bytes] { done(bytes); });
    return;
  }
  svg->waiting.push_back(std::move(done));
  if (svg->waiting.size() > 1) return;  // already being drawn
  boost::asio::post(s.workers.pool, [&s, token = s.token(), svg, id = state->id,
                                     version = state->version, tree = svg->tree,
                                     family = svg->family] {
    if (token.expired()) return;
    std::shared_ptr<const std::string> bytes;
    try {
      bytes = std::make_shared<const std::string>(WidgetPainter::ofThisThread().svg(*tree, family));
    } catch (const std::exception& e) {
      // TRANSLATORS: the placed widget, its version, then what went wrong.
      notice(views::tr("cannot draw the SVG of %@ version %@: %@",
                       {id, std::to_string(version), e.what()}));
    }
    s.onLoop(token, [svg, bytes] {
      if (bytes) {
        svg->bytes = bytes;
        svg->tree.reset();
      }
      for (auto& then : std::exchange(svg->waiting, {})) then(bytes);
    });
  });
}

void LiveHost::preview(std::string_view id,
                       std::function<void(std::shared_ptr<const std::string>)> done) {
  State& s = *state_;
  const auto placement = placementOfId(id);
  if (!placement) {
    s.onLoop(s.token(), [done = std::move(done)] { done(nullptr); });
    return;
  }
  const std::string key = placement->id();
  if (const auto cached = s.previews.find(key); cached != s.previews.end()) {
    s.onLoop(s.token(), [done = std::move(done), png = cached->second] { done(png); });
    return;
  }
  auto& waiters = s.previewWaiters[key];
  waiters.push_back(std::move(done));
  if (waiters.size() > 1) return;  // already being drawn
  boost::asio::post(s.workers.requests, [&s, token = s.token(), key, placement = *placement,
                                         generation = s.previewGenerations[placement->kind]] {
    std::optional<views::Node> tree;
    try {
      tree =
          previewTree(placement, requestMoment(s.options.clock.now()), s.options.appGroup, &s.held);
    } catch (const std::exception& e) {
      notice(views::tr("cannot make the preview of %@: %@", {key, e.what()}));
    }
    boost::asio::post(s.workers.pool,
                      [&s, token, key, placement, generation, tree = std::move(tree)] {
                        std::shared_ptr<const std::string> png;
                        try {
                          if (tree && !token.expired())
                            png = std::make_shared<const std::string>(
                                WidgetPainter::ofThisThread().png(*tree, placement.family));
                        } catch (const std::exception& e) {
                          notice(views::tr("cannot draw the preview of %@: %@", {key, e.what()}));
                        }
                        s.onLoop(token, [&s, key, kind = placement.kind, generation, png] {
                          s.previewDrawn(key, kind, generation, png);
                        });
                      });
  });
}

const store::AppGroup& LiveHost::appGroup() const {
  return state_->options.appGroup;
}

void LiveHost::onStoreChange(std::function<void(const ChangeSet&)> listener) {
  state_->storeListeners.push_back(std::move(listener));
}

std::uint64_t LiveHost::subscribe(Listener listener) {
  const std::uint64_t id = state_->nextListener++;
  state_->listeners.emplace(id, std::move(listener));
  return id;
}

void LiveHost::unsubscribe(std::uint64_t subscription) {
  state_->listeners.erase(subscription);
}

}  // namespace orvane::live
