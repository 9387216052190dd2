#pragma once
// The start and the stop that `serve` and `desktop` share around the same live host.
#include <boost/asio/io_context.hpp>
#include <chrono>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

#include "host/serve_options.hpp"
#include "live/live_host.hpp"
#include "records/date.hpp"
#include "store/app_group.hpp"
#include "web/server.hpp"

namespace orvane::web {

inline constexpr int kExitUsage = 2;
// After a signal, what the workers have under way (a drawing) gets this long before the program
// ends all the same, and then the last chunks of the streams this long.
inline constexpr auto kWorkersWait = std::chrono::seconds(1);
inline constexpr auto kStopGrace = std::chrono::milliseconds(250);

// One line, whatever the message holds.
std::string oneLine(std::string text);

// Checks that --clock-rate comes with --now (`command` names the help to see), maps large
// blocks on their own and starts the live host on `loop` into `live`. Returns the exit status
// when it cannot (kExitUsage, told on `err`), none once `live` holds the host.
std::optional<int> startLiveHost(boost::asio::io_context& loop, std::optional<live::LiveHost>& live,
                                 const store::AppGroup& appGroup,
                                 const std::optional<records::Date>& now,
                                 const host::ServeOptions& options, std::string_view command,
                                 std::ostream& err);

// Starts answering HTTP on 127.0.0.1 at the options' port into `server`. Returns exit status 1
// when the port cannot be had (told on `err`), none once `server` listens.
std::optional<int> startServer(boost::asio::io_context& loop, live::LiveHost& live,
                               std::optional<Server>& server, const host::ServeOptions& options,
                               std::ostream& err);

}  // namespace orvane::web
