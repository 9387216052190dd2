#pragma once
// The store watch: inotify on the watched folders (or, for one that does not exist yet, on its
// nearest existing ancestor), set again whenever one of them appears, goes or is replaced, so
// that a folder made late or swapped by a rename is watched from then on. The first change after
// a quiet moment is handed on at once; those that follow within a short window are gathered and
// handed on together (change_gathering.hpp). When the system refuses a watch (the user's watch
// limit, or no more inotify instances) the watch falls back to scanning the folders about once a
// second, and says so once on standard error.
//
// A record file (or preferences file) that is a symbolic link is watched where it points too:
// the folder holding the file it ends at, for that file's name, found again whenever such a
// link is made, removed or replaced. Past 1000 such links, or 64 folders they point into, the
// watch scans instead.
//
// Runs on the loop; the scans run on `scanner` and their results come back to the loop.
#include <boost/asio/any_io_executor.hpp>
#include <boost/asio/io_context.hpp>
#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "live/store_change.hpp"
#include "live/store_places.hpp"

namespace orvane::live {

struct StoreWatchOptions {
  std::optional<std::size_t> maxWatches;  // fewer watches than the system allows, to test
  std::chrono::milliseconds gather{50};   // how long changes are gathered after one handed on
  std::chrono::milliseconds scanEvery{1000};
};

class StoreWatch {
 public:
  using Listener = std::function<void(const ChangeSet&)>;
  StoreWatch(boost::asio::io_context& loop, boost::asio::any_io_executor scanner,
             std::vector<WatchedFolder> folders, StoreWatchOptions options, Listener onChange);
  ~StoreWatch();
  StoreWatch(const StoreWatch&) = delete;
  StoreWatch& operator=(const StoreWatch&) = delete;

  // Sets the watches, or takes the first scan; changes from here on are reported.
  void start();
  void stop();
  bool scanning() const;

 private:
  struct Impl;
  std::shared_ptr<Impl> impl_;
};

}  // namespace orvane::live
