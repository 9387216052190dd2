// Every row of the interface's table, through real sockets, against what the commands print for
// the same store at the same moment.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <regex>
#include <set>
#include <thread>

#include "catalogue/widget_family.hpp"
#include "http_client.hpp"
#include "live/layout.hpp"
#include "live_server.hpp"
#include "render/widget_geometry.hpp"
#include "serve_store.hpp"
#include "support/run_host.hpp"

namespace orvane::testing {
namespace {

// No other origin may read an answer, nor load it into a page of its own.
void expectNoCrossOriginHeaders(const HttpReply& reply) {
  // Matching by prefix covers the whole family, such as access-control-allow-origin and
  // access-control-allow-headers, without listing each one.
  for (const auto& name : reply.headerNames) {
    EXPECT_FALSE(name.starts_with("access-control-")) << name;
  }
  EXPECT_EQ(reply.header("cross-origin-resource-policy"), "same-origin");
}

// The tests on this fixture share one store and one server, so they only send GETs and never write
// to the store. A test that changes the store or needs another layout builds its own ServedStore,
// as RoutesVersions does below; a change made here would leak into the tests that compare with the
// default layout.
class Routes : public SharedServedStore<::testing::Test> {
 protected:
  // Fetching through this helper also holds each answer to the cross-origin rule whatever its
  // status, so 304 and 404 answers are checked along with the 200s.
  static HttpReply get(const std::string& target, const Headers& headers = {}) {
    auto reply = httpRequest(server().port(), "GET", target, headers);
    expectNoCrossOriginHeaders(reply);
    return reply;
  }
  // What a command prints for this store with the clock at `now`.
  static std::string command(const std::string& now, const std::vector<std::string>& words) {
    // A failed command is recorded with its error text and the output is still returned: the fatal
    // ASSERT macros only compile in functions that return void.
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
  // The page has a token in it, so caches must not keep a copy.
  EXPECT_EQ(page.header("cache-control"), "no-store");
  // Each path must be named in the page and also answer on its own with the right type, so a
  // renamed file fails on one side or the other.
  for (const auto& [path, type] : {std::pair{"/page.js", "text/javascript; charset=utf-8"},
                                   std::pair{"/page.css", "text/css; charset=utf-8"}}) {
    EXPECT_NE(page.body.find(path), std::string::npos) << path;
    const auto file = get(path);
    EXPECT_EQ(file.status, 200) << path;
    EXPECT_EQ(file.header("content-type"), type);
    EXPECT_FALSE(file.body.empty());
    // The token belongs to the page alone; the files it loads must not repeat it.
    EXPECT_EQ(file.body.find(server().token()), std::string::npos);
  }
}

TEST_F(Routes, TheBundleIsWhatListPrints) {
  const auto bundle = get("/api/bundle");
  EXPECT_EQ(bundle.status, 200);
  EXPECT_EQ(bundle.header("content-type"), "application/json");
  // The command ends its output with a newline that the HTTP body lacks, so one is added before
  // comparing byte for byte.
  EXPECT_EQ(bundle.body + "\n", command(kServeStart, {"list"}));
}

TEST_F(Routes, WidgetsAreTheLayoutsPlacementsWithTheTimelineCommandsEntries) {
  const auto reply = get("/api/widgets");
  ASSERT_EQ(reply.status, 200);
  const auto layout = live::defaultLayout();
  // The array and its elements point into the document this parser holds, so the parser must
  // outlive the loop and must not parse another text inside it.
  simdjson::dom::parser parser;
  simdjson::dom::array widgets = parser.parse(reply.body)["widgets"].get_array();
  // This has to be fatal: the loop below indexes the layout's placements by the position in the
  // reply, and a longer reply would read past their end.
  ASSERT_EQ(widgets.size(), layout.widgets.size());
  std::size_t i = 0;
  for (simdjson::dom::element w : widgets) {
    const auto& placement = layout.widgets[i++];
    const std::string family(catalogue::familyName(placement.family));
    EXPECT_EQ(std::string_view(w["id"]), placement.id());
    EXPECT_EQ(std::string_view(w["kind"]), placement.kind);
    EXPECT_EQ(std::string_view(w["family"]), family);
    EXPECT_GE(int64_t(w["version"]), 1);
    // Read through simdjson the string comes without quotes, so it can go straight to --now. The
    // tests that read it with jsonAt have to strip the quotes first.
    const std::string refreshedAt{std::string_view(w["refreshedAt"])};
    // The server's clock has moved on since it started, so the command is run at the moment this
    // widget was refreshed. At any other moment the timeline could begin with a different entry.
    const std::string timeline =
        command(refreshedAt, {"timeline", placement.kind, "--family", family});
    // Both sides are compact JSON text, so spacing cannot make them differ, while the order of the
    // keys still counts.
    EXPECT_EQ(simdjson::minify(w["entry"]), jsonAt(timeline, "/entries/0")) << placement.id();
    // jsonAt gives a string with its JSON quotes, so the bare value from simdjson gets a pair
    // before the two are compared.
    EXPECT_EQ("\"" + std::string(std::string_view(w["reloadAt"])) + "\"",
              jsonAt(timeline, "/policy/after"))
        << placement.id();

    const auto one = get("/api/widgets/" + placement.id());
    EXPECT_EQ(one.status, 200);
    // With no pointer jsonAt gives the whole document: the route for one widget must return
    // exactly the object the list holds for it.
    EXPECT_EQ(jsonAt(one.body), simdjson::minify(w));
    const auto view = get("/api/widgets/" + placement.id() + "/view");
    EXPECT_EQ(view.status, 200);
    EXPECT_EQ(view.body + "\n", command(refreshedAt, {"view", placement.kind, "--family", family,
                                                      "--entry", "timeline"}))
        << placement.id();
  }
}

TEST_F(Routes, PicturesAreTaggedWithTheirVersionAndDrawnAsRenderDrawsThem) {
  const std::string id = "PipelineTriggerWidget-systemSmall";
  const auto widget = get("/api/widgets/" + id);
  // The version is a JSON number, so jsonAt gives bare digits, and the tag is those digits in
  // quotes: version 3 is tagged "3". The refresh time below is a JSON string and keeps its quotes.
  const std::string version = jsonAt(widget.body, "/version");
  const std::string refreshedAt = jsonAt(widget.body, "/refreshedAt");

  const auto png = get("/widgets/" + id + ".png");
  EXPECT_EQ(png.status, 200);
  EXPECT_EQ(png.header("content-type"), "image/png");
  EXPECT_EQ(png.header("etag"), "\"" + version + "\"");
  const auto file = server().folder() / "render.png";
  // Taking the text from index 1 with two characters fewer drops the quotes: a quoted
  // 2026-03-01T09:00:00Z is 22 characters long and leaves the 20 that --now takes. Drawing at that
  // moment is what makes a byte-for-byte comparison possible.
  command(refreshedAt.substr(1, refreshedAt.size() - 2),
          {"render", "PipelineTriggerWidget", "--family", "systemSmall", "--entry", "timeline",
           "-o", file.string()});
  // A file that was not written counts as empty text, which fails here as a mismatch instead of
  // throwing.
  EXPECT_EQ(png.body, fileText(file).value_or("")) << "not the picture render draws";

  const auto svg = get("/widgets/" + id + ".svg");
  EXPECT_EQ(svg.status, 200);
  EXPECT_EQ(svg.header("content-type"), "image/svg+xml");
  EXPECT_EQ(svg.header("etag"), "\"" + version + "\"");
  // The SVG is only checked for its root element, because the surface numbers in it depend on what
  // the process drew before. RoutesVersions compares SVGs in full, after drawn() has removed those
  // numbers.
  EXPECT_NE(svg.body.find("<svg"), std::string::npos);

  // A tag that matches gets 304 with the tag and no body; another tag gets the picture. Versions
  // start at 1, as the widgets test checks, so "0" can stand for a tag that never matches.
  for (const std::string& picture : {std::string(".png"), std::string(".svg")}) {
    const auto same = get("/widgets/" + id + picture, {{"If-None-Match", "\"" + version + "\""}});
    EXPECT_EQ(same.status, 304) << picture;
    EXPECT_EQ(same.header("etag"), "\"" + version + "\"");
    EXPECT_TRUE(same.body.empty());
    const auto other = get("/widgets/" + id + picture, {{"If-None-Match", "\"0\""}});
    EXPECT_EQ(other.status, 200) << picture;
  }
}

// A picture as drawn, in a form that does not depend on what else the process drew before: the
// drawing library numbers an SVG's surfaces by a count that runs across the whole process.
std::string drawn(const std::string& format, const std::string& bytes) {
  // PNG bytes pass through untouched. In an SVG both surface5 and surface12 become surface, at the
  // definition and at each reference alike, so two drawings of the same picture compare equal.
  if (format != "svg") return bytes;
  static const std::regex surface("surface[0-9]+");
  return std::regex_replace(bytes, surface, "surface");
}

// A later version's pictures are that version's, however the earlier ones were asked for: what a
// client keeps by its tag is never an older picture under a newer tag.
TEST(RoutesVersions, ALaterVersionsPicturesAreDrawnFromIt) {
  // This test writes to the store, so it has a server of its own and leaves the shared one alone.
  LiveServerOptions options;
  options.layoutJson =
      R"({"widgets": [{"kind": "PipelineTriggerWidget", "family": "systemMedium"}]})";
  ServedStore served(options);
  // The two names refer into served, which owns the store and the server and has to stay alive to
  // the end of the test.
  auto& [store, server] = served;
  const std::string id = "PipelineTriggerWidget-systemMedium";
  const auto get = [&](const std::string& target) {
    return httpRequest(server.port(), "GET", target);
  };
  const auto first = get("/api/widgets/" + id);
  const std::string firstVersion = jsonAt(first.body, "/version");
  // Both pictures are asked for before the store changes, so that one kept from the first version
  // and served again later would show up in the checks at the end. The keys include the dot, as in
  // ".png".
  std::map<std::string, HttpReply> before;
  for (const std::string picture : {".png", ".svg"}) {
    before[picture] = get("/widgets/" + id + picture);
    ASSERT_EQ(before[picture].status, 200) << picture;
    EXPECT_EQ(before[picture].header("etag"), "\"" + firstVersion + "\"") << picture;
  }

  store.writeSuite(
      {{"favoritePipelines",
        R"([{"id":"26E2F4A5-D1F3-4516-9EB2-6D8F01C42699","name":"Weekly Review"}])"},
       {"agentSessionHistory", R"([{"id":"s1","phase":"running","goal":"Research"}])"}});
  std::string widget;
  // The server notices the write in its own time, so the widget is asked for again every 50 ms for
  // up to 30 seconds. The last reply stays in widget for the checks below, and running out of time
  // is caught by the ASSERT_NE on the version.
  for (const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
       std::chrono::steady_clock::now() < deadline;
       std::this_thread::sleep_for(std::chrono::milliseconds(50))) {
    widget = get("/api/widgets/" + id).body;
    if (jsonAt(widget, "/version") != firstVersion) break;
  }
  const std::string version = jsonAt(widget, "/version");
  ASSERT_NE(version, firstVersion) << "the changed pipelines made no new version";
  const std::string refreshedAt = jsonAt(widget, "/refreshedAt");
  // The command's clock is set to the new version's refresh time, so it draws the same moment as
  // the server did.
  const std::string now = refreshedAt.substr(1, refreshedAt.size() - 2);

  for (const std::string format : {"png", "svg"}) {
    SCOPED_TRACE(format);
    const auto reply = get("/widgets/" + id + "." + format);
    EXPECT_EQ(reply.status, 200);
    EXPECT_EQ(reply.header("etag"), "\"" + version + "\"");
    const auto file = server.folder() / ("render." + format);
    const auto run = runHostProgram(
        hostArguments(store, now,
                      {"render", "PipelineTriggerWidget", "--family", "systemMedium", "--entry",
                       "timeline", "--format", format, "-o", file.string()}));
    ASSERT_EQ(run.exitStatus, 0) << run.err;
    // Comparing inside EXPECT_TRUE keeps a failure readable: EXPECT_EQ would print both pictures
    // in full.
    EXPECT_TRUE(drawn(format, reply.body) == drawn(format, fileText(file).value_or("")))
        << "not the picture of version " << version;
    EXPECT_TRUE(reply.body != before["." + format].body)
        << "the picture of version " << firstVersion;
  }
  // The pictures were fetched after the version was read. If the widget had been refreshed once
  // more in between, the mismatches above would come from that and not from a stale picture.
  EXPECT_EQ(jsonAt(get("/api/widgets/" + id).body, "/version"), version)
      << "the store changed again meanwhile";
}

TEST_F(Routes, PreviewsAreServedForEveryWidgetOfTheBundlePlacedOrNot) {
  const auto preview = get("/previews/CustomizableWidget-systemLarge.png");
  EXPECT_EQ(preview.status, 200);
  EXPECT_EQ(preview.header("content-type"), "image/png");
  // The eight bytes every PNG file begins with, compared so that an error text sent under the
  // picture's type would not pass.
  EXPECT_EQ(preview.body.substr(0, 8), "\x89PNG\r\n\x1a\n");
  // This widget exists but does not come in the large family, while the next name matches no
  // widget at all. Both are answered 404.
  EXPECT_EQ(get("/previews/AgentStatusWidget-systemLarge.png").status, 404);
  EXPECT_EQ(get("/previews/Nothing.png").status, 404);
}

TEST_F(Routes, TheLayoutIsInTheFilesForm) {
  const auto layout = get("/api/layout");
  EXPECT_EQ(layout.status, 200);
  EXPECT_EQ(layout.header("content-type"), "application/json");
  // Both sides are compared as parsed layouts, so spacing does not matter, and the reply must be
  // text that the layout file's own parser accepts.
  EXPECT_EQ(live::parseLayout(layout.body), live::defaultLayout());
  EXPECT_FALSE(std::filesystem::exists(server().layoutFile())) << "written without a change";
}

TEST_F(Routes, TheEventStreamStartsWithOneWidgetEventPerPlacement) {
  EventReader events(server().port());
  EXPECT_EQ(events.head().status, 200);
  EXPECT_EQ(events.head().header("content-type"), "text/event-stream");
  expectNoCrossOriginHeaders(events.head());
  std::set<std::string> seen;
  // Exactly as many blocks are read as there are placements. The stream stays open after them, so
  // waiting for one more would wait for a change in the store.
  for (std::size_t i = 0; i < live::defaultLayout().widgets.size(); ++i) {
    const auto block = events.next();
    ASSERT_TRUE(block);
    const auto event = parseEventBlock(*block);
    ASSERT_TRUE(event) << *block;
    EXPECT_EQ(event->name, "widget");
    const std::string id(jsonAt(event->data, "/id"));
    // The id is kept with its JSON quotes, as in the expected set below; only the URL needs it
    // without them.
    seen.insert(id);
    const auto widget = get("/api/widgets/" + id.substr(1, id.size() - 2));
    EXPECT_EQ(jsonAt(event->data, "/version"), jsonAt(widget.body, "/version"));
  }
  std::set<std::string> expected;
  for (const auto& placement : live::defaultLayout().widgets) {
    expected.insert("\"" + placement.id() + "\"");
  }
  // The order of the events is left open. Since as many events were read as there are ids, equal
  // sets also rule out repeats: with three placements, a widget sent twice would leave only two
  // ids in the set.
  EXPECT_EQ(seen, expected);
}

// The regions the page moves between: for every placement, the tap command at the middle of each
// region opens the URL of the first region that holds that point, and the middle of the tile
// opens the last region's URL (the widget's own), or nothing when there is none.
TEST_F(Routes, TapRegionsLeadWhereTheTapCommandSays) {
  for (const auto& placement : live::defaultLayout().widgets) {
    const std::string family(catalogue::familyName(placement.family));
    const auto widget = get("/api/widgets/" + placement.id());
    const std::string refreshedAt{jsonAt(widget.body, "/refreshedAt")};
    const auto reply = get("/api/widgets/" + placement.id() + "/taps");
    ASSERT_EQ(reply.status, 200) << placement.id();
    EXPECT_EQ(reply.header("content-type"), "application/json");
    struct Region {
      double x, y, width, height;
      std::string url;
    };
    std::vector<Region> regions;
    simdjson::dom::parser parser;
    for (simdjson::dom::element r : parser.parse(reply.body)["taps"].get_array()) {
      regions.push_back({double(r["x"]), double(r["y"]), double(r["width"]), double(r["height"]),
                         std::string(std::string_view(r["url"]))});
    }
    // Each call runs the tap command as a process of its own at the widget's refresh time. The
    // coordinates are written with six decimals, so 77.5 is passed as 77.500000, and the line end
    // is dropped so that a tap that opens nothing gives an empty string.
    const auto tapAt = [&](double x, double y) {
      std::string url =
          command(refreshedAt.substr(1, refreshedAt.size() - 2),
                  {"tap", placement.kind, "--family", family, "--at",
                   std::to_string(x) + "," + std::to_string(y), "--entry", "timeline"});
      if (!url.empty() && url.back() == '\n') url.pop_back();
      return url;
    };
    for (const Region& region : regions) {
      const double x = region.x + region.width / 2, y = region.y + region.height / 2;
      std::string first;
      // Regions may overlap, and the first in the list that holds the point wins, edges included.
      // With one region from 0 to 40 and a later one from 10 to 50, the middle of the second, 30,
      // already belongs to the first, so the expected URL is searched for and not taken from the
      // region itself.
      for (const Region& r : regions) {
        if (x >= r.x && x <= r.x + r.width && y >= r.y && y <= r.y + r.height) {
          first = r.url;
          break;
        }
      }
      EXPECT_EQ(tapAt(x, y), first) << placement.id() << " at " << x << "," << y;
    }
    const render::Size tile = render::widgetGeometry(placement.family).size;
    // Only whether the middle of the tile opens something is compared: it must when the widget has
    // regions, and must not when it has none.
    EXPECT_EQ(tapAt(tile.width / 2, tile.height / 2) != "", !regions.empty()) << placement.id();
  }
}

// The pipelines widget has no link of its own: its places are its rows, one per favourite, each
// opening that pipeline's run link, and a widget that is not placed has none.
TEST(TapRegions, ThePipelineRowsAreThePlacesOfThePipelinesWidget) {
  LiveServerOptions o;
  o.layoutJson = R"({"widgets": [{"kind": "PipelineTriggerWidget", "family": "systemMedium"}]})";
  ServedStore served(o);
  auto& [store, server] = served;
  const auto reply =
      httpRequest(server.port(), "GET", "/api/widgets/PipelineTriggerWidget-systemMedium/taps");
  ASSERT_EQ(reply.status, 200);
  simdjson::dom::parser parser;
  // Keyed by the top edge, the rows come out from top to bottom whatever their order in the reply.
  // Two regions with the same top would count as one row.
  std::map<double, std::string> rows;  // top -> url
  for (simdjson::dom::element r : parser.parse(reply.body)["taps"].get_array()) {
    EXPECT_GT(double(r["height"]), 0);
    rows.emplace(double(r["y"]), std::string_view(r["url"]));
  }
  std::vector<std::string> urls;
  for (const auto& [top, url] : rows) urls.push_back(url);
  // The names are percent-encoded for the query. In the last one the ampersand has to become %26,
  // or it would end the name and begin another parameter.
  EXPECT_EQ(urls, (std::vector<std::string>{"orvane://run-pipeline?name=Daily%20Summarizer",
                                            "orvane://run-pipeline?name=Inbox%20Zero",
                                            "orvane://run-pipeline?name=Research%20%26%20Report"}))
      << reply.body;
  EXPECT_EQ(
      httpRequest(server.port(), "GET", "/api/widgets/AgentStatusWidget-systemSmall/taps").status,
      404);
}

// An entry of megabytes (every stored pipeline) is sent as it is read, in parts, never made whole:
// chunked to HTTP/1.1, ended by the close for HTTP/1.0, and the same document either way, with
// the entry `timeline` prints.
TEST(RoutesLongEntries, AreSentInPartsAndReadAsTimelinePrintsThem) {
  LiveServerOptions options;
  // The pipelines widget is placed second on purpose: the checks on the full list below look for
  // it at index 1, after a small entry.
  options.layoutJson = R"({"widgets": [{"kind": "AgentStatusWidget", "family": "systemSmall"},
      {"kind": "PipelineTriggerWidget", "family": "systemSmall"}]})";
  ServedStore served(options);
  auto& [store, server] = served;
  const std::string id = "PipelineTriggerWidget-systemSmall";
  const auto get = [&](const std::string& target) {
    return httpRequest(server.port(), "GET", target);
  };
  const std::string firstVersion = jsonAt(get("/api/widgets/" + id).body, "/version");
  std::string pipelines = "[";
  // Each pipeline takes about 120 characters, so 8000 of them come to roughly a megabyte. The
  // number is padded to twelve digits, which makes each id unique and 36 characters long, so it
  // fits the buffer with its terminating zero.
  for (int i = 0; i < 8000; ++i) {
    char uuid[40];
    std::snprintf(uuid, sizeof uuid, "00000000-0000-4000-8000-%012d", i);
    pipelines += std::string(i ? "," : "") + R"({"id":")" + uuid + R"(","name":"Pipeline number )" +
                 std::to_string(i) + R"(","description":"Gathers the sources of topic )" +
                 std::to_string(i * 7 % 1000) + "\"}";
  }
  pipelines += "]";
  store.writeSuite(
      {{"favoritePipelines", pipelines},
       {"agentSessionHistory", R"([{"id":"s1","phase":"running","goal":"Research"}])"}});
  HttpReply widget;
  for (const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
       std::chrono::steady_clock::now() < deadline;
       std::this_thread::sleep_for(std::chrono::milliseconds(50))) {
    // The suite may be seen half written first: a version without the pipelines.
    widget = get("/api/widgets/" + id);
    // Waiting for a new version would not be enough, so the loop waits for a body above 512 KiB
    // (524288 bytes), which only an entry with the pipelines reaches.
    if (widget.body.size() > std::size_t{512} << 10) break;
  }
  ASSERT_GT(widget.body.size(), std::size_t{512} << 10) << "the pipelines were not seen";
  EXPECT_NE(jsonAt(widget.body, "/version"), firstVersion);
  EXPECT_EQ(widget.header("transfer-encoding"), "chunked");

  // The entry `timeline` prints at the moment the widget says it was refreshed.
  const auto timelineEntry = [&](const std::string& widgetJson) {
    // The time is taken from the JSON passed in, because the widget and the list are fetched one
    // after the other and may come from different refreshes.
    const std::string at = jsonAt(widgetJson, "/refreshedAt");
    const auto run = runHostProgram(
        hostArguments(store, at.substr(1, at.size() - 2),
                      {"timeline", "PipelineTriggerWidget", "--family", "systemSmall"}));
    EXPECT_EQ(run.exitStatus, 0) << run.err;
    return jsonAt(run.out, "/entries/0");
  };
  EXPECT_EQ(jsonAt(widget.body, "/entry"), timelineEntry(widget.body));

  const auto all = get("/api/widgets");
  ASSERT_EQ(all.status, 200);
  EXPECT_EQ(all.header("transfer-encoding"), "chunked");
  const std::string listed = jsonAt(all.body, "/widgets/1");
  EXPECT_EQ(jsonAt(listed, "/id"), "\"" + id + "\"");
  EXPECT_EQ(jsonAt(listed, "/entry"), timelineEntry(listed));
  EXPECT_EQ(jsonAt(all.body, "/widgets/0/id"), "\"AgentStatusWidget-systemSmall\"");

  // HTTP/1.0 has no chunked coding, so the end of the body can only be told by the close. The
  // request is written out by hand to choose that version.
  const auto old = rawRequest(server.port(), "GET /api/widgets HTTP/1.0\r\nHost: 127.0.0.1:" +
                                                 std::to_string(server.port()) + "\r\n\r\n");
  ASSERT_TRUE(old);
  EXPECT_EQ(old->status, 200);
  EXPECT_EQ(jsonAt(old->body, "/widgets/1/id"), jsonAt(listed, "/id"));
  // The store is not written between the two requests, so the pipelines must be the same however
  // the body was sent.
  EXPECT_EQ(jsonAt(old->body, "/widgets/1/entry/pipelines"), jsonAt(listed, "/entry/pipelines"));
}

}  // namespace
}  // namespace orvane::testing
