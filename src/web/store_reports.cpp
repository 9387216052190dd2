/*
 * Keeps one HeldCheck current and answers questions about it, with all work on it queued to a pool
 * of one thread. Store changes and questions go through the same queue, so a question sees every
 * change posted before it, and the check needs no lock. Results are posted back to the loop. A
 * shared token, dropped by stop(), makes late changes, questions and answers end without effect.
 */
#include "web/store_reports.hpp"

#include <boost/asio/post.hpp>
#include <exception>

#include "host/held_check.hpp"
#include "host/store_document.hpp"
#include "timelines/feed_highlights.hpp"
#include "timelines/news_digest.hpp"
#include "timelines/todo_focus.hpp"

namespace orvane::web {
namespace {

// The record folders' places, by the folder's name below the container.
constexpr std::pair<live::StorePlace, std::string_view> kRecordPlaces[] = {
    {live::StorePlace::feedSummaries, timelines::kFeedSummariesDirectory},
    {live::StorePlace::feed, timelines::kFeedDirectory},
    {live::StorePlace::newsDigest, timelines::kNewsDigestDirectory},
    {live::StorePlace::toDo, timelines::kToDoDirectory},
};

// Tells the held report what the watch saw.
void tell(host::HeldCheck& check, const live::ChangeSet& changes) {
  using live::StorePlace;
  if (changes.overflow) return check.forgetAll();
  // The whole set is scanned first, so one that names both the container and a record folder
  // forgets everything and notes nothing finer.
  for (const auto& [place, change] : changes.places) {
    if (place == StorePlace::root || place == StorePlace::container ||
        place == StorePlace::library) {
      return check.forgetAll();
    }
  }
  for (const auto& [place, folder] : kRecordPlaces) {
    const auto found = changes.places.find(place);
    if (found == changes.places.end()) continue;
    check.noteEntries(folder, found->second.names, found->second.relinked, found->second.itself);
  }
  if (const auto found = changes.places.find(StorePlace::feedThumbnails);
      found != changes.places.end()) {
    check.noteThumbnails(found->second.names, found->second.itself);
  }
  if (const auto found = changes.places.find(StorePlace::widgetConfigs);
      found != changes.places.end()) {
    check.noteDesigns(found->second.relinked, found->second.itself);
  }
  // The preferences and the design read are looked at whenever a document is made.
}

}  // namespace

StoreReports::StoreReports(boost::asio::io_context& loop, live::LiveHost& live)
    : loop_(loop), check_(std::make_unique<host::HeldCheck>(live.appGroup())) {
  // The callback holds the token weakly and tests it before touching `this`, so a change told
  // after stop() is dropped.
  live.onStoreChange([this, token = std::weak_ptr<bool>(alive_)](const live::ChangeSet& changes) {
    if (!token.expired()) changed(changes);
  });
}

StoreReports::~StoreReports() {
  stop();
  // Waits for a task still running, which uses check_ and busy_; queued ones are discarded by the
  // stop.
  pool_.join();
}

void StoreReports::stop() {
  alive_.reset();
  pool_.stop();
}

void StoreReports::changed(const live::ChangeSet& changes) {
  // The changes are copied, since the task runs after the caller's reference may be gone.
  boost::asio::post(pool_, [this, changes] { tell(*check_, changes); });
}

void StoreReports::ask(std::function<bool(std::uint64_t)> held,
                       std::function<void(std::optional<Answer>)> done) {
  boost::asio::post(pool_, [this, token = std::weak_ptr<bool>(alive_), held = std::move(held),
                            done = std::move(done)] {
    if (token.expired()) return;
    std::optional<Answer> answer;
    *busy_ = true;
    try {
      answer.emplace();
      answer->generation = check_->update();
      // If update() gives 7 and the asker holds 7, the answer carries generation 7 and a null
      // document.
      if (!held(answer->generation)) answer->document = check_->document();
    } catch (const std::exception&) {
      // A failure after emplace() would otherwise leave an answer that looks like "you hold this
      // one already".
      answer.reset();
    }
    *busy_ = false;
    // The token is tested again on the loop, as stop() may have run while the report was being
    // made.
    boost::asio::post(loop_, [token, done, answer = std::move(answer)] {
      if (!token.expired()) done(answer);
    });
  });
}

}  // namespace orvane::web
