/*
 * Starts one child per link and keeps it in a map by process id until it has been waited for. The
 * outcome comes from whichever is first, the child's end, noticed through SIGCHLD, or a timer;
 * both go through one reporting step that empties the callback. Handlers hold a weak reference to
 * a shared flag, so those that run after stopping do nothing. Opening does not check the start
 * limit: the caller asks for that first.
 */
#include "live/opener.hpp"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <boost/asio/post.hpp>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <vector>

#include "live/child_spawn.hpp"
#include "views/translated_text.hpp"

extern char** environ;

namespace orvane::live {
namespace {

// Why a child that ended with `status` did not open the link; none when it did.
std::optional<std::string> failureOf(const std::string& program, int status) {
  if (WIFEXITED(status)) {
    if (WEXITSTATUS(status) == 0) return std::nullopt;
    // TRANSLATORS: why a tap opened nothing: the opener program (a path) and its exit status.
    return views::tr("%@ exited with status %@.", {program, std::to_string(WEXITSTATUS(status))});
  }
  if (WIFSIGNALED(status)) {
    // TRANSLATORS: the opener program, the signal's number and its name (from the system).
    return views::tr("%@ was ended by signal %@ (%@).",
                     {program, std::to_string(WTERMSIG(status)), ::strsignal(WTERMSIG(status))});
  }
  return views::tr("%@ ended without opening the link.", {program});
}

}  // namespace

bool StartWindow::take(Clock::time_point now) {
  // Starts are kept oldest first, so `now` must not go backwards between calls. With a limit of 10
  // and starts at 0.0, 0.1 up to 0.9 s, a call at 0.95 s is refused and not counted; at 1.0 s the
  // first start drops out and the call succeeds.
  while (!starts_.empty() && now - starts_.front() >= std::chrono::seconds(1)) {
    starts_.pop_front();
  }
  if (starts_.size() >= most_) return false;
  starts_.push_back(now);
  return true;
}

Opener::Opener(boost::asio::io_context& loop, std::string program)
    : loop_(loop), program_(std::move(program)), childEnded_(loop, SIGCHLD) {
  awaitChildren();
}

Opener::~Opener() {
  stop();
}

bool Opener::mayStart() {
  return window_.take(StartWindow::Clock::now());
}

void Opener::open(const std::string& url, std::function<void(OpenOutcome)> done) {
  reap();
  // Nothing to read; what it says goes to standard error, where the host's notices go.
  ChildSpawn setup(STDERR_FILENO, ChildSpawn::Errors::kept);
  std::string program = program_, argument = url;
  std::vector<char*> argv{program.data(), argument.data(), nullptr};
  pid_t pid = 0;
  if (const int error = posix_spawnp(&pid, program.c_str(), &setup.actions, &setup.attributes,
                                     argv.data(), environ)) {
    OpenOutcome failed{// TRANSLATORS: the opener program and the system's reason.
                       false, views::tr("The program %@ could not be started: %@.",
                                        {program_, std::strerror(error)})};
    // Posted, so `done` does not run inside this call.
    boost::asio::post(loop_, [alive = std::weak_ptr<bool>(alive_), done = std::move(done),
                              failed = std::move(failed)] {
      if (!alive.expired()) done(failed);
    });
    return;
  }
  // A child that has already exited is not missed: the SIGCHLD handler runs on the loop, after
  // this entry exists.
  Child& child = children_[pid];
  child.done = std::move(done);
  child.patience = std::make_unique<boost::asio::steady_timer>(loop_, kPatience);
  child.patience->async_wait(
      [this, pid, alive = std::weak_ptr<bool>(alive_)](const boost::system::error_code& error) {
        if (error || alive.expired()) return;
        const auto found = children_.find(pid);
        // The entry stays after this report, so the child is still reaped when it ends.
        if (found != children_.end()) report(found->second, {true, std::nullopt});
      });
}

void Opener::stop() {
  alive_.reset();
  boost::system::error_code ignored;
  childEnded_.cancel(ignored);
  for (auto& [pid, child] : children_) {
    // Cleared first, so the last reap collects ended children without reporting them.
    child.done = nullptr;
    if (child.patience) child.patience->cancel();
  }
  reap();
}

void Opener::awaitChildren() {
  childEnded_.async_wait(
      [this, alive = std::weak_ptr<bool>(alive_)](const boost::system::error_code& error, int) {
        if (error || alive.expired()) return;
        reap();
        awaitChildren();
      });
}

void Opener::report(Child& child, OpenOutcome outcome) {
  if (child.patience) child.patience->cancel();
  if (auto done = std::exchange(child.done, nullptr)) done(std::move(outcome));
}

void Opener::reap() {
  for (auto it = children_.begin(); it != children_.end();) {
    int status = 0;
    // Signals can merge, so one may stand for several ended children. Waiting by id leaves the
    // program's other children alone.
    const pid_t ended = ::waitpid(it->first, &status, WNOHANG);
    if (ended == it->first) {
      report(it->second, {!failureOf(program_, status), failureOf(program_, status)});
      it = children_.erase(it);
    } else if (ended < 0 && errno == ECHILD) {
      // The child was collected elsewhere and its status is lost, so it counts as opened.
      report(it->second, {true, std::nullopt});
      it = children_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace orvane::live
