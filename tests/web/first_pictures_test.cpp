// A placement before its first picture: while its first drawing has failed, its pictures are
// answered 503 with Retry-After (never an empty picture a browser would keep), and once drawn
// they are served; a first timeline request that keeps failing holds back neither the start nor
// the change that adds the placement.
#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <thread>

#include "http_client.hpp"
#include "live_server.hpp"
#include "serve_store.hpp"

namespace orvane::testing {
namespace {

using namespace std::chrono_literals;

const std::string kFeed = "FeedHighlightsWidget-systemMedium";

TEST(FirstPictures, AreAnsweredLaterUntilAFirstDrawingWorks) {
  std::atomic<bool> failing = true;
  LiveServerOptions o;
  o.drawProbe = [&](const std::string& id) {
    if (id == kFeed && failing) throw std::runtime_error("the painter gave up");
  };
  ServedStore served(o);
  auto& [store, server] = served;
  for (const char* picture : {".png", ".svg"}) {
    const auto reply = httpRequest(server.port(), "GET", "/widgets/" + kFeed + picture);
    EXPECT_EQ(reply.status, 503) << picture;
    EXPECT_EQ(reply.header("retry-after"), "1");
    EXPECT_EQ(reply.header("content-type"), "application/json");
    EXPECT_FALSE(jsonAt(reply.body, "/error").empty()) << reply.body;
    EXPECT_FALSE(reply.has("etag"));
  }
  EXPECT_EQ(httpRequest(server.port(), "GET", "/api/widgets/" + kFeed).status, 200);

  failing = false;
  store.write("AIFeedWidgetSummaries/three.json", feedItemJson(3, "Drawn at last"));
  HttpReply png;
  for (int i = 0; i < 500; ++i) {
    png = httpRequest(server.port(), "GET", "/widgets/" + kFeed + ".png");
    if (png.status == 200) break;
    std::this_thread::sleep_for(20ms);
  }
  EXPECT_EQ(png.status, 200);
  EXPECT_TRUE(png.body.starts_with("\x89PNG")) << png.body.size() << " bytes";
}

TEST(FirstPictures, AFailingFirstTimelineShowsThePlaceholderAndTheChangeIsAnswered) {
  const std::string added = "ToDoFocusWidget-systemMedium";
  LiveServerOptions o;
  o.layoutJson = R"({"widgets": [{"kind": "AgentStatusWidget", "family": "systemSmall"},
                                 {"kind": "ToDoFocusWidget", "family": "systemSmall"}]})";
  o.refreshProbe = [&](const std::string& id) {
    if (id.starts_with("ToDoFocusWidget-")) throw std::runtime_error("the store went away");
  };
  // Ready (the start does not wait for ever) with the placeholder's picture.
  ServedStore served(o);
  auto& [store, server] = served;
  const auto small = httpRequest(server.port(), "GET", "/widgets/ToDoFocusWidget-systemSmall.png");
  EXPECT_EQ(small.status, 200);
  EXPECT_TRUE(small.body.starts_with("\x89PNG"));

  const auto change =
      httpRequest(server.port(), "PUT", "/api/layout", {{"X-Orvane-Token", server.token()}},
                  R"({"widgets": [{"kind": "ToDoFocusWidget", "family": "systemSmall"},
                      {"kind": "ToDoFocusWidget", "family": "systemMedium"}]})");
  EXPECT_EQ(change.status, 200) << change.body;
  const auto widget = httpRequest(server.port(), "GET", "/api/widgets/" + added);
  EXPECT_EQ(widget.status, 200);
  EXPECT_EQ(httpRequest(server.port(), "GET", "/widgets/" + added + ".svg").status, 200);
}

}  // namespace
}  // namespace orvane::testing
