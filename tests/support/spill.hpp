#pragma once
// Writes a file's bytes in one go, as the tests that watch files being replaced need.
#include <filesystem>
#include <fstream>
#include <string_view>

namespace orvane::testing {

inline void spill(const std::filesystem::path& p, std::string_view bytes) {
  std::ofstream(p, std::ios::binary)
      .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace orvane::testing
