#pragma once
// The options of `serve`, the live host. They are read by every build of the host; the command
// itself runs where the drawing is linked in (drawing.hpp), in web/serve.cpp.
#include <CLI/CLI.hpp>
#include <cstdint>
#include <optional>
#include <string>

namespace orvane::host {

struct ServeOptions {
  std::uint16_t port = 7391;          // on 127.0.0.1; 0 lets the system choose
  std::optional<std::string> layout;  // none: the default layout file
  std::string openWith = "xdg-open";  // run as `PROGRAM URL`, never through a shell
  std::optional<std::string> pngDir;  // also keep DIR/ID.png current
  std::optional<double> clockRate;    // with --now: the clock's speed, 0 < R <= 100000
};

void addServeOptions(CLI::App& serve, ServeOptions& options);

}  // namespace orvane::host
