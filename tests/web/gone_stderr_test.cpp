// Standard error whose reader has gone (a terminal closed, a log reader ended): what the host
// says there is lost, and nothing else changes. It starts, serves, follows the store and ends
// with status 0 on SIGTERM.
#include <gtest/gtest.h>
#include <signal.h>

#include <thread>

#include "http_client.hpp"
#include "live_server.hpp"
#include "serve_process.hpp"
#include "serve_run.hpp"
#include "serve_store.hpp"
#include "support/run_host.hpp"
#include "verbose_serve.hpp"

namespace orvane::testing {
namespace {

using namespace std::chrono_literals;

TEST(ServeWithoutAnErrorReader, SaysWhatItSaysIntoNothingAndGoesOnServing) {
  TempStore store;
  // Told on standard error at every read of the feed (with --verbose), and the fallback to
  // scanning at the start (too few watches).
  ServeProcess serve(verboseServeOnABadFeed(store), {"ORVANE_TEST_MAX_WATCHES=0"},
                     ORVANE_WIDGETS_BIN, StandardError::closedPipe);
  const auto line = serve.firstLine();
  ASSERT_TRUE(line) << "ended before serving, status " << serve.end(std::nullopt).value_or(-1);
  const auto port = servedPort(*line);

  const std::string feed = "/api/widgets/FeedHighlightsWidget-systemMedium";
  const std::string before = jsonAt(httpRequest(port, "GET", feed).body, "/version");
  store.write("AIFeedWidgetSummaries/worse.json", R"({"id":"y"})");
  store.write("AIFeedWidgetSummaries/three.json", feedItemJson(3, "Seen all the same"));
  std::string after = before;
  for (int i = 0; i < 1000 && after == before; ++i) {
    std::this_thread::sleep_for(20ms);
    after = jsonAt(httpRequest(port, "GET", feed).body, "/version");
  }
  EXPECT_NE(after, before) << "the change was not seen";
  EXPECT_EQ(httpRequest(port, "GET", "/widgets/FeedHighlightsWidget-systemMedium.png").status, 200);
  EXPECT_EQ(serve.end(SIGTERM), 0);
}

}  // namespace
}  // namespace orvane::testing
