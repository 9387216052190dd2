#include "web/serve_setup.hpp"

#include <malloc.h>

#include "host/host_text.hpp"
#include "live/layout_file.hpp"
#include "web/serve.hpp"

namespace orvane::web {
namespace {

// Blocks at least this large are mapped on their own and given back when freed. A fixed
// threshold: glibc would raise it after the first large block freed, and then keep what every
// later large read of the store (a folder, the preferences) freed.
constexpr int kMapThreshold = 256 << 10;

}  // namespace

std::string oneLine(std::string text) {
  for (char& c : text) {
    if (c == '\n' || c == '\r') c = ' ';
  }
  return text;
}

std::optional<int> startLiveHost(boost::asio::io_context& loop, std::optional<live::LiveHost>& live,
                                 const store::AppGroup& appGroup,
                                 const std::optional<records::Date>& now,
                                 const host::ServeOptions& options, std::string_view command,
                                 std::ostream& err) {
  if (options.clockRate && !now) {
    err << "orvane-widgets: "
        << host::tr("--clock-rate needs the global --now, the moment the clock starts at")
        << host::tr(" (see %@ --help)", {"orvane-widgets " + std::string(command)}) << '\n';
    return kExitUsage;
  }
  ::mallopt(M_MMAP_THRESHOLD, kMapThreshold);
  try {
    live.emplace(loop, liveOptions(appGroup, now, options));
  } catch (const live::LayoutError& e) {
    err << "orvane-widgets: " << oneLine(e.what()) << '\n';
    return kExitUsage;
  }
  return std::nullopt;
}

std::optional<int> startServer(boost::asio::io_context& loop, live::LiveHost& live,
                               std::optional<Server>& server, const host::ServeOptions& options,
                               std::ostream& err) {
  try {
    ServerOptions serverOptions;
    serverOptions.port = options.port;
    server.emplace(loop, live, serverOptions);
  } catch (const boost::system::system_error& e) {
    err << "orvane-widgets: "
        // TRANSLATORS: the port, then the system's reason.
        << host::tr("cannot listen on 127.0.0.1:%@: %@",
                    {std::to_string(options.port), oneLine(e.code().message())})
        << '\n';
    return 1;
  }
  return std::nullopt;
}

}  // namespace orvane::web
