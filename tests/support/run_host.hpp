#pragma once
// Runs the built orvane-widgets program and captures what it printed and how it ended.
#include <spawn.h>
#include <sys/types.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "support/temp_store.hpp"

namespace orvane::testing {

struct HostRun {
  int exitStatus = -1;
  std::string out;
  std::string err;
};

// Runs the program with these arguments; `environment` entries ("NAME=value") are added to a
// minimal environment with HOME pointing at an empty temporary folder (they replace HOME and
// PATH when they name them).
HostRun runHostProgram(const std::vector<std::string>& args,
                       const std::vector<std::string>& environment = {});

// Starts the program (the built orvane-widgets unless another build's is named) with these
// arguments in the environment runHostProgram gives it (HOME at `home`), its descriptors set up
// by `actions`. Returns its process id, or -1 when it cannot start.
pid_t spawnHostProgram(const std::vector<std::string>& args,
                       const std::vector<std::string>& environment,
                       const std::filesystem::path& home, const posix_spawn_file_actions_t* actions,
                       const std::filesystem::path& program = ORVANE_WIDGETS_BIN);

// The global options that point the program at the store (its root, group and standard
// preferences) with the clock fixed at `now`, followed by `command`.
std::vector<std::string> hostArguments(const TempStore& store, std::string_view now,
                                       const std::vector<std::string>& command = {});

}  // namespace orvane::testing
