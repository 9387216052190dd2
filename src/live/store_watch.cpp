#include "live/store_watch.hpp"

#include <sys/inotify.h>
#include <unistd.h>

#include <boost/asio/posix/stream_descriptor.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/steady_timer.hpp>
#include <cerrno>
#include <cstring>
#include <map>
#include <string>

#include "live/change_gathering.hpp"
#include "live/notice.hpp"
#include "live/store_scan.hpp"

namespace orvane::live {
namespace {

namespace fs = std::filesystem;

constexpr std::uint32_t kMask = IN_CREATE | IN_DELETE | IN_MODIFY | IN_CLOSE_WRITE | IN_ATTRIB |
                                IN_MOVED_FROM | IN_MOVED_TO | IN_DELETE_SELF | IN_MOVE_SELF |
                                IN_ONLYDIR;
// An entry made, removed or renamed, not only written.
constexpr std::uint32_t kRelinked = IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO;
constexpr std::uint32_t kFolderItself =
    IN_DELETE_SELF | IN_MOVE_SELF | IN_IGNORED | IN_UNMOUNT | IN_ATTRIB;

// What one inotify watch stands for: a watched folder itself, or its nearest existing ancestor,
// with the name of the entry on the way down to it.
struct Role {
  std::size_t folder;
  std::optional<std::string> towards;  // none: the folder itself
};

// The system cannot give a watch or an instance: the user's limits are reached.
bool isLimit(int error) {
  return error == ENOSPC || error == EMFILE || error == ENFILE || error == ENOMEM;
}

std::string limitReason(int error) {
  if (error == ENOSPC) return "the user's inotify watch limit is reached";
  if (error == EMFILE) return "the user's inotify instance limit is reached";
  return std::strerror(error);
}

}  // namespace

struct StoreWatch::Impl : std::enable_shared_from_this<Impl> {
  Impl(boost::asio::io_context& loop_, boost::asio::any_io_executor scanner_,
       std::vector<WatchedFolder> folders_, StoreWatchOptions options_, Listener onChange_)
      : loop(loop_),
        scanner(std::move(scanner_)),
        folders(std::move(folders_)),
        options(options_),
        onChange(std::move(onChange_)),
        descriptor(loop_),
        gatherTimer(loop_),
        scanTimer(loop_) {}

  boost::asio::io_context& loop;
  boost::asio::any_io_executor scanner;
  const std::vector<WatchedFolder> folders;
  const StoreWatchOptions options;
  const Listener onChange;

  boost::asio::posix::stream_descriptor descriptor;
  std::map<int, std::vector<Role>> watches;  // by watch descriptor
  alignas(inotify_event) char buffer[64 * 1024];

  ChangeSet gathered;
  ChangeGathering gathering{options.gather};
  bool gatherArmed = false;
  boost::asio::steady_timer gatherTimer;

  bool scanningMode = false;
  bool stopped = false;
  StoreScan lastScan;
  boost::asio::steady_timer scanTimer;

  void start() {
    const int fd = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (fd < 0) {
      fallBack(errno);
      return;
    }
    descriptor.assign(fd);
    if (const int error = setWatches()) {
      fallBack(error);
      return;
    }
    read();
  }

  void stop() {
    stopped = true;
    // The scanner belongs to a pool that may go before the last handler holding this does.
    scanner = boost::asio::any_io_executor();
    boost::system::error_code ignored;
    descriptor.close(ignored);
    gatherTimer.cancel();
    scanTimer.cancel();
  }

  // Watches every folder, or its nearest existing ancestor, and drops the watches no longer
  // needed. 0, or the error of a watch the system refused for its limits.
  int setWatches() {
    std::map<int, std::vector<Role>> wanted;
    for (std::size_t i = 0; i < folders.size(); ++i) {
      std::optional<std::string> towards;
      for (fs::path p = folders[i].path;; p = p.parent_path()) {
        const int wd = ::inotify_add_watch(descriptor.native_handle(), p.c_str(), kMask);
        if (wd >= 0) {
          const bool added = !watches.contains(wd) && !wanted.contains(wd);
          if (added && options.maxWatches && countWith(wanted) >= *options.maxWatches) {
            ::inotify_rm_watch(descriptor.native_handle(), wd);
            return ENOSPC;
          }
          wanted[wd].push_back({i, towards});
          break;
        }
        if (isLimit(errno)) return errno;
        // Missing, not a folder, or not ours to read: watch the folder it would appear in.
        if (!p.has_relative_path()) break;
        towards = p.filename().string();
      }
    }
    for (const auto& [wd, roles] : watches) {
      if (!wanted.contains(wd)) ::inotify_rm_watch(descriptor.native_handle(), wd);
    }
    watches = std::move(wanted);
    return 0;
  }

