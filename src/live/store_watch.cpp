#include "live/store_watch.hpp"

#include <sys/inotify.h>
#include <unistd.h>

#include <boost/asio/posix/stream_descriptor.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/steady_timer.hpp>
#include <cerrno>
#include <cstring>
#include <map>
#include <set>
#include <string>

#include "live/change_gathering.hpp"
#include "live/notice.hpp"
#include "live/store_scan.hpp"
#include "views/translated_text.hpp"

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

// As many folders as links among the record files may point into; past that the store is
// scanned instead, so that links cannot make the watches grow without end.
constexpr std::size_t kMostLinks = 1000;
constexpr std::size_t kMostLinkedFolders = 64;
constexpr int kMostHops = 40;

// A record file that is a symbolic link: the folder where it ends (after every link on the way)
// and its name there.
struct LinkEnd {
  fs::path folder;
  std::string name;
};

// What one inotify watch stands for: a watched folder itself, or its nearest existing ancestor,
// with the name of the entry on the way down to it; or the folder that a link among the entries
// of a watched folder points into.
struct Role {
  std::size_t folder;
  std::optional<std::string> towards;  // none: the folder itself
  struct Link {
    std::string end;    // the name of the file here that the link ends at
    std::string entry;  // the link's name in `folder`
  };
  std::optional<Link> link;
};

// Where the link `path` ends; none when it is not a link, or ends at a folder or nowhere a
// folder is (a link to a file yet to be made ends where that file would be).
std::optional<LinkEnd> linkEnd(fs::path path) {
  std::error_code ec;
  if (!fs::is_symlink(fs::symlink_status(path, ec))) return std::nullopt;
  for (int hops = 0; hops < kMostHops && fs::is_symlink(fs::symlink_status(path, ec)); ++hops) {
    const fs::path next = fs::read_symlink(path, ec);
    if (ec) return std::nullopt;
    path = next.is_absolute() ? next : path.parent_path() / next;
  }
  const fs::path folder = fs::canonical(path.parent_path(), ec);
  if (ec || !path.has_filename() || fs::is_directory(fs::status(path, ec))) return std::nullopt;
  return LinkEnd{folder, path.filename().string()};
}

// Whether `folder` reads its entry `name` (so a link there matters).
bool reads(const WatchedFolder& folder, std::string_view name) {
  return folder.readsEveryEntry || folder.readsOnly == name;
}

// The system cannot give a watch or an instance: the user's limits are reached.
bool isLimit(int error) {
  return error == ENOSPC || error == EMFILE || error == ENFILE || error == ENOMEM;
}

