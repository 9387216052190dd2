/*
 * Starts a host program with its standard output on a pipe, then reads, signals and reaps it. The
 * constructor spawns the child, `firstLine` and `laterOutput` share the buffer `read_`, and `end`
 * sets `ended_` once the child is reaped. That flag decides whether the pipe may be read to its
 * end and whether the destructor still has to kill.
 */
#include "serve_process.hpp"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>
#include <thread>

#include "live_server.hpp"
#include "support/run_host.hpp"

namespace orvane::testing {
namespace {
using Clock = std::chrono::steady_clock;
}  // namespace

ServeProcess::ServeProcess(const std::vector<std::string>& args,
                           const std::vector<std::string>& environment,
                           const std::filesystem::path& program, StandardError errors) {
  std::string pattern = (std::filesystem::temp_directory_path() / "orvane-proc-XXXXXX").string();
  if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
  folder_ = pattern;
  home_ = folder_ / "home";
  std::filesystem::create_directories(home_);

  // Both ends close on exec, so the child keeps only the copy that dup2 puts on descriptor 1.
  int pipe[2];
  if (::pipe2(pipe, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, pipe[1], 1);
  int gone[2] = {-1, -1};
  if (errors == StandardError::closedPipe) {
    if (::pipe2(gone, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
    ::close(gone[0]);
    posix_spawn_file_actions_adddup2(&actions, gone[1], 2);
  } else {
    posix_spawn_file_actions_addopen(&actions, 2, (folder_ / "err").c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0600);
  }
  pid_ = spawnHostProgram(args, environment, home_, &actions, program);
  posix_spawn_file_actions_destroy(&actions);
  // The child holds its own copies now. Were `pipe[1]` left open here, the pipe would never reach
  // end of file and `laterOutput` would block.
  if (gone[1] >= 0) ::close(gone[1]);
  ::close(pipe[1]);
  out_ = pipe[0];
  if (pid_ < 0) {
    ::close(out_);
    throw std::runtime_error("cannot start the host program");
  }
}

ServeProcess::~ServeProcess() {
  if (!ended_) end(SIGKILL, std::chrono::seconds(10));
  ::close(out_);
  std::error_code ec;
  std::filesystem::remove_all(folder_, ec);
}

std::optional<std::string> ServeProcess::firstLine(std::chrono::milliseconds wait) {
  const auto deadline = Clock::now() + wait;
  char buffer[4096];
  // A read may bring more than one line; the surplus stays in `read_` for `laterOutput`, and a
  // repeated call finds the same line without reading.
  while (read_.find('\n') == std::string::npos) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (left <= 0) return std::nullopt;
    pollfd p{out_, POLLIN, 0};
    const int ready = ::poll(&p, 1, static_cast<int>(left));
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) return std::nullopt;
    const auto n = ::read(out_, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return std::nullopt;
    read_.append(buffer, static_cast<std::size_t>(n));
  }
  return read_.substr(0, read_.find('\n'));
}

std::optional<int> ServeProcess::end(std::optional<int> signal, std::chrono::milliseconds wait) {
  // Once reaped, the pid may belong to another process, so it is not signalled again.
  if (ended_) return std::nullopt;
  if (signal) ::kill(pid_, *signal);
  const auto deadline = Clock::now() + wait;
  int status = 0;
  while (::waitpid(pid_, &status, WNOHANG) == 0) {
    if (Clock::now() >= deadline) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, &status, 0);
      ended_ = true;
      return std::nullopt;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ended_ = true;
  // An exit with 0 gives 0; death by SIGTERM (15) gives 128 + 15 = 143.
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

std::string ServeProcess::laterOutput() {
  // The read blocks until end of file, so a program not yet reaped is left unread and only text
  // already buffered is returned.
  if (ended_) {
    char buffer[4096];
    for (ssize_t n; (n = ::read(out_, buffer, sizeof buffer)) > 0;) {
      read_.append(buffer, static_cast<std::size_t>(n));
    }
  }
  // For "a\nb\n" this returns "b\n"; without a newline, the whole text.
  const auto line = read_.find('\n');
  return line == std::string::npos ? read_ : read_.substr(line + 1);
}

std::string ServeProcess::errors() const {
  return fileText(folder_ / "err").value_or("");
}

}  // namespace orvane::testing
