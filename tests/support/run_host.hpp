#pragma once
// Runs the built orvane-widgets program and captures what it printed and how it ended.
#include <string>
#include <vector>

namespace orvane::testing {

struct HostRun {
  int exitStatus = -1;
  std::string out;
  std::string err;
};

// Runs the program with these arguments; `environment` entries ("NAME=value") are added to a
// minimal environment with HOME pointing at an empty temporary folder.
HostRun runHostProgram(const std::vector<std::string>& args,
                       const std::vector<std::string>& environment = {});

}  // namespace orvane::testing
