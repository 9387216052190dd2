#pragma once
// Starting the program that opens deep links: `program URL`, two arguments, never through a
// shell, nothing to read, its output sent to standard error, and no descriptor of the host left
// open in it. Whether it opened the link is known when it ends, or once it has run for a while
// (a program that opens a window may stay): it is reported on the loop, which never waits for
// it. The children it started are reaped on the loop when they end.
//
// At most `kStartsPerSecond` openers start within any one second, so that a page tapping in a
// loop cannot start programs without end.
#include <sys/types.h>

#include <boost/asio/io_context.hpp>
#include <boost/asio/signal_set.hpp>
#include <boost/asio/steady_timer.hpp>
#include <chrono>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace orvane::live {

// How an opener did: it started and did not fail (it ended with status 0, or was still running
// after the wait), or the sentence that says why not.
struct OpenOutcome {
  bool opened = false;
  std::optional<std::string> reason;
};

// The starts within the last second, counted on a clock the caller gives.
class StartWindow {
 public:
  using Clock = std::chrono::steady_clock;
  explicit StartWindow(std::size_t most) : most_(most) {}
  // Whether one more may start at `now`; when it may, it is counted.
  bool take(Clock::time_point now);

 private:
  std::size_t most_;
  std::deque<Clock::time_point> starts_;
};

class Opener {
 public:
  static constexpr std::size_t kStartsPerSecond = 10;
  // A program still running after this long has opened the link.
  static constexpr std::chrono::seconds kPatience{2};

  Opener(boost::asio::io_context& loop, std::string program);
  ~Opener();
  Opener(const Opener&) = delete;
  Opener& operator=(const Opener&) = delete;

  // Whether one more opener may start now (then it is counted as started).
  bool mayStart();
  // Starts the program with `url`; `done` is called once on the loop with how it did.
  void open(const std::string& url, std::function<void(OpenOutcome)> done);
  // Reports nothing more; the children that run are left running and reaped no more.
  void stop();

  const std::string& program() const { return program_; }

 private:
  struct Child {
    std::function<void(OpenOutcome)> done;  // empty once reported
    std::unique_ptr<boost::asio::steady_timer> patience;
  };
  void awaitChildren();
  void reap();
  void report(Child& child, OpenOutcome outcome);

  boost::asio::io_context& loop_;
  std::string program_;
  boost::asio::signal_set childEnded_;
  std::map<pid_t, Child> children_;
  StartWindow window_{kStartsPerSecond};
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace orvane::live
