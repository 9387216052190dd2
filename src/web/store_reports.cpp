#include "web/store_reports.hpp"

#include <boost/asio/post.hpp>
#include <exception>

#include "host/held_check.hpp"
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
  // The preferences and the design are looked at whenever a document is made.
}

}  // namespace

StoreReports::StoreReports(boost::asio::io_context& loop, live::LiveHost& live)
    : loop_(loop), check_(std::make_unique<host::HeldCheck>(live.appGroup())) {
  live.onStoreChange([this, token = std::weak_ptr<bool>(alive_)](const live::ChangeSet& changes) {
    if (!token.expired()) changed(changes);
  });
}

StoreReports::~StoreReports() {
  stop();
  pool_.join();
}

void StoreReports::stop() {
  alive_.reset();
  pool_.stop();
}

void StoreReports::changed(const live::ChangeSet& changes) {
  boost::asio::post(pool_, [this, changes] {
    made_.reset();
    tell(*check_, changes);
  });
}

void StoreReports::document(std::function<void(std::shared_ptr<const std::string>)> done) {
  boost::asio::post(pool_, [this, token = std::weak_ptr<bool>(alive_), done = std::move(done)] {
    if (token.expired()) return;
    std::shared_ptr<const std::string> made = made_;
    if (!made) {
      *busy_ = true;
      try {
        made = std::make_shared<const std::string>(check_->document());
        made_ = made;
      } catch (const std::exception&) {
        made.reset();
      }
      *busy_ = false;
    }
    boost::asio::post(loop_, [token, done, made] {
      if (!token.expired()) done(made);
    });
  });
}

}  // namespace orvane::web
