/*
 * Starts a program with a built argument list and a small environment and, for a full run,
 * collects what it printed through files. runHostProgram makes a temporary folder, sends the
 * child's descriptors 1 and 2 to files there, starts it through spawnHostProgram, waits for it,
 * then reads both files and removes the folder. hostArguments only builds a list to pass as the
 * arguments.
 */
#include "support/run_host.hpp"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace orvane::testing {
namespace {
std::string slurp(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  // A file that cannot be opened gives an empty string, not an error.
  s << in.rdbuf();
  return s.str();
}
}  // namespace

pid_t spawnHostProgram(const std::vector<std::string>& args,
                       const std::vector<std::string>& environment,
                       const std::filesystem::path& home, const posix_spawn_file_actions_t* actions,
                       const std::filesystem::path& program) {
  std::vector<std::string> argStrings{program.string()};
  argStrings.insert(argStrings.end(), args.begin(), args.end());
  // A name the caller gives replaces the default one.
  std::vector<std::string> envStrings(environment.begin(), environment.end());
  // The name is compared with its "=", so "HOMEPAGE=x" does not count as giving HOME.
  for (const std::string& fallback : {"HOME=" + home.string(), std::string("PATH=/usr/bin:/bin")}) {
    const std::string name = fallback.substr(0, fallback.find('=') + 1);
    if (std::ranges::none_of(environment,
                             [&](const std::string& e) { return e.starts_with(name); }))
      envStrings.push_back(fallback);
  }
  // These pointers reach into argStrings and envStrings, so both must be complete by now: a later
  // push_back could move the strings. posix_spawn needs the closing nulls.
  std::vector<char*> argv, envp;
  for (auto& s : argStrings) argv.push_back(s.data());
  argv.push_back(nullptr);
  for (auto& s : envStrings) envp.push_back(s.data());
  envp.push_back(nullptr);
  pid_t pid = 0;
  // The path is used as it stands, with no search of PATH.
  if (posix_spawn(&pid, argv[0], actions, nullptr, argv.data(), envp.data()) != 0) return -1;
  return pid;
}

HostRun runHostProgram(const std::vector<std::string>& args,
                       const std::vector<std::string>& environment) {
  // mkdtemp replaces the X's in place, so afterwards `pattern` is the folder's real name.
  std::string pattern = (std::filesystem::temp_directory_path() / "orvane-run-XXXXXX").string();
  if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
  const std::filesystem::path dir = pattern;
  const auto outPath = dir / "out", errPath = dir / "err";

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // Reading standard input ends at once. Output goes to files because a full pipe would block the
  // child while waitpid waits for it.
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0600);
  posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0600);
  HostRun run;
  // If the start fails, exitStatus stays -1.
  if (const pid_t pid = spawnHostProgram(args, environment, dir / "home", &actions); pid > 0) {
    int status = 0;
    waitpid(pid, &status, 0);
    // A death by signal 9 becomes 137, as shells report it.
    run.exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }
  posix_spawn_file_actions_destroy(&actions);
  run.out = slurp(outPath);
  run.err = slurp(errPath);
  // With an error code, a failed removal does not throw and lose the result.
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
  return run;
}

std::vector<std::string> hostArguments(const TempStore& store, std::string_view now,
                                       const std::vector<std::string>& command) {
  std::vector<std::string> args{
      "--store",        store.root().string(), "--app-group",
      store.group().id, "--standard-defaults", store.group().location.standardDefaults.string(),
      "--now",          std::string(now)};
  args.insert(args.end(), command.begin(), command.end());
  return args;
}

}  // namespace orvane::testing
