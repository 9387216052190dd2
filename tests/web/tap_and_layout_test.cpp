// Taps open what the tap command says, through the opener; layouts sent are saved and put in
// force, or refused with nothing changed.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <thread>

#include "http_client.hpp"
#include "live/layout.hpp"
#include "live_server.hpp"
#include "serve_store.hpp"
#include "support/run_host.hpp"

namespace orvane::testing {
namespace {

using namespace std::chrono_literals;

constexpr auto kPatience = 20s;

// An opener that writes how many arguments it got and each of them, one a line.
std::filesystem::path writeOpener(const std::filesystem::path& folder) {
  const auto script = folder / "opener.sh";
  std::ofstream(script) << "#!/bin/sh\n{ echo \"$#\"; for a in \"$@\"; do echo \"$a\"; done; } > \""
                        << (folder / "opened.part").string() << "\"\nmv \""
                        << (folder / "opened.part").string() << "\" \""
                        << (folder / "opened").string() << "\"\n";
  std::filesystem::permissions(script, std::filesystem::perms::owner_all);
  return script;
}

std::optional<std::string> awaitFile(const std::filesystem::path& file) {
  const auto deadline = std::chrono::steady_clock::now() + kPatience;
  while (std::chrono::steady_clock::now() < deadline) {
    if (auto text = fileText(file)) return text;
    std::this_thread::sleep_for(20ms);
  }
  return std::nullopt;
}

HttpReply tap(const LiveServer& server, const std::string& id, double x, double y) {
  return httpRequest(server.port(), "POST", "/api/tap", {{"X-Orvane-Token", server.token()}},
                     R"({"id": ")" + id + R"(", "x": )" + std::to_string(x) + R"(, "y": )" +
                         std::to_string(y) + "}");
}

class Taps : public ::testing::Test {
 protected:
  Taps() {
    fillServeStore(store_);
    folder_ = store_.root() / "opener";
    std::filesystem::create_directories(folder_);
    LiveServerOptions o;
    o.opener = writeOpener(folder_).string();
    server_.emplace(store_, o);
  }
  // What `tap --entry timeline` prints at the widget's refreshedAt.
  std::string tapCommand(const std::string& kind, const std::string& family, const char* at) {
    const auto widget = httpRequest(server_->port(), "GET", "/api/widgets/" + kind + "-" + family);
    std::string refreshedAt = jsonAt(widget.body, "/refreshedAt");
    refreshedAt = refreshedAt.substr(1, refreshedAt.size() - 2);
    const auto run = runHostProgram(hostArguments(
        store_, refreshedAt, {"tap", kind, "--family", family, "--at", at, "--entry", "timeline"}));
    EXPECT_EQ(run.exitStatus, 0) << run.err;
    std::string url = run.out;
    if (!url.empty() && url.back() == '\n') url.pop_back();
    return url;
  }

  TempStore store_;
  std::filesystem::path folder_;
  std::optional<LiveServer> server_;
};

TEST_F(Taps, OpenTheURLTheTapCommandGivesWithTheOpenerGivenItAlone) {
  const std::string url = tapCommand("PipelineTriggerWidget", "systemMedium", "100,58");
  EXPECT_EQ(url, "orvane://run-pipeline?name=Daily%20Summarizer");
  const auto reply = tap(*server_, "PipelineTriggerWidget-systemMedium", 100, 58);
  ASSERT_EQ(reply.status, 200) << reply.body;
  EXPECT_EQ(reply.header("content-type"), "application/json");
  EXPECT_EQ(jsonAt(reply.body), R"({"url":")" + url + R"(","opened":true})");
  EXPECT_EQ(awaitFile(folder_ / "opened"), "1\n" + url + "\n");
}

TEST_F(Taps, AgreeWithTheTapCommandAcrossTheWidget) {
  for (const auto& [x, y] : {std::pair{100.0, 92.0}, std::pair{100.0, 75.0},
                             std::pair{345.0, 126.0}, std::pair{40.0, 22.0}}) {
    const std::string at = std::to_string(int(x)) + "," + std::to_string(int(y));
    const std::string url = tapCommand("PipelineTriggerWidget", "systemMedium", at.c_str());
    const auto reply = tap(*server_, "PipelineTriggerWidget-systemMedium", x, y);
    ASSERT_EQ(reply.status, 200) << reply.body;
    EXPECT_EQ(jsonAt(reply.body, "/url"), url.empty() ? "null" : "\"" + url + "\"") << at;
  }
}

TEST_F(Taps, AnOpenerThatCannotStartIsSaidSo) {
  LiveServerOptions o;
  o.opener = (folder_ / "no-such-opener").string();
  LiveServer other(store_, o);
  const auto reply = tap(other, "AgentStatusWidget-systemSmall", 10, 10);
  ASSERT_EQ(reply.status, 200) << reply.body;
  EXPECT_EQ(jsonAt(reply.body), R"({"url":"orvane://agents","opened":false})");
}

TEST(Layouts, AValidLayoutIsSavedPutInForceAndAnswered) {
  ServedStore served;
  auto& [store, server] = served;
  const std::string sent =
      R"({"widgets": [{"kind": "ToDoFocusWidget", "family": "systemMedium", "x": 40, "y": -2,
                       "output": "HDMI-A-1"},
                      {"kind": "CustomizableWidget", "family": "systemLarge"}]})";
  const auto reply =
      httpRequest(server.port(), "PUT", "/api/layout", {{"X-Orvane-Token", server.token()}}, sent);
  ASSERT_EQ(reply.status, 200) << reply.body;
  const auto expected = live::parseLayout(sent);
  EXPECT_EQ(live::parseLayout(reply.body), expected);
  EXPECT_EQ(live::parseLayout(fileText(server.layoutFile()).value_or("")), expected);
  EXPECT_EQ(live::parseLayout(httpRequest(server.port(), "GET", "/api/layout").body), expected);

  const auto widgets = httpRequest(server.port(), "GET", "/api/widgets");
  EXPECT_EQ(jsonAt(widgets.body, "/widgets/0/id"), "\"ToDoFocusWidget-systemMedium\"");
  EXPECT_EQ(jsonAt(widgets.body, "/widgets/1/id"), "\"CustomizableWidget-systemLarge\"");
  EXPECT_THROW(jsonAt(widgets.body, "/widgets/2"), simdjson::simdjson_error);
  EXPECT_EQ(httpRequest(server.port(), "GET", "/api/widgets/AgentStatusWidget-systemSmall").status,
            404);
}

