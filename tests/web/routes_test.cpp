// Every row of the interface's table, through real sockets, against what the commands print for
// the same store at the same moment.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "catalogue/widget_family.hpp"
#include "http_client.hpp"
#include "live/layout.hpp"
#include "live_server.hpp"
#include "serve_store.hpp"
#include "support/run_host.hpp"

namespace orvane::testing {
namespace {

// No other origin may read an answer, nor load it into a page of its own.
void expectNoCrossOriginHeaders(const HttpReply& reply) {
  for (const auto& name : reply.headerNames) {
    EXPECT_FALSE(name.starts_with("access-control-")) << name;
  }
  EXPECT_EQ(reply.header("cross-origin-resource-policy"), "same-origin");
}

class Routes : public SharedServedStore<::testing::Test> {
 protected:
  static HttpReply get(const std::string& target, const Headers& headers = {}) {
    auto reply = httpRequest(server().port(), "GET", target, headers);
    expectNoCrossOriginHeaders(reply);
    return reply;
  }
  // What a command prints for this store with the clock at `now`.
  static std::string command(const std::string& now, const std::vector<std::string>& words) {
    const auto run = runHostProgram(hostArguments(store(), now, words));
    EXPECT_EQ(run.exitStatus, 0) << run.err;
    return run.out;
  }
};

TEST_F(Routes, ThePageCarriesTheTokenAndLoadsItsStyleAndScript) {
  const auto page = get("/");
  EXPECT_EQ(page.status, 200);
  EXPECT_EQ(page.header("content-type"), "text/html");
  EXPECT_NE(page.body.find("<meta name=\"orvane-token\" content=\"" + server().token() + "\">"),
            std::string::npos);
  EXPECT_EQ(page.header("cache-control"), "no-store");
  for (const auto& [path, type] : {std::pair{"/page.js", "text/javascript; charset=utf-8"},
                                   std::pair{"/page.css", "text/css; charset=utf-8"}}) {
    EXPECT_NE(page.body.find(path), std::string::npos) << path;
    const auto file = get(path);
    EXPECT_EQ(file.status, 200) << path;
    EXPECT_EQ(file.header("content-type"), type);
    EXPECT_FALSE(file.body.empty());
    EXPECT_EQ(file.body.find(server().token()), std::string::npos);
  }
}

TEST_F(Routes, TheBundleIsWhatListPrints) {
  const auto bundle = get("/api/bundle");
  EXPECT_EQ(bundle.status, 200);
  EXPECT_EQ(bundle.header("content-type"), "application/json");
  EXPECT_EQ(bundle.body + "\n", command(kServeStart, {"list"}));
}

TEST_F(Routes, WidgetsAreTheLayoutsPlacementsWithTheTimelineCommandsEntries) {
  const auto reply = get("/api/widgets");
  ASSERT_EQ(reply.status, 200);
  const auto layout = live::defaultLayout();
  simdjson::dom::parser parser;
  simdjson::dom::array widgets = parser.parse(reply.body)["widgets"].get_array();
  ASSERT_EQ(widgets.size(), layout.widgets.size());
  std::size_t i = 0;
  for (simdjson::dom::element w : widgets) {
    const auto& placement = layout.widgets[i++];
    const std::string family(catalogue::familyName(placement.family));
    EXPECT_EQ(std::string_view(w["id"]), placement.id());
    EXPECT_EQ(std::string_view(w["kind"]), placement.kind);
    EXPECT_EQ(std::string_view(w["family"]), family);
    EXPECT_GE(int64_t(w["version"]), 1);
    const std::string refreshedAt{std::string_view(w["refreshedAt"])};
    const std::string timeline =
        command(refreshedAt, {"timeline", placement.kind, "--family", family});
    EXPECT_EQ(simdjson::minify(w["entry"]), jsonAt(timeline, "/entries/0")) << placement.id();
    EXPECT_EQ("\"" + std::string(std::string_view(w["reloadAt"])) + "\"",
              jsonAt(timeline, "/policy/after"))
        << placement.id();

    const auto one = get("/api/widgets/" + placement.id());
    EXPECT_EQ(one.status, 200);
    EXPECT_EQ(jsonAt(one.body), simdjson::minify(w));
    const auto view = get("/api/widgets/" + placement.id() + "/view");
    EXPECT_EQ(view.status, 200);
    EXPECT_EQ(view.body + "\n", command(refreshedAt, {"view", placement.kind, "--family", family,
                                                      "--entry", "timeline"}))
        << placement.id();
  }
}

TEST_F(Routes, PicturesAreTaggedWithTheirVersionAndDrawnAsRenderDrawsThem) {
  const std::string id = "PipelineTriggerWidget-systemMedium";
  const auto widget = get("/api/widgets/" + id);
  const std::string version = jsonAt(widget.body, "/version");
  const std::string refreshedAt = jsonAt(widget.body, "/refreshedAt");

  const auto png = get("/widgets/" + id + ".png");
  EXPECT_EQ(png.status, 200);
  EXPECT_EQ(png.header("content-type"), "image/png");
  EXPECT_EQ(png.header("etag"), "\"" + version + "\"");
  const auto file = server().folder() / "render.png";
  command(refreshedAt.substr(1, refreshedAt.size() - 2),
          {"render", "PipelineTriggerWidget", "--family", "systemMedium", "--entry", "timeline",
           "-o", file.string()});
  EXPECT_EQ(png.body, fileText(file).value_or("")) << "not the picture render draws";

  const auto svg = get("/widgets/" + id + ".svg");
  EXPECT_EQ(svg.status, 200);
  EXPECT_EQ(svg.header("content-type"), "image/svg+xml");
  EXPECT_EQ(svg.header("etag"), "\"" + version + "\"");
  EXPECT_NE(svg.body.find("<svg"), std::string::npos);

  for (const std::string& picture : {std::string(".png"), std::string(".svg")}) {
    const auto same = get("/widgets/" + id + picture, {{"If-None-Match", "\"" + version + "\""}});
    EXPECT_EQ(same.status, 304) << picture;
    EXPECT_EQ(same.header("etag"), "\"" + version + "\"");
    EXPECT_TRUE(same.body.empty());
    const auto other = get("/widgets/" + id + picture, {{"If-None-Match", "\"0\""}});
    EXPECT_EQ(other.status, 200) << picture;
  }
}

TEST_F(Routes, PreviewsAreServedForEveryWidgetOfTheBundlePlacedOrNot) {
  const auto preview = get("/previews/CustomizableWidget-systemLarge.png");
  EXPECT_EQ(preview.status, 200);
  EXPECT_EQ(preview.header("content-type"), "image/png");
  EXPECT_EQ(preview.body.substr(0, 8), "\x89PNG\r\n\x1a\n");
  EXPECT_EQ(get("/previews/AgentStatusWidget-systemLarge.png").status, 404);
  EXPECT_EQ(get("/previews/Nothing.png").status, 404);
}

TEST_F(Routes, TheLayoutIsInTheFilesForm) {
  const auto layout = get("/api/layout");
  EXPECT_EQ(layout.status, 200);
  EXPECT_EQ(layout.header("content-type"), "application/json");
  EXPECT_EQ(live::parseLayout(layout.body), live::defaultLayout());
  EXPECT_FALSE(std::filesystem::exists(server().layoutFile())) << "written without a change";
}

TEST_F(Routes, TheEventStreamStartsWithOneWidgetEventPerPlacement) {
  EventReader events(server().port());
  EXPECT_EQ(events.head().status, 200);
  EXPECT_EQ(events.head().header("content-type"), "text/event-stream");
  expectNoCrossOriginHeaders(events.head());
  std::set<std::string> seen;
  for (std::size_t i = 0; i < live::defaultLayout().widgets.size(); ++i) {
    const auto block = events.next();
    ASSERT_TRUE(block);
    const auto event = parseEventBlock(*block);
    ASSERT_TRUE(event) << *block;
    EXPECT_EQ(event->name, "widget");
    const std::string id(jsonAt(event->data, "/id"));
    seen.insert(id);
    const auto widget = get("/api/widgets/" + id.substr(1, id.size() - 2));
    EXPECT_EQ(jsonAt(event->data, "/version"), jsonAt(widget.body, "/version"));
  }
  std::set<std::string> expected;
  for (const auto& placement : live::defaultLayout().widgets) {
    expected.insert("\"" + placement.id() + "\"");
  }
  EXPECT_EQ(seen, expected);
}

}  // namespace
}  // namespace orvane::testing
