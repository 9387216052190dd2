#pragma once
// The live host's request path without a socket, for the request fuzz targets. One live host per
// process, on a small store (favourite pipelines, a running agent) with a layout file of its own,
// answers on a fixed port with a fixed token. A connection's bytes go through Beast's parser and
// the request path as a session takes them, request after request while the connection is kept,
// and every answer is held to what anyone may rely on:
// - it is one whole HTTP answer that reads back as sent, with no Access-Control-* header, and an
//   error is JSON {"error": TEXT};
// - a body whose end cannot be told is refused first; then a head that does not name this server
//   in its Host is refused 403, and so is a change without the token or from another page;
// - only GET, the tap's POST and the layout's PUT are ever answered 2xx;
// - the layout in force and its file change only with a PUT answered 200, to what it sent;
// - an answer comes (libFuzzer's -timeout says how long it may take).
// Every input starts from the same three placements: one that changed them puts them back. (Few,
// since each placement put back is drawn again.)
#include <simdjson.h>

#include <boost/asio/io_context.hpp>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>

#include "fuzz/fixture_store.hpp"
#include "fuzz/property_check.hpp"
#include "live/layout.hpp"
#include "live/live_host.hpp"
#include "records/date.hpp"
#include "records/json_writer.hpp"
#include "web/request_path.hpp"
#include "web/server_context.hpp"
#include "web/server_options.hpp"

namespace orvane::fuzzing {

namespace http = web::http;

inline constexpr std::uint16_t kFuzzPort = 7391;
inline constexpr std::string_view kFuzzToken =
    "5eed5eed5eed5eed5eed5eed5eed5eed5eed5eed5eed5eed5eed5eed5eed5eed";

// The placements every input starts from.
inline live::Layout startingLayout() {
  return live::Layout{{{"AgentStatusWidget", catalogue::WidgetFamily::systemSmall},
                       {"PipelineTriggerWidget", catalogue::WidgetFamily::systemMedium},
                       {"FeedHighlightsWidget", catalogue::WidgetFamily::systemLarge}}};
}

struct FuzzHost {
  boost::asio::io_context loop;
  std::filesystem::path layoutFile;
  std::optional<live::LiveHost> live;
  std::shared_ptr<web::ServerContext> server;
};

// Runs the loop until `done()`.
template <class Done>
void runUntil(boost::asio::io_context& loop, Done done) {
  while (!done()) {
    if (loop.stopped()) loop.restart();
    loop.run_one_for(std::chrono::milliseconds(20));
  }
}

inline std::string base64(std::string_view bytes) {
  static constexpr char kDigits[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string text;
  for (std::size_t i = 0; i < bytes.size(); i += 3) {
    std::uint32_t group = 0;
    const std::size_t n = std::min<std::size_t>(3, bytes.size() - i);
    for (std::size_t j = 0; j < 3; ++j) {
      group = group << 8 | (j < n ? static_cast<unsigned char>(bytes[i + j]) : 0u);
    }
    for (std::size_t j = 0; j < 4; ++j) {
      text += j <= n ? kDigits[(group >> (18 - 6 * j)) & 63] : '=';
    }
  }
  return text;
}

inline FuzzHost& fuzzHost() {
  static FuzzHost* const host = [] {
    const store::AppGroup& group = fixtureAppGroup();
    const auto container = group.location.root / group.id;
    std::filesystem::create_directories(container / "Library" / "Preferences");
    std::ofstream(container / "Library" / "Preferences" / (group.id + ".plist"))
        << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
        << "<key>favoritePipelines</key><data>"
        << base64(R"([{"id":"F3BFD172-AEC0-42E3-8B8F-3A5C7E91F366","name":"Daily Summarizer"},)"
                  R"({"id":"04C0E283-BFD1-43F4-9C90-4B6D8FA20477","name":"Inbox Zero"}])")
        << "</data><key>agentSessionHistory</key><data>"
        << base64(R"([{"id":"s1","phase":"running","goal":"Research"}])")
        << "</data></dict></plist>\n";

    auto* h = new FuzzHost;
    h->layoutFile = group.location.root / "config" / "layout.json";
    std::filesystem::create_directories(h->layoutFile.parent_path());
    std::ofstream(h->layoutFile) << live::layoutJson(startingLayout());
    live::LiveOptions options;
    options.appGroup = group;
    options.clock = live::LiveClock::from(*records::parseRFC3339("2026-03-01T09:00:00Z"), 1);
    options.layoutFile = h->layoutFile;
    options.opener = "/bin/true";
    h->live.emplace(h->loop, options);
    h->server = std::make_shared<web::ServerContext>(h->loop, *h->live, web::ServerOptions{});
    h->server->fixForTheRun(kFuzzPort, std::string(kFuzzToken));
    bool ready = false;
    h->live->start([&ready] { ready = true; });
    runUntil(h->loop, [&ready] { return ready; });
    // Its workers stop before the store's folder goes (atexit runs the later one first).
    std::atexit([] { fuzzHost().live->stop(); });
    return h;
  }();
  return *host;
}

// Takes the answer of one request as a session would, without a socket.
class RecordingAsker : public web::Asker {
 public:
  RecordingAsker(web::ServerContext& server, web::Request request)
      : server_(server), request_(std::move(request)) {}

  web::ServerContext& server() const override { return server_; }
  const web::Request& request() const override { return request_; }
  void respond(web::Response response) override {
    if (!answer && !streamed) answer = std::move(response);
  }
  // An answer made while it is sent is read whole here, and held as any other answer.
  void respondPulled(web::PulledResponse response) override {
    if (answer || streamed) return;
    web::Response whole{response.result(), response.version()};
    for (const auto& field : response.base()) {
      if (field.name() != http::field::transfer_encoding) {
        whole.insert(field.name_string(), field.value());
      }
    }
    whole.keep_alive(response.keep_alive());
    std::string body;
    if (const auto& source = response.body()) {
      while (source->next(body)) {
      }
    }
    whole.body() = std::move(body);
    whole.prepare_payload();
    answer = std::move(whole);
  }
  void openEventStream() override {
    if (!answer) streamed = true;
  }

  std::optional<web::Response> answer;
  bool streamed = false;

 private:
  web::ServerContext& server_;
  web::Request request_;
};

inline bool sameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i]))) {
      return false;
    }
  }
  return true;
}

