#pragma once
// Where `desktop` runs: the desktop host needs the toolkit (GTK, layer-shell, X11), which only
// its own companion program, `orvane-widgets-desktop`, links. That program hands its command to
// the host before the command line is read; every other program hands `desktop` on to it.
#include <optional>
#include <ostream>

#include "host/serve_options.hpp"
#include "records/date.hpp"
#include "store/app_group.hpp"

namespace orvane::host {

using DesktopCommand = int (*)(const store::AppGroup& appGroup,
                               const std::optional<records::Date>& now, const ServeOptions& options,
                               std::ostream& out, std::ostream& err);

// Called once, before runHost, by the program that links the desktop host.
void provideDesktopCommand(DesktopCommand command);
// Null in every other program.
DesktopCommand desktopCommand();

// The desktop host's program, beside the drawing program.
inline constexpr const char* kDesktopProgram = "orvane-widgets-desktop";

}  // namespace orvane::host