  std::size_t countWith(const std::map<int, std::vector<Role>>& wanted) const {
    std::size_t count = wanted.size();
    for (const auto& [wd, roles] : watches) count += wanted.contains(wd) ? 0 : 1;
    return count;
  }

  void read() {
    descriptor.async_read_some(
        boost::asio::buffer(buffer),
        [self = shared_from_this()](const boost::system::error_code& error, std::size_t n) {
          if (self->stopped || error == boost::asio::error::operation_aborted) return;
          if (error) {
            self->fallBack(error.value());
            return;
          }
          self->take(n);
          if (!self->scanningMode) self->read();
        });
  }

  // The events read, noted; the watches are set again when a folder appeared, went or was
  // replaced, or when events were lost.
  void take(std::size_t n) {
    ChangeSet changes;
    bool setAgain = false;
    for (std::size_t at = 0; at + sizeof(inotify_event) <= n;) {
      const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
      at += sizeof(inotify_event) + event->len;
      if (event->mask & IN_Q_OVERFLOW) {
        changes.overflow = true;
        setAgain = true;
        continue;
      }
      const auto found = watches.find(event->wd);
      if (found == watches.end()) continue;
      const std::vector<Role> roles = found->second;
      if (event->mask & IN_IGNORED) watches.erase(found);
      if (event->len == 0) {
        // The watched folder itself: what lies below it may have changed.
        for (const Role& role : roles) changes.note(folders[role.folder].place, std::nullopt);
        if (event->mask & ~IN_ATTRIB & kFolderItself) setAgain = true;
        continue;
      }
      const std::string_view name(event->name);
      const bool relinked = event->mask & kRelinked;
      for (const Role& role : roles) {
        if (role.towards) {
          if (name != *role.towards) continue;
          changes.note(folders[role.folder].place, std::nullopt);
          setAgain = true;
          continue;
        }
        for (const Touched& t : touchedByEntry(folders, role.folder, name)) {
          changes.note(t.place, t.name, relinked);
          if (!t.name) setAgain = true;
        }
      }
    }
    deliver(changes);
    if (setAgain) {
      if (const int error = setWatches()) fallBack(error);
    }
  }

  void deliver(const ChangeSet& changes) {
    if (changes.empty()) return;
    gathered.merge(changes);
    if (gathering.arrived(ChangeGathering::Clock::now())) {
      // Handed on from the loop, as the gathered ones are, never from inside the reading.
      boost::asio::post(loop, [self = shared_from_this()] {
        if (!self->stopped && !self->gathered.empty()) {
          self->onChange(std::exchange(self->gathered, {}));
        }
      });
      return;
    }
    if (gatherArmed) return;
    gatherArmed = true;
    gatherTimer.expires_at(*gathering.due());
    gatherTimer.async_wait([self = shared_from_this()](const boost::system::error_code& error) {
      if (self->stopped || error) return;
      self->gatherArmed = false;
      if (self->gathering.elapse(ChangeGathering::Clock::now()) && !self->gathered.empty()) {
        self->onChange(std::exchange(self->gathered, {}));
      }
    });
  }

  // From here on the folders are scanned. Changes may have been missed on the way, so every
  // widget is refreshed once.
  void fallBack(int error) {
    if (scanningMode) return;
    scanningMode = true;
    boost::system::error_code ignored;
    descriptor.close(ignored);
    watches.clear();
    notice("cannot watch the store for changes (" + limitReason(error) +
           "); looking for changes about once a second instead");
    lastScan = scanStore(folders);
    ChangeSet all;
    all.overflow = true;
    deliver(all);
    scheduleScan();
  }

  void scheduleScan() {
    scanTimer.expires_after(options.scanEvery);
    scanTimer.async_wait([self = shared_from_this()](const boost::system::error_code& error) {
      if (self->stopped || error) return;
      boost::asio::post(self->scanner, [self] {
        StoreScan scan = scanStore(self->folders);
        boost::asio::post(self->loop, [self, scan = std::move(scan)]() mutable {
          if (self->stopped) return;
          const ChangeSet changes = changesBetween(self->folders, self->lastScan, scan);
          self->lastScan = std::move(scan);
          self->deliver(changes);
          self->scheduleScan();
        });
      });
    });
  }
};

StoreWatch::StoreWatch(boost::asio::io_context& loop, boost::asio::any_io_executor scanner,
                       std::vector<WatchedFolder> folders, StoreWatchOptions options,
                       Listener onChange)
    : impl_(std::make_shared<Impl>(loop, std::move(scanner), std::move(folders), options,
                                   std::move(onChange))) {}

StoreWatch::~StoreWatch() {
  impl_->stop();
}

void StoreWatch::start() {
  impl_->start();
}

void StoreWatch::stop() {
  impl_->stop();
}

bool StoreWatch::scanning() const {
  return impl_->scanningMode;
}

}  // namespace orvane::live