// Who may ask, as the interface states it (written again here, from the rules, to judge the
// request path by).
inline bool namesThisServer(const http::request_header<>& head) {
  if (head.count(http::field::host) != 1) return false;
  const std::string_view host = head[http::field::host];
  const std::string port = ":" + std::to_string(kFuzzPort);
  return host == "127.0.0.1" + port || sameIgnoringCase(host, "localhost" + port);
}
inline bool mayChange(const http::request_header<>& head) {
  const std::string port = ":" + std::to_string(kFuzzPort);
  const auto origins = head.count(http::field::origin);
  const std::string_view origin = head[http::field::origin];
  const bool ownPage = origins == 0 || (origins == 1 && (origin == "http://127.0.0.1" + port ||
                                                         origin == "http://localhost" + port));
  return ownPage && head.count("X-Orvane-Token") == 1 && head["X-Orvane-Token"] == kFuzzToken;
}

struct LayoutSnapshot {
  live::Layout layout;
  std::optional<std::string> file;
  friend bool operator==(const LayoutSnapshot&, const LayoutSnapshot&) = default;
};

inline LayoutSnapshot layoutNow(FuzzHost& host) {
  LayoutSnapshot snapshot{host.live->layout(), std::nullopt};
  if (std::ifstream in{host.layoutFile, std::ios::binary}) {
    std::ostringstream text;
    text << in.rdbuf();
    snapshot.file = text.str();
  }
  return snapshot;
}

inline std::string described(const web::Response& response) {
  std::ostringstream text;
  text << response;
  return text.str();
}

// What any answer must be.
inline void checkAnswer(const web::Response& response) {
  const std::string text = described(response);
  for (const auto& field : response) {
    if (sameIgnoringCase(field.name_string().substr(0, 15), "access-control-")) {
      fail("an answer another origin may read", text);
    }
  }
  // Read back, it is one whole answer with the status and body sent.
  http::response_parser<http::string_body> parser;
  parser.eager(true);
  parser.body_limit(std::numeric_limits<std::uint64_t>::max());
  web::beast::error_code ec;
  const auto used = parser.put(boost::asio::buffer(text), ec);
  if (!ec && !parser.is_done()) parser.put_eof(ec);
  if (ec || !parser.is_done() || used != text.size() ||
      parser.get().result() != response.result() || parser.get().body() != response.body()) {
    fail("an answer that does not read back as sent", text);
  }
  if (response.result_int() >= 400) {
    simdjson::dom::parser json;
    simdjson::dom::object error;
    std::string_view message;
    if (response[http::field::content_type] != "application/json" ||
        json.parse(response.body()).get_object().get(error) != simdjson::SUCCESS ||
        error.size() != 1 || error["error"].get_string().get(message) != simdjson::SUCCESS) {
      fail("an error that is not JSON {\"error\": TEXT}", text);
    }
  }
}

// What an answer to a head the parser read must be; `framingUnknown` when the head's transfer
// coding leaves the body's end unknown.
inline void checkAnswerTo(const http::request_header<>& head, bool framingUnknown,
                          const web::Response& response) {
  const auto status = response.result();
  const auto method = head.method();
  const bool change = method == http::verb::post || method == http::verb::put;
  if (framingUnknown) {
    if (status != http::status::bad_request) fail("a body of unknown end not refused 400", "");
    return;
  }
  if (!namesThisServer(head) && status != http::status::forbidden) {
    fail("a foreign Host not refused 403", described(response));
  }
  if (change && !mayChange(head) && status != http::status::forbidden) {
    fail("a change without the token or from another page not refused 403", described(response));
  }
  if (response.result_int() < 300) {
    const std::string_view path = head.target().substr(0, head.target().find('?'));
    const bool mayBeFine = method == http::verb::get ||
                           (method == http::verb::post && path == "/api/tap") ||
                           (method == http::verb::put && path == "/api/layout");
    if (!mayBeFine) fail("a success for a method the path does not take", described(response));
  }
}

