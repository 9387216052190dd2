#pragma once
// `orvane-widgets serve`: the live host on a local web page until SIGINT or SIGTERM.
#include <optional>
#include <ostream>

#include "host/serve_options.hpp"
#include "live/live_host.hpp"
#include "records/date.hpp"
#include "store/app_group.hpp"

namespace orvane::web {

// Prints `serving http://127.0.0.1:PORT/` on `out` once it answers requests, and everything else
// on `err`. Returns the exit status: 0 after a signal; 2 for a usage mistake (an invalid layout
// file, --clock-rate without --now); 1 when the port cannot be had or the host cannot start.
// The live host's options for serve's command line (and the test hooks it takes from the
// environment); `desktop` runs the same host.
live::LiveOptions liveOptions(const store::AppGroup& appGroup,
                              const std::optional<records::Date>& now,
                              const host::ServeOptions& options);

int runServe(const store::AppGroup& appGroup, const std::optional<records::Date>& now,
             const host::ServeOptions& options, std::ostream& out, std::ostream& err);

}  // namespace orvane::web
