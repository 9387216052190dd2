// The event stream after its first events: new versions after a store write, layout changes,
// the keep-alive comment, and a reader that reads late.
#include <gtest/gtest.h>

#include <thread>

#include "http_client.hpp"
#include "live_server.hpp"
#include "serve_store.hpp"

namespace orvane::testing {
namespace {

using namespace std::chrono_literals;

constexpr auto kPatience = 20s;
const std::string kFeed = "FeedHighlightsWidget-systemMedium";

// The version the host reports now, asked over a separate request, so that it does not use up
// anything from an event stream.
int64_t versionOf(const LiveServer& server, const std::string& id) {
  const auto reply = httpRequest(server.port(), "GET", "/api/widgets/" + id);
  return std::stoll(jsonAt(reply.body, "/version"));
}

// Reads the stream until a widget event of `id` with at least `version` comes; its version, or
// none.
std::optional<int64_t> awaitVersion(EventReader& events, const std::string& id, int64_t version) {
  // The deadline bounds a stream that keeps sending other events; the wait inside next bounds a
  // silent one. As the deadline is looked at only between blocks, the whole can take up to about
  // twice kPatience.
  const auto deadline = std::chrono::steady_clock::now() + kPatience;
  while (std::chrono::steady_clock::now() < deadline) {
    const auto block = events.next(kPatience);
    if (!block) return std::nullopt;
    const auto event = parseEventBlock(*block);
    // Keep-alive comments give no event and are passed over, like events of other kinds.
    if (!event || event->name != "widget") continue;
    // jsonAt gives the value as JSON text, quotes included, so the id is compared with quotes
    // around it.
    if (jsonAt(event->data, "/id") != "\"" + id + "\"") continue;
    const auto got = std::stoll(jsonAt(event->data, "/version"));
    if (got >= version) return got;
  }
  return std::nullopt;
}

// Counts blocks, not events: a keep-alive comment uses up one of the count without adding to the
// result. It may therefore return fewer than asked, also when the stream goes quiet or ends, and
// callers check the size. Nothing ties it to the start of a stream; the tests also use it for
// later events.
std::vector<StreamEvent> initialEvents(EventReader& events, std::size_t count) {
  std::vector<StreamEvent> out;
  for (std::size_t i = 0; i < count; ++i) {
    const auto block = events.next(kPatience);
    if (!block) break;
    if (auto event = parseEventBlock(*block)) out.push_back(*event);
  }
  return out;
}

TEST(Events, AStoreWriteGivesANewVersionItsEventAndANewPicture) {
  ServedStore served;
  auto& [store, server] = served;
  EventReader events(server.port());
  // Takes the events sent on connecting off the stream, so that what follows comes from the write.
  EXPECT_EQ(initialEvents(events, 6).size(), 6u);
  const auto before = versionOf(server, kFeed);
  // The picture's ETag is the version in double quotes, for example "4" for version 4.
  const auto oldTag = "\"" + std::to_string(before) + "\"";

  store.write("AIFeedWidgetSummaries/three.json", feedItemJson(3, "A third item"));
  const auto seen = awaitVersion(events, kFeed, before + 1);
  ASSERT_TRUE(seen) << "no new version of " << kFeed;
  // One write must give exactly one new version, not several.
  EXPECT_EQ(*seen, before + 1);

  const auto picture =
      httpRequest(server.port(), "GET", "/widgets/" + kFeed + ".png", {{"If-None-Match", oldTag}});
  EXPECT_EQ(picture.status, 200);
  EXPECT_NE(picture.header("etag"), oldTag);
  const auto view = httpRequest(server.port(), "GET", "/api/widgets/" + kFeed + "/view");
  EXPECT_NE(view.body.find("A third item"), std::string::npos);
}

TEST(Events, ALayoutChangeGivesALayoutEventThenTheAddedWidgets) {
  LiveServerOptions o;
  // One widget only, so that exactly one event comes on connecting and the next ones belong to the
  // change.
  o.layoutJson = R"({"widgets": [{"kind": "AgentStatusWidget", "family": "systemSmall"}]})";
  ServedStore served(o);
  auto& [store, server] = served;
  EventReader events(server.port());
  EXPECT_EQ(initialEvents(events, 1).size(), 1u);

  const auto reply =
      httpRequest(server.port(), "PUT", "/api/layout", {{"X-Orvane-Token", server.token()}},
                  R"({"widgets": [{"kind": "PipelineTriggerWidget", "family": "systemMedium"},
                      {"kind": "AgentStatusWidget", "family": "systemSmall"}]})");
  ASSERT_EQ(reply.status, 200) << reply.body;

  // The layout event has to come first, so that a page knows the new widget's place before its
  // version arrives. The ids follow the order of the PUT body, and the event after it is for the
  // added widget, not for the one that stayed.
  std::vector<StreamEvent> next = initialEvents(events, 2);
  ASSERT_EQ(next.size(), 2u);
  EXPECT_EQ(next[0].name, "layout");
  EXPECT_EQ(
      jsonAt(next[0].data),
      R"({"widgets":["PipelineTriggerWidget-systemMedium","AgentStatusWidget-systemSmall"]})");
  EXPECT_EQ(next[1].name, "widget");
  EXPECT_EQ(jsonAt(next[1].data, "/id"), "\"PipelineTriggerWidget-systemMedium\"");
}

