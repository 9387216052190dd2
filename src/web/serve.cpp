#include "web/serve.hpp"

#include <malloc.h>

#include <boost/asio/io_context.hpp>
#include <boost/asio/signal_set.hpp>
#include <boost/asio/steady_timer.hpp>
#include <charconv>
#include <csignal>
#include <cstdlib>

#include "live/layout_file.hpp"
#include "live/live_host.hpp"
#include "web/server.hpp"

namespace orvane::web {
namespace {

constexpr int kExitUsage = 2;
// Blocks at least this large are mapped on their own and given back when freed. A fixed
// threshold: glibc would raise it after the first large block freed, and then keep what every
// later large read of the store (a folder, the preferences) freed.
constexpr int kMapThreshold = 256 << 10;
// After a signal, what is still under way (a drawing, the last chunk of a stream) gets this long.
constexpr auto kStopGrace = std::chrono::milliseconds(250);

// One line, whatever the message holds.
std::string oneLine(std::string text) {
  for (char& c : text) {
    if (c == '\n' || c == '\r') c = ' ';
  }
  return text;
}

live::LiveOptions liveOptions(const store::AppGroup& appGroup,
                              const std::optional<records::Date>& now,
                              const host::ServeOptions& options) {
  live::LiveOptions o;
  o.appGroup = appGroup;
  if (now) o.clock = live::LiveClock::from(*now, options.clockRate.value_or(1));
  o.layoutFile =
      options.layout ? std::filesystem::path(*options.layout) : live::defaultLayoutFile();
  if (options.pngDir) o.pngDir = *options.pngDir;
  o.opener = options.openWith;
  // A lower inotify watch limit, so that tests can see the host fall back to scanning.
  if (const char* limit = std::getenv("ORVANE_TEST_MAX_WATCHES")) {
    std::size_t watches = 0;
    const std::string_view text(limit);
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), watches);
    if (ec == std::errc() && end == text.data() + text.size()) o.maxWatches = watches;
  }
  return o;
}

}  // namespace

int runServe(const store::AppGroup& appGroup, const std::optional<records::Date>& now,
             const host::ServeOptions& options, std::ostream& out, std::ostream& err) {
  if (options.clockRate && !now) {
    err << "orvane-widgets: --clock-rate needs the global --now, the moment the clock starts at\n";
    return kExitUsage;
  }
  ::mallopt(M_MMAP_THRESHOLD, kMapThreshold);
  boost::asio::io_context loop;
  std::optional<live::LiveHost> live;
  try {
    live.emplace(loop, liveOptions(appGroup, now, options));
  } catch (const live::LayoutError& e) {
    err << "orvane-widgets: " << oneLine(e.what()) << '\n';
    return kExitUsage;
  }
  std::optional<Server> server;
  try {
    ServerOptions serverOptions;
    serverOptions.port = options.port;
    server.emplace(loop, *live, serverOptions);
  } catch (const boost::system::system_error& e) {
    err << "orvane-widgets: cannot listen on 127.0.0.1:" << options.port << ": "
        << oneLine(e.code().message()) << '\n';
    return 1;
  }

  boost::asio::signal_set signals(loop, SIGINT, SIGTERM);
  boost::asio::steady_timer grace(loop);
  signals.async_wait([&](const boost::system::error_code& ec, int) {
    if (ec) return;
    server->stop();
    live->stop();
    grace.expires_after(kStopGrace);
    grace.async_wait([&](const boost::system::error_code&) { loop.stop(); });
  });
  live->start([&] {
    server->start();
    out << "serving http://127.0.0.1:" << server->port() << "/" << std::endl;
  });
  try {
    loop.run();
  } catch (const std::exception& e) {
    err << "orvane-widgets: the live host stopped: " << oneLine(e.what()) << '\n';
    return 1;
  }
  return 0;
}

}  // namespace orvane::web
