#include "live/opener.hpp"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <vector>

extern char** environ;

namespace orvane::live {
namespace {

// posix_spawn's attributes and file actions, released at the end of the scope.
struct SpawnSetup {
  posix_spawnattr_t attributes;
  posix_spawn_file_actions_t actions;
  SpawnSetup() {
    posix_spawnattr_init(&attributes);
    posix_spawn_file_actions_init(&actions);
    // The child starts with no signal blocked and every signal at its default, whatever the
    // host ignores or blocks.
    sigset_t none, all;
    sigemptyset(&none);
    sigfillset(&all);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setsigdefault(&attributes, &all);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    // Nothing to read; what it says goes to standard error, where the host's notices go; and no
    // descriptor of the host (its listening socket, the store watch) stays open in it.
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, STDERR_FILENO, STDOUT_FILENO);
    posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1);
  }
  ~SpawnSetup() {
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
  }
};

}  // namespace

Opener::Opener(boost::asio::io_context& loop, std::string program)
    : program_(std::move(program)), childEnded_(loop, SIGCHLD) {
  awaitChildren();
}

Opener::~Opener() {
  stop();
}

bool Opener::open(const std::string& url) {
  reap();
  SpawnSetup setup;
  std::string program = program_, argument = url;
  std::vector<char*> argv{program.data(), argument.data(), nullptr};
  pid_t pid = 0;
  if (posix_spawnp(&pid, program.c_str(), &setup.actions, &setup.attributes, argv.data(),
                   environ) != 0) {
    return false;
  }
  children_.insert(pid);
  return true;
}

void Opener::stop() {
  boost::system::error_code ignored;
  childEnded_.cancel(ignored);
  reap();
}

void Opener::awaitChildren() {
  childEnded_.async_wait([this](const boost::system::error_code& error, int) {
    if (error) return;
    reap();
    awaitChildren();
  });
}

void Opener::reap() {
  for (auto it = children_.begin(); it != children_.end();) {
    int status = 0;
    const pid_t done = ::waitpid(*it, &status, WNOHANG);
    it = (done == *it || (done < 0 && errno == ECHILD)) ? children_.erase(it) : std::next(it);
  }
}

}  // namespace orvane::live
