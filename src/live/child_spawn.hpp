#pragma once
// posix_spawn's attributes and file actions for a program the host starts without a shell,
// released at the end of the scope. The child starts with no signal blocked and every signal at
// its default (whatever the host ignores or blocks), reads /dev/null, and keeps no descriptor of
// the host (its listening socket, the store watch) past standard error.
#include <spawn.h>

namespace orvane::live {

struct ChildSpawn {
  enum class Errors { kept, dropped };
  // Its standard output becomes `output`; its standard error stays the host's, or goes to
  // /dev/null when `errors` is dropped.
  ChildSpawn(int output, Errors errors);
  ~ChildSpawn();
  ChildSpawn(const ChildSpawn&) = delete;
  ChildSpawn& operator=(const ChildSpawn&) = delete;

  posix_spawnattr_t attributes;
  posix_spawn_file_actions_t actions;
};

}  // namespace orvane::live
