#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string_view>

namespace orvane::desktop {

// A benchmark hook: when ORVANE_DESKTOP_FRAME_STAMPS names a file, each frame a surface paints
// appends `ID VERSION NANOSECONDS` to it (CLOCK_MONOTONIC, taken once the frame's drawing has been
// handed to the display), so a benchmark can time a store write to the new pixels. Without the
// variable nothing is opened and nothing is watched.
class FrameStamps {
 public:
  // The stamps the environment asks for, or none.
  static std::unique_ptr<FrameStamps> fromEnvironment();

  void stamp(std::string_view id, std::uint64_t version);

 private:
  struct Close {
    void operator()(std::FILE* f) const { std::fclose(f); }
  };
  explicit FrameStamps(std::FILE* file) : file_(file) {}
  std::unique_ptr<std::FILE, Close> file_;
};

}  // namespace orvane::desktop
