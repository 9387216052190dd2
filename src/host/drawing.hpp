#pragma once
// Where the drawing commands (`render`, `tap`, `gallery`, `serve`) run. Drawing needs cairo and
// pango, which take longer to load than a timeline request takes to answer, so `orvane-widgets`
// leaves them out and hands those commands to its companion program `orvane-widgets-draw`, the
// same host with drawing linked in, installed in the package's own folder of helper programs.
#include <optional>
#include <ostream>

#include "host/render_commands.hpp"
#include "host/serve_options.hpp"

namespace orvane::host {

struct DrawingCommands {
  decltype(&runRender) render;
  decltype(&runTap) tap;
  decltype(&runGallery) gallery;
  // The live host (web/serve.hpp).
  int (*serve)(const store::AppGroup& appGroup, const std::optional<records::Date>& now,
               const ServeOptions& options, std::ostream& out, std::ostream& err);
  decltype(&requireTapPoint) checkTapPoint;  // before anything is read
};

// The drawing commands when this program has them linked in; none when it has not.
const DrawingCommands* linkedDrawing();

// The companion program's file name. It is looked for in its folder relative to this program's
// own folder (libexec/orvane-widgets seen from bin), which the build tree lays out the same way.
inline constexpr const char* kDrawingProgram = "orvane-widgets-draw";

// Runs the same command line in the companion program in place of this one. Returns only when it
// cannot be started, after one line on `err`, with exit status 1.
int runInDrawingProgram(int argc, const char* const* argv, std::ostream& err);
// The same for any companion program of that folder, by its file name.
int runInCompanion(const char* name, int argc, const char* const* argv, std::ostream& err);

}  // namespace orvane::host
