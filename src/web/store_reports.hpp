#pragma once
// What `GET /api/store` answers: the store report (`check --json`) kept current from the changes
// the live host's store watch reports. The report is held and brought up to date on a thread of
// its own, so that the loop never waits on the store's reads. Each answer names the report's
// generation, so that a reader holding it already is told so without a document; a document is
// read from the held report as it is sent, never made whole.
#include <atomic>
#include <boost/asio/io_context.hpp>
#include <boost/asio/thread_pool.hpp>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "live/live_host.hpp"

namespace orvane::host {
class HeldCheck;
class StoreDocument;
}  // namespace orvane::host

namespace orvane::web {

class StoreReports {
 public:
  // Follows the live host's store changes from now on.
  StoreReports(boost::asio::io_context& loop, live::LiveHost& live);
  ~StoreReports();
  StoreReports(const StoreReports&) = delete;
  StoreReports& operator=(const StoreReports&) = delete;

  struct Answer {
    std::uint64_t generation = 0;
    std::shared_ptr<const host::StoreDocument> document;  // none when the asker holds it
  };
  // `done` is called on the loop with the report as the store stands after every change reported
  // so far: its generation, and its document unless `held(generation)` (called on the report's
  // own thread) says the asker has that one; none when it could not be made. Not called once the
  // reports have stopped.
  void ask(std::function<bool(std::uint64_t generation)> held,
           std::function<void(std::optional<Answer>)> done);
  // Nothing more is begun; what is under way goes on to its end, which the destructor waits for.
  void stop();
  // Whether a document is being made.
  bool busy() const { return *busy_; }

 private:
  void changed(const live::ChangeSet& changes);

  boost::asio::io_context& loop_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
  // Used on the pool's one thread only.
  std::unique_ptr<host::HeldCheck> check_;
  std::shared_ptr<std::atomic<bool>> busy_ = std::make_shared<std::atomic<bool>>(false);
  boost::asio::thread_pool pool_{1};
};

}  // namespace orvane::web
