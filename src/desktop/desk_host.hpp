#pragma once
// `orvane-widgets desktop`: the live host of `serve`, its page and API on the same port, and
// one surface per placement on the person's desktop, until SIGINT or SIGTERM.
#include <optional>
#include <ostream>

#include "host/serve_options.hpp"
#include "records/date.hpp"
#include "store/app_group.hpp"

namespace orvane::desktop {

// Returns the exit status: 0 after a signal or "Quit"; 2 for a usage mistake; 1 when there is
// no display, the port cannot be had or the host cannot start. A display connection that is
// lost ends the program with status 1 after one line on standard error.
int runDesktop(const store::AppGroup& appGroup, const std::optional<records::Date>& now,
               const host::ServeOptions& options, std::ostream& out, std::ostream& err);

}  // namespace orvane::desktop