// The starting placements back, when an input changed them.
inline void restoreStartingLayout(FuzzHost& host) {
  if (host.live->layout() == startingLayout()) return;
  bool done = false;
  host.live->changeLayout(startingLayout(), [&done](std::optional<std::string> error) {
    if (error) fail("the starting layout could not be put back", *error);
    done = true;
  });
  runUntil(host.loop, [&done] { return done; });
}

// One connection that sends `bytes` and then closes its end.
inline void runConnection(FuzzHost& host, std::string_view bytes) {
  while (true) {
    std::optional<web::RequestParser> parser;
    web::startParser(parser);
    web::beast::error_code ec;
    // As much as has come, up to the end of the head (then of the body). False: the connection
    // ended first, and is closed without an answer.
    const auto read = [&](bool wholeRequest) {
      while (!(wholeRequest ? parser->is_done() : parser->is_header_done())) {
        if (bytes.empty()) return false;
        const auto used = parser->put(boost::asio::buffer(bytes.data(), bytes.size()), ec);
        bytes.remove_prefix(used);
        if (ec == http::error::need_more) {
          if (used == 0) return false;  // the rest of the head never comes
          ec = {};
        }
        if (ec) return true;
      }
      return true;
    };
    if (!read(false)) return;
    const bool headRead = !ec;
    const bool framingUnknown =
        headRead && parser->get().count(http::field::transfer_encoding) != 0 && !parser->chunked();
    // The head as it was judged: fields in a chunked body's trailer join the request's later.
    const http::request_header<> head = parser->get().base();
    const LayoutSnapshot before = layoutNow(host);
    const auto refuse = [&](const web::Refusal& refusal) {
      const bool whole = parser->is_header_done() && parser->is_done() && !refusal.endsConnection;
      const auto response =
          web::refusalAnswer(refusal, parser->get().version(), whole && parser->get().keep_alive());
      checkAnswer(response);
      if (headRead) checkAnswerTo(head, framingUnknown, response);
      if (!(layoutNow(host) == before)) fail("a refused request changed the layout", "");
      return whole;
    };
    auto verdict = web::judgeHead(*host.server, ec, *parser);
    if (const auto* refused = std::get_if<web::Refusal>(&verdict)) {
      if (!refuse(*refused)) return;
      continue;
    }
    if (!read(true)) return;
    if (const auto refused = web::judgeBody(ec)) {
      refuse(*refused);
      return;
    }
    const auto route = std::get<web::RouteMatch>(std::move(verdict));
    auto asker = std::make_shared<RecordingAsker>(*host.server, parser->release());
    web::handle(route, asker);
    runUntil(host.loop, [&asker] { return asker->answer || asker->streamed; });
    if (asker->streamed) {
      // The connection is the event stream's from here; only GET /events may become one.
      if (asker->request().method() != http::verb::get ||
          asker->request().target().substr(0, asker->request().target().find('?')) != "/events") {
        fail("an event stream for another request", std::string(asker->request().target()));
      }
      return;
    }
    const web::Response& response = *asker->answer;
    const web::Request& request = asker->request();
    checkAnswer(response);
    checkAnswerTo(head, false, response);
    // What names an id answers 200 only for an id that names something: a placement, or for the
    // previews a widget of the bundle in one of its families.
    if (response.result() == http::status::ok && !route.id.empty()) {
      const bool preview = route.route->path.starts_with("/previews/");
      if (preview ? !live::placementOfId(route.id) : !host.live->widget(route.id)) {
        fail("an answer for an id that names nothing", route.id);
      }
    }
    const LayoutSnapshot after = layoutNow(host);
    const bool changed =
        request.method() == http::verb::put && response.result() == http::status::ok;
    if (changed) {
      if (after.layout != live::parseLayout(request.body()) || !after.file ||
          live::parseLayout(*after.file) != after.layout ||
          response.body() != live::layoutJson(after.layout)) {
        fail("a layout answered 200 that is not the one in force and on file", request.body());
      }
    } else if (!(after == before)) {
      fail("the layout changed without a PUT answered 200", described(response));
    }
    if (!response.keep_alive()) return;
  }
}

// Runs one connection's bytes, then puts the starting layout back.
inline void fuzzConnection(std::string_view bytes) {
  FuzzHost& host = fuzzHost();
  runConnection(host, bytes);
  restoreStartingLayout(host);
}

}  // namespace orvane::fuzzing
