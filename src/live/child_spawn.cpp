/*
 * Fills posix_spawn attributes and an ordered list of descriptor actions for one child.
 */
#include "live/child_spawn.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <csignal>

namespace orvane::live {

ChildSpawn::ChildSpawn(int output, Errors errors) {
  posix_spawnattr_init(&attributes);
  posix_spawn_file_actions_init(&actions);
  sigset_t none, all;
  sigemptyset(&none);
  sigfillset(&all);
  posix_spawnattr_setsigmask(&attributes, &none);
  posix_spawnattr_setsigdefault(&attributes, &all);
  // Without these flags posix_spawn would ignore both signal sets.
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, output, STDOUT_FILENO);
  if (errors == Errors::dropped) {
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  }
  // Actions run in the order they were added: placed earlier, this would close an `output` above 2
  // before the dup2 could copy it.
  posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1);
}

ChildSpawn::~ChildSpawn() {
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
}

}  // namespace orvane::live