std::string limitReason(int error) {
  if (error == E2BIG) {
    return views::tr(
        "more than %@ record files are links, or they point into more than %@ "
        "folders",
        {std::to_string(kMostLinks), std::to_string(kMostLinkedFolders)});
  }
  if (error == ENOSPC) return views::tr("the user's inotify watch limit is reached");
  if (error == EMFILE) return views::tr("the user's inotify instance limit is reached");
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
  // By folder: the watch on the folder itself (-1: none, it is missing), and the names of its
  // entries that are links, read when that watch is set and kept up from its events.
  std::vector<int> ownWatches = std::vector<int>(folders.size(), -1);
  std::vector<std::set<std::string>> links = std::vector<std::set<std::string>>(folders.size());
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
    const auto watch = [&](const fs::path& p, Role role) {
      const int wd = ::inotify_add_watch(descriptor.native_handle(), p.c_str(), kMask);
      if (wd < 0) return isLimit(errno) ? -errno : -1;
      const bool added = !watches.contains(wd) && !wanted.contains(wd);
      if (added && options.maxWatches && countWith(wanted) >= *options.maxWatches) {
        ::inotify_rm_watch(descriptor.native_handle(), wd);
        return -ENOSPC;
      }
      wanted[wd].push_back(std::move(role));
      return wd;
    };
    for (std::size_t i = 0; i < folders.size(); ++i) {
      std::optional<std::string> towards;
      for (fs::path p = folders[i].path;; p = p.parent_path()) {
        const int wd = watch(p, {i, towards, std::nullopt});
        if (wd < -1) return -wd;
        if (wd >= 0) {
          noteOwnWatch(i, towards ? -1 : wd);
          break;
        }
        // Missing, not a folder, or not ours to read: watch the folder it would appear in.
        if (!p.has_relative_path()) break;
        towards = p.filename().string();
      }
    }
    // Where the links among the entries end, each time anew: a link on the way may have changed.
    std::set<fs::path> linkedFolders;
    std::size_t linked = 0;
    for (const auto& names : links) linked += names.size();
    if (linked > kMostLinks) return E2BIG;
    for (std::size_t i = 0; i < folders.size(); ++i) {
      for (const std::string& entry : links[i]) {
        const auto end = linkEnd(folders[i].path / entry);
        if (!end) continue;
        if (linkedFolders.insert(end->folder).second && linkedFolders.size() > kMostLinkedFolders) {
          return E2BIG;
        }
        const int wd = watch(end->folder, {i, std::nullopt, Role::Link{end->name, entry}});
        if (wd < -1) return -wd;
      }
    }
    for (const auto& [wd, roles] : watches) {
      if (!wanted.contains(wd)) ::inotify_rm_watch(descriptor.native_handle(), wd);
    }
    watches = std::move(wanted);
    return 0;
  }

  // The watch on folder `i` itself is `wd` (-1: there is none): a new one means a folder that
  // appeared or was replaced, whose links are read again.
  void noteOwnWatch(std::size_t i, int wd) {
    if (ownWatches[i] == wd) return;
    ownWatches[i] = wd;
    links[i].clear();
    if (wd < 0) return;
    std::error_code ec;
    for (fs::directory_iterator it(folders[i].path, ec), end; !ec && it != end; it.increment(ec)) {
      const std::string name = it->path().filename().string();
      if (it->is_symlink(ec) && reads(folders[i], name)) links[i].insert(name);
    }
  }

  // The entry `name` of folder `i` was made, removed or renamed: whether it became a link or
  // stopped being one.
  bool relinked(std::size_t i, const std::string& name) {
    if (!reads(folders[i], name)) return false;
    std::error_code ec;
    if (fs::is_symlink(fs::symlink_status(folders[i].path / name, ec))) {
      links[i].insert(name);
      return true;  // where it points is looked at again
    }
    return links[i].erase(name) > 0;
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
        ownWatches.assign(folders.size(), -1);  // links may have come and gone unseen
        continue;
      }
      const auto found = watches.find(event->wd);
      if (found == watches.end()) continue;
      const std::vector<Role> roles = found->second;
      if (event->mask & IN_IGNORED) watches.erase(found);
      if (event->len == 0) {
        // The watched folder itself: what lies below it may have changed.
        for (const Role& role : roles) {
          changes.note(folders[role.folder].place,
                       role.link ? std::optional(role.link->entry) : std::nullopt);
        }
        if (event->mask & ~IN_ATTRIB & kFolderItself) setAgain = true;
        continue;
      }
      const std::string_view name(event->name);
      const bool relinked = event->mask & kRelinked;
      for (const Role& role : roles) {
        if (role.link) {
          // The file a link among the entries ends at: to the readers, that entry changed.
          if (name != role.link->end) continue;
          changes.note(folders[role.folder].place, role.link->entry);
          if (relinked) setAgain = true;  // it may be a link itself now, or gone
          continue;
        }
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
        if (relinked && this->relinked(role.folder, std::string(name))) setAgain = true;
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
    for (auto& names : links) names.clear();
    notice(
        // TRANSLATORS: why the store cannot be watched.
        views::tr("cannot watch the store for changes (%@); looking for changes about once a "
                  "second instead",
                  {limitReason(error)}));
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
