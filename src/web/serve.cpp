#include "web/serve.hpp"

#include <boost/asio/io_context.hpp>
#include <boost/asio/signal_set.hpp>
#include <boost/asio/steady_timer.hpp>
#include <charconv>
#include <csignal>
#include <cstdlib>
#include <thread>

#include "host/host_text.hpp"
#include "live/layout_file.hpp"
#include "live/live_host.hpp"
#include "web/serve_setup.hpp"
#include "web/server.hpp"

namespace orvane::web {
namespace {

#ifdef ORVANE_TEST_SEAMS
// A whole number written in decimal digits, or none.
std::optional<std::size_t> wholeNumber(std::string_view text) {
  std::size_t number = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), number);
  if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return number;
}

// What the tests of a test build may change from outside; a release build has none of it.
void applyTestSeams(live::LiveOptions& o) {
  // A lower inotify watch limit, so that tests can see the host fall back to scanning.
  if (const char* limit = std::getenv("ORVANE_TEST_MAX_WATCHES")) {
    if (const auto watches = wholeNumber(limit)) o.maxWatches = *watches;
  }
  // KIND=SECONDS: every drawing of that widget takes that much longer, so that tests can see
  // the other widgets go on meanwhile.
  if (const char* slow = std::getenv("ORVANE_TEST_SLOW_DRAWING")) {
    const std::string_view text(slow);
    const auto at = text.find('=');
    const auto seconds =
        at == std::string_view::npos ? std::nullopt : wholeNumber(text.substr(at + 1));
    if (seconds) {
      o.drawProbe = [prefix = std::string(text.substr(0, at)) + "-",
                     delay = std::chrono::seconds(*seconds)](const std::string& id) {
        if (id.starts_with(prefix)) std::this_thread::sleep_for(delay);
      };
    }
  }
}
#endif

}  // namespace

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
#ifdef ORVANE_TEST_SEAMS
  applyTestSeams(o);
#endif
  return o;
}

int runServe(const store::AppGroup& appGroup, const std::optional<records::Date>& now,
             const host::ServeOptions& options, std::ostream& out, std::ostream& err) {
  // A reader of standard error (or output) that has gone must not end the host: a write to it
  // fails, and nothing else changes. The sockets never raise the signal (sent without it).
  std::signal(SIGPIPE, SIG_IGN);
  boost::asio::io_context loop;
  std::optional<live::LiveHost> live;
  if (const auto failed = startLiveHost(loop, live, appGroup, now, options, "serve", err)) {
    return *failed;
  }
  std::optional<Server> server;
  if (const auto failed = startServer(loop, *live, server, options, err)) return *failed;

  boost::asio::signal_set signals(loop, SIGINT, SIGTERM);
  boost::asio::steady_timer grace(loop);
  bool workersEnded = true;
  signals.async_wait([&](const boost::system::error_code& ec, int) {
    if (ec) return;
    server->stop();
    workersEnded = live->stop(kWorkersWait);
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
    err << "orvane-widgets: " << host::tr("the live host stopped: %@", {oneLine(e.what())}) << '\n';
    return 1;
  }
  // A drawing may take long and cannot be cut short: the program ends without waiting for it.
  if (!workersEnded || !server->idle()) {
    out.flush();
    err.flush();
    std::_Exit(0);
  }
  return 0;
}

}  // namespace orvane::web