TEST(Events, ANoticeEventComesEachTimeTheNoticesChangeAndNeverOnConnecting) {
  LiveServerOptions o;
  o.layoutJson = R"({"widgets": [{"kind": "AgentStatusWidget", "family": "systemSmall"}]})";
  ServedStore served(o);
  auto& [store, server] = served;
  const auto set = [&](std::string key, std::optional<std::string> text) {
    // The notice is set on the server's loop, not on the test's thread. The inner lambda holds key
    // and text by reference, so this relies on onLoop returning only after it has run.
    server.onLoop([&](live::LiveHost& live, web::Server&) { live.setNotice(key, text); });
  };
  set("layout", "The layout file is broken");
  EventReader events(server.port());
  // On connecting, the widgets only: the page reads the notices when its stream opens.
  const auto first = initialEvents(events, 1);
  // The notice was set before the stream opened, so a notice event sent on connecting would be
  // caught here or by the next read, whose text would then be the old one.
  ASSERT_EQ(first.size(), 1u);
  EXPECT_EQ(first[0].name, "widget");
  EXPECT_EQ(jsonAt(httpRequest(server.port(), "GET", "/api/notices").body),
            R"({"notices":[{"key":"layout","text":"The layout file is broken"}]})");

  // Each change read before the next, so that none replaces another waiting to be sent.
  const auto changeAndRead =
      [&](const std::vector<std::pair<std::string, std::optional<std::string>>>& changes) {
        // Makes all the changes, then reads a single event. When the first change is one that
        // should do nothing, an event sent for it anyway would be read first and would show the
        // old texts, so the comparison fails.
        for (const auto& [key, text] : changes) set(key, text);
        const auto read = initialEvents(events, 1);
        // ASSERT cannot be used in a lambda that returns a value. The failure is recorded and an
        // empty text returned, which fails the caller's comparison as well.
        if (read.size() != 1u || read[0].name != "notice") {
          ADD_FAILURE() << "no notice event";
          return std::string();
        }
        return jsonAt(read[0].data);
      };
  EXPECT_EQ(changeAndRead({{"opener", "No application opens links"}}),
            R"({"notices":[{"key":"layout","text":"The layout file is broken"},)"
            R"({"key":"opener","text":"No application opens links"}]})");
  // The same text again changes nothing; a notice keeps its place when its text changes.
  EXPECT_EQ(changeAndRead({{"opener", "No application opens links"},
                           {"layout", "The layout file is broken \"again\""}}),
            R"({"notices":[{"key":"layout","text":"The layout file is broken \"again\""},)"
            R"({"key":"opener","text":"No application opens links"}]})");
  // Removing a key that was never set must give no event; the one event read is for the removal of
  // "layout".
  EXPECT_EQ(changeAndRead({{"nothing", std::nullopt}, {"layout", std::nullopt}}),
            R"({"notices":[{"key":"opener","text":"No application opens links"}]})");
  EXPECT_EQ(changeAndRead({{"opener", std::nullopt}}), R"({"notices":[]})");
  EXPECT_EQ(jsonAt(httpRequest(server.port(), "GET", "/api/notices").body), R"({"notices":[]})");
}

TEST(Events, ACommentKeepsAQuietStreamOpen) {
  LiveServerOptions o;
  o.server.keepAliveInterval = 50ms;
  // With no widgets there is nothing to send on connecting, so the first block can only be a
  // keep-alive comment.
  o.layoutJson = R"({"widgets": []})";
  ServedStore served(o);
  auto& [store, server] = served;
  EventReader events(server.port());
  const auto block = events.next(kPatience);
  ASSERT_TRUE(block);
  // In an event stream a line that starts with a colon is a comment, which a browser ignores.
  EXPECT_TRUE(block->starts_with(":")) << *block;
  EXPECT_FALSE(parseEventBlock(*block)) << "not a comment: " << *block;
  EXPECT_TRUE(events.next(kPatience)) << "only one comment";
}

TEST(Events, AReaderThatReadsLateStillGetsTheLastVersion) {
  ServedStore served;
  auto& [store, server] = served;
  EventReader events(server.port());
  int64_t version = versionOf(server, kFeed);
  // Several versions come while the reader reads nothing.
  for (int i = 3; i < 7; ++i) {
    store.write("AIFeedWidgetSummaries/item" + std::to_string(i) + ".json",
                feedItemJson(i, "Item " + std::to_string(i)));
    const auto deadline = std::chrono::steady_clock::now() + kPatience;
    // Waits for each write to show as a version before making the next, as writes close together
    // could be taken up as one. The plain requests used here leave the event stream unread.
    while (versionOf(server, kFeed) == version && std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(20ms);
    }
    ASSERT_GT(versionOf(server, kFeed), version) << "no new version after write " << i;
    version = versionOf(server, kFeed);
  }
  std::optional<int64_t> last;
  // Reads until 500 ms pass without a block, so keep-alive comments have to come further apart
  // than that or the loop would not end. Older versions may come first; only the last one counts.
  while (auto block = events.next(500ms)) {
    const auto event = parseEventBlock(*block);
    if (event && event->name == "widget" && jsonAt(event->data, "/id") == "\"" + kFeed + "\"") {
      last = std::stoll(jsonAt(event->data, "/version"));
    }
  }
  // An empty optional equals no number, so getting no event for the widget at all fails here too.
  EXPECT_EQ(last, version);
}

}  // namespace
}  // namespace orvane::testing
