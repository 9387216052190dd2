#pragma once
// What /proc says of a running process: its memory (the resident set now and its peak) and how
// many descriptors it holds open.
#include <dirent.h>
#include <sys/types.h>

#include <cstdint>
#include <fstream>
#include <optional>
#include <string>

namespace orvane::testing::load {

// A figure of /proc/PID/status in KiB ("VmRSS", "VmHWM"), or none.
inline std::optional<std::uint64_t> statusKiB(pid_t pid, const std::string& name) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(status, line);) {
    if (line.starts_with(name + ":")) return std::stoull(line.substr(name.size() + 1));
  }
  return std::nullopt;
}

inline std::size_t openDescriptors(pid_t pid) {
  std::size_t count = 0;
  DIR* fds = ::opendir(("/proc/" + std::to_string(pid) + "/fd").c_str());
  if (fds == nullptr) return 0;
  while (const dirent* e = ::readdir(fds)) {
    if (e->d_name[0] != '.') ++count;
  }
  ::closedir(fds);
  return count;
}

}  // namespace orvane::testing::load
