/*
 * Tells its owner that the layout file may have changed, from inotify events or, without a watch,
 * from comparing stamps. watchFolder chooses between the two: with a watch, read passes what
 * arrives to events, which starts the settle timer; without one, poll looks at the stamp and then
 * calls watchFolder again. Pending handlers hold a shared pointer to Impl, so it can outlive its
 * LayoutWatch, and `stopped` makes late ones do nothing. There is no lock: all of it must run on
 * the loop.
 */
#include "live/layout_watch.hpp"

#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <boost/asio/posix/stream_descriptor.hpp>
#include <boost/asio/steady_timer.hpp>
#include <cstring>
#include <optional>

#include "live/layout_file.hpp"
#include "store/file_stamp.hpp"

namespace orvane::live {
namespace {

// The folder is watched, not the file, because a rename over the file would leave a file watch on
// the old inode. IN_ONLYDIR is a condition, not an event: adding the watch fails when the path is
// no folder.
constexpr std::uint32_t kFolderEvents = IN_CLOSE_WRITE | IN_MOVED_TO | IN_MOVED_FROM | IN_CREATE |
                                        IN_DELETE | IN_DELETE_SELF | IN_MOVE_SELF | IN_ATTRIB |
                                        IN_MODIFY | IN_ONLYDIR;

std::optional<store::FileStamp> stampOf(const std::filesystem::path& file) {
  struct stat st;
  // stat follows links, so the stamp is that of the link's target. No stamp differs from any
  // stamp, so a file that appears or goes counts as a change.
  if (::stat(file.c_str(), &st) != 0) return std::nullopt;
  return store::stampOf(st);
}

}  // namespace

std::optional<std::string> readLayoutText(const std::filesystem::path& file) {
  try {
    return readLayoutFileText(file);
  } catch (const LayoutError&) {
    return std::string();  // no layout either
  }
}

// Must be owned by a shared_ptr, because the handlers are built with shared_from_this.
struct LayoutWatch::Impl : std::enable_shared_from_this<Impl> {
  Impl(boost::asio::io_context& loop, std::filesystem::path f, std::function<void()> changed,
       std::chrono::milliseconds s)
      : file(std::move(f)),
        onChange(std::move(changed)),
        settle(s),
        descriptor(loop),
        settleTimer(loop),
        pollTimer(loop) {}

  void start() {
    const int fd = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    // If inotify cannot be had, the descriptor stays closed and watchFolder falls back to polling
    // each time.
    if (fd >= 0) descriptor.assign(fd);
    // Taken before any poll, so that the first one does not report the file as it already stood.
    lastStamp = stampOf(file);
    watchFolder();
  }

  void stop() {
    // Cancelling does not recall a handler that is already queued with success; this flag stops
    // it.
    stopped = true;
    boost::system::error_code ec;
    descriptor.close(ec);
    settleTimer.cancel();
    pollTimer.cancel();
  }

  // Watches the folder when it exists; else looks again in a second.
  void watchFolder() {
    if (stopped) return;
    watch = -1;
    if (descriptor.is_open()) {
      watch = ::inotify_add_watch(descriptor.native_handle(), file.parent_path().c_str(),
                                  kFolderEvents);
    }
    if (watch < 0) {
      poll();
      return;
    }
    if (!reading) read();
  }

  void read() {
    reading = true;
    descriptor.async_read_some(
        boost::asio::buffer(buffer),
        [self = shared_from_this()](const boost::system::error_code& error, std::size_t size) {
          self->reading = false;
          if (self->stopped || error) return;
          self->events(size);
          self->read();
        });
  }

  void events(std::size_t size) {
    bool folderGone = false, touched = false;
    for (std::size_t at = 0; at + sizeof(inotify_event) <= size;) {
      inotify_event event;
      // Copied out because the char buffer need not be aligned for the struct.
      std::memcpy(&event, buffer.data() + at, sizeof event);
      const char* name = buffer.data() + at + sizeof(inotify_event);
      // Each event is a header followed by `len` bytes of name: a 16-byte header with a `len` of
      // 16 moves `at` on by 32.
      at += sizeof(inotify_event) + event.len;
      if (event.mask & (IN_DELETE_SELF | IN_MOVE_SELF | IN_IGNORED | IN_Q_OVERFLOW)) {
        // An overflow means events were lost while the watch still stands, so it counts as a
        // possible change but asks for no new watch.
        folderGone = folderGone || !(event.mask & IN_Q_OVERFLOW);
        touched = true;
        continue;
      }
      // `len` is 0 for events about the folder itself. The name is padded with zero bytes, so it
      // is compared as a C string.
      if (event.len > 0 && file.filename() == name) touched = true;
    }
    if (folderGone) {
      if (watch >= 0) ::inotify_rm_watch(descriptor.native_handle(), watch);
      watchFolder();
    }
    if (touched) settleThenTell();
  }

  // Tells once the events have stopped for a moment.
  void settleThenTell() {
    // Setting the expiry cancels the wait under way, whose handler then returns on its error. With
    // 100 ms, events at 0, 60 and 120 ms give one call, at about 220 ms.
    settleTimer.expires_after(settle);
    settleTimer.async_wait([self = shared_from_this()](const boost::system::error_code& error) {
      if (error || self->stopped) return;
      // Kept current so that a later fall back to polling does not tell the same change again.
      self->lastStamp = stampOf(self->file);
      self->onChange();
    });
  }

  // Without a watch: the file's stamp once a second, and the folder's watch tried again.
  void poll() {
    pollTimer.expires_after(std::chrono::seconds(1));
    pollTimer.async_wait([self = shared_from_this()](const boost::system::error_code& error) {
      if (error || self->stopped) return;
      const auto stamp = stampOf(self->file);
      if (stamp != self->lastStamp) {
        self->lastStamp = stamp;
        self->onChange();
      }
      // Either a watch takes over or poll is armed again, which keeps the looks going.
      self->watchFolder();
    });
  }

  std::filesystem::path file;
  std::function<void()> onChange;
  std::chrono::milliseconds settle;
  boost::asio::posix::stream_descriptor descriptor;
  boost::asio::steady_timer settleTimer, pollTimer;
  // A member, not a local, because the asynchronous read fills it after read() has returned.
  std::array<char, 8192> buffer{};
  std::optional<store::FileStamp> lastStamp;
  int watch = -1;
  bool reading = false;
  bool stopped = false;
};

LayoutWatch::LayoutWatch(boost::asio::io_context& loop, std::filesystem::path file,
                         std::function<void()> onChange, std::chrono::milliseconds settle)
    : impl_(std::make_shared<Impl>(loop, std::move(file), std::move(onChange), settle)) {}

LayoutWatch::~LayoutWatch() {
  // Handlers may still keep Impl alive after this, so it has to be told to stop.
  impl_->stop();
}

void LayoutWatch::start() {
  impl_->start();
}

void LayoutWatch::stop() {
  impl_->stop();
}

}  // namespace orvane::live