TEST(Layouts, AClientThatWaitsToBeAskedForTheBodyIsAsked) {
  ServedStore served;
  auto& [store, server] = served;
  const std::string body =
      R"({"widgets": [{"kind": "NewsDigestWidget", "family": "systemLarge"}]})";
  RawConnection connection(server.port());
  connection.send("PUT /api/layout HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(server.port()) +
                  "\r\nX-Orvane-Token: " + server.token() +
                  "\r\nExpect: 100-continue\r\nContent-Length: " + std::to_string(body.size()) +
                  "\r\n\r\n");
  EXPECT_NE(connection.readUntil("\r\n\r\n", kPatience).find("HTTP/1.1 100 Continue"),
            std::string::npos);
  connection.send(body);
  EXPECT_NE(connection.readUntil("NewsDigestWidget", kPatience).find("HTTP/1.1 200 OK"),
            std::string::npos);
  EXPECT_EQ(live::parseLayout(fileText(server.layoutFile()).value_or("")), live::parseLayout(body));
}

TEST(Layouts, AnInvalidLayoutChangesNothing) {
  const std::string before =
      R"({"widgets": [{"kind": "AgentStatusWidget", "family": "systemSmall"}], "note": "kept"})";
  LiveServerOptions o;
  o.layoutJson = before;
  ServedStore served(o);
  auto& [store, server] = served;
  for (const std::string& bad :
       {std::string(R"({"widgets": [{"kind": "AgentStatusWidget", "family": "systemLarge"}]})"),
        std::string(R"({"widgets": {}})"), std::string(""),
        std::string(R"({"widgets": [{"kind": "AgentStatusWidget", "family": "systemSmall",
                                     "x": 100001, "y": 0}]})"),
        std::string(R"({"widgets": [{"kind": "AgentStatusWidget", "family": "systemSmall",
                                     "output": ")" +
                    std::string(257, 'x') + R"("}]})")}) {
    const auto reply =
        httpRequest(server.port(), "PUT", "/api/layout", {{"X-Orvane-Token", server.token()}}, bad);
    EXPECT_EQ(reply.status, 400) << bad;
    EXPECT_EQ(fileText(server.layoutFile()), before);
    EXPECT_EQ(jsonAt(httpRequest(server.port(), "GET", "/api/layout").body),
              R"({"widgets":[{"kind":"AgentStatusWidget","family":"systemSmall"}]})");
  }
}

TEST(Layouts, AChangeThatCannotBeSavedIs500AndTheOldLayoutStays) {
  LiveServerOptions o;
  o.layoutJson = R"({"widgets": [{"kind": "AgentStatusWidget", "family": "systemSmall"}]})";
  ServedStore served(o);
  auto& [store, server] = served;
  // The layout's folder is now a plain file: nothing can be written below it, not even by root.
  const auto folder = server.layoutFile().parent_path();
  std::filesystem::remove_all(folder);
  std::ofstream(folder) << "in the way";
  const auto reply =
      httpRequest(server.port(), "PUT", "/api/layout", {{"X-Orvane-Token", server.token()}},
                  R"({"widgets": [{"kind": "NewsDigestWidget", "family": "systemLarge"}]})");
  EXPECT_EQ(reply.status, 500) << reply.body;
  EXPECT_NE(reply.body.find("\"error\""), std::string::npos);
  EXPECT_EQ(jsonAt(httpRequest(server.port(), "GET", "/api/layout").body),
            R"({"widgets":[{"kind":"AgentStatusWidget","family":"systemSmall"}]})");
}

}  // namespace
}  // namespace orvane::testing
