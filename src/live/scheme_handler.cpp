/*
 * Runs xdg-mime as a child process and turns what it prints into a yes or no. start() makes a Run,
 * which spawns the child and then waits on the loop for two things in either order: the end of its
 * output and the end of the process. Whichever comes second delivers the answer through finish().
 * A failed spawn, the deadline or stop() ends the run without calling back.
 */
#include "live/scheme_handler.hpp"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <boost/asio/posix/stream_descriptor.hpp>
#include <boost/asio/signal_set.hpp>
#include <boost/asio/steady_timer.hpp>
#include <string>
#include <vector>

#include "live/child_spawn.hpp"

extern char** environ;

namespace orvane::live {
namespace {

// Longer than xdg-mime takes on any desktop; past it the question is dropped.
constexpr auto kLongest = std::chrono::seconds(10);
// What it prints is one desktop file's name; more is not read.
constexpr std::size_t kMostRead = 4096;

}  // namespace

// Each pending handler holds a shared pointer to the Run, so it outlives run_.reset() until they
// have returned; `stopped` makes them do nothing by then.
struct SchemeHandlerQuery::Run : std::enable_shared_from_this<Run> {
  explicit Run(boost::asio::io_context& loop)
      : output(loop), childEnded(loop, SIGCHLD), deadline(loop) {}

  boost::asio::posix::stream_descriptor output;
  boost::asio::signal_set childEnded;
  boost::asio::steady_timer deadline;
  std::array<char, 512> buffer{};
  std::string said;
  pid_t pid = -1;
  bool readAll = false, ended = false, stopped = false;
  std::function<void(bool)> done;

  bool begin() {
    int pipe[2];
    if (::pipe2(pipe, O_CLOEXEC) != 0) return false;
    ChildSpawn setup(pipe[1], ChildSpawn::Errors::dropped);
    std::vector<std::string> words{"xdg-mime", "query", "default", "x-scheme-handler/orvane"};
    std::vector<char*> argv;
    for (std::string& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    // This process closes its write end right after the spawn: left open, it would keep the read
    // from ever reaching end of file.
    const int error =
        posix_spawnp(&pid, argv[0], &setup.actions, &setup.attributes, argv.data(), environ);
    ::close(pipe[1]);
    if (error != 0) {
      ::close(pipe[0]);
      pid = -1;
      return false;
    }
    output.assign(pipe[0]);
    return true;
  }

  void follow() {
    auto self = shared_from_this();
    deadline.expires_after(kLongest);
    deadline.async_wait([self](const boost::system::error_code& error) {
      if (error || self->stopped) return;
      self->abandon();
    });
    awaitEnd();
    read();
  }

  void read() {
    output.async_read_some(
        boost::asio::buffer(buffer),
        [self = shared_from_this()](const boost::system::error_code& error, std::size_t n) {
          if (self->stopped) return;
          self->said.append(self->buffer.data(), n);
          // At 512 bytes a read, eight full reads reach 4096 and end the reading just as end of
          // file does.
          if (!error && self->said.size() < kMostRead) return self->read();
          self->readAll = true;
          boost::system::error_code ignored;
          self->output.close(ignored);
          self->finish();
        });
  }

  void awaitEnd() {
    // SIGCHLD may tell of another child, so ours is asked about each time; while it still runs,
    // waitpid gives 0 and the wait is set again.
    reap();
    if (ended) return finish();
    childEnded.async_wait([self = shared_from_this()](const boost::system::error_code& error, int) {
      if (error || self->stopped) return;
      self->awaitEnd();
    });
  }

  void reap() {
    if (ended || pid < 0) return;
    int status = 0;
    const pid_t r = ::waitpid(pid, &status, WNOHANG);
    if (r == pid || (r < 0 && errno == ECHILD)) ended = true;
  }

  void finish() {
    if (!readAll || !ended || stopped) return;
    // Set before the callback runs, so that a start() or stop() made from it does not abandon a
    // run that is over.
    stopped = true;
    deadline.cancel();
    boost::system::error_code ignored;
    childEnded.cancel(ignored);
    // Blank output means no application: "\n" gives false, "orvane.desktop\n" gives true.
    const bool registered = said.find_first_not_of(" \t\r\n") != std::string::npos;
    if (auto then = std::exchange(done, nullptr)) then(registered);
  }

  // Taking too long, or the host stops: no answer, and the child is ended and reaped.
  void abandon() {
    stopped = true;
    done = nullptr;
    deadline.cancel();
    boost::system::error_code ignored;
    childEnded.cancel(ignored);
    output.close(ignored);
    // Once the child is reaped its number may belong to another process, so `ended` is checked
    // before the kill.
    if (!ended && pid > 0) {
      ::kill(pid, SIGKILL);
      int status = 0;
      ::waitpid(pid, &status, 0);
      ended = true;
    }
  }
};

SchemeHandlerQuery::SchemeHandlerQuery(boost::asio::io_context& loop) : loop_(loop) {}

SchemeHandlerQuery::~SchemeHandlerQuery() {
  stop();
}

void SchemeHandlerQuery::start(std::function<void(bool registered)> done) {
  stop();
  run_ = std::make_shared<Run>(loop_);
  run_->done = std::move(done);
  if (!run_->begin()) {
    run_.reset();
    return;
  }
  run_->follow();
}

void SchemeHandlerQuery::stop() {
  if (run_ && !run_->stopped) run_->abandon();
  run_.reset();
}

}  // namespace orvane::live
