// What bad and unwelcome requests get, in the order the checks come: Host, then for changes the
// Origin and the token, then path, method, size and body. Every error is JSON {"error": TEXT}
// and no answer lets another origin read it.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>

#include "http_client.hpp"
#include "live_server.hpp"
#include "serve_store.hpp"

namespace orvane::testing {
namespace {

struct Case {
  const char* name;
  std::string request;  // "{PORT}" and "{TOKEN}" are filled in
  int status;
};

std::ostream& operator<<(std::ostream& os, const Case& c) {
  return os << c.name;
}

class Errors : public SharedServedStore<::testing::TestWithParam<Case>> {};

std::string filled(std::string text, std::uint16_t port, const std::string& token) {
  for (const auto& [mark, value] :
       {std::pair<std::string, std::string>{"{PORT}", std::to_string(port)}, {"{TOKEN}", token}}) {
    for (auto at = text.find(mark); at != std::string::npos; at = text.find(mark)) {
      text.replace(at, mark.size(), value);
    }
  }
  return text;
}

TEST_P(Errors, AreAnsweredWithTheirStatusAndAJsonError) {
  const auto reply =
      rawRequest(server().port(), filled(GetParam().request, server().port(), server().token()));
  ASSERT_TRUE(reply) << "closed without an answer";
  EXPECT_EQ(reply->status, GetParam().status) << reply->body;
  for (const auto& name : reply->headerNames) {
    EXPECT_FALSE(name.starts_with("access-control-")) << name;
  }
  if (reply->status >= 400) {
    EXPECT_EQ(reply->header("content-type"), "application/json");
    simdjson::dom::parser parser;
    simdjson::dom::object error;
    ASSERT_EQ(parser.parse(reply->body).get_object().get(error), simdjson::SUCCESS) << reply->body;
    EXPECT_EQ(error.size(), 1u);
    std::string_view text;
    EXPECT_EQ(error["error"].get_string().get(text), simdjson::SUCCESS) << reply->body;
    EXPECT_FALSE(text.empty());
  }
  if (reply->status == 405) {
    EXPECT_FALSE(reply->header("allow").empty());
  }
  // Nothing here may change the layout.
  EXPECT_FALSE(std::filesystem::exists(server().layoutFile()));
}

const std::string kHost = "Host: 127.0.0.1:{PORT}\r\n";
const std::string kToken = "X-Orvane-Token: {TOKEN}\r\n";

std::string get(const std::string& target, const std::string& headers = kHost) {
  return "GET " + target + " HTTP/1.1\r\n" + headers + "Connection: close\r\n\r\n";
}
std::string withBody(const std::string& method, const std::string& target,
                     const std::string& headers, const std::string& body) {
  return method + " " + target + " HTTP/1.1\r\n" + headers +
         "Connection: close\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
}
std::string headOnly(const std::string& method, const std::string& target,
                     const std::string& headers, std::size_t contentLength) {
  return method + " " + target + " HTTP/1.1\r\n" + headers +
         "Connection: close\r\nContent-Length: " + std::to_string(contentLength) + "\r\n\r\n";
}
std::string chunked(const std::string& target, std::size_t bytes) {
  std::string text = "POST " + target + " HTTP/1.1\r\n" + kHost + kToken +
                     "Connection: close\r\nTransfer-Encoding: chunked\r\n\r\n";
  for (std::size_t sent = 0; sent < bytes; sent += 4096) {
    text += "1000\r\n" + std::string(4096, ' ') + "\r\n";
  }
  return text + "0\r\n\r\n";
}
std::string nested(std::size_t depth) {
  return std::string(depth, '[') + std::string(depth, ']');
}
std::string tapBody(const std::string& id, double x, double y) {
  return R"({"id": ")" + id + R"(", "x": )" + std::to_string(x) + R"(, "y": )" + std::to_string(y) +
         "}";
}

const std::string kSmall = "AgentStatusWidget-systemSmall";

INSTANTIATE_TEST_SUITE_P(
    Requests, Errors,
    ::testing::Values(
        // Host, before anything else.
        Case{"no_host", get("/api/widgets", ""), 403},
        Case{"http10_without_host", "GET / HTTP/1.0\r\n\r\n", 403},
        Case{"foreign_host", get("/api/widgets", "Host: attacker.example:{PORT}\r\n"), 403},
        Case{"host_without_port", get("/", "Host: 127.0.0.1\r\n"), 403},
        Case{"two_hosts", get("/", kHost + kHost), 403},
        Case{"foreign_host_unknown_path", get("/nowhere", "Host: evil:{PORT}\r\n"), 403},
        Case{"foreign_host_huge_body",
             headOnly("POST", "/api/tap", "Host: evil:{PORT}\r\n", 1 << 20), 403},
        Case{"localhost_any_case", get("/api/layout", "Host: LOCALHOST:{PORT}\r\n"), 200},
        // Origin and token, for changes.
        Case{"tap_without_token", withBody("POST", "/api/tap", kHost, tapBody(kSmall, 5, 5)), 403},
        Case{
            "tap_wrong_token",
            withBody("POST", "/api/tap", kHost + "X-Orvane-Token: 0123\r\n", tapBody(kSmall, 5, 5)),
            403},
        Case{"tap_foreign_origin",
             withBody("POST", "/api/tap", kHost + kToken + "Origin: http://127.0.0.1:1\r\n",
                      tapBody(kSmall, 5, 5)),
             403},
        Case{"layout_without_token", withBody("PUT", "/api/layout", kHost, R"({"widgets": []})"),
             403},
        Case{"layout_foreign_origin",
             withBody("PUT", "/api/layout", kHost + kToken + "Origin: http://localhost:1\r\n",
                      R"({"widgets": []})"),
             403},
        Case{"token_before_path", withBody("POST", "/nowhere", kHost, "{}"), 403},
        Case{"token_before_size", headOnly("POST", "/api/tap", kHost, 1 << 20), 403},
        Case{"get_ignores_origin", get("/api/layout", kHost + "Origin: http://evil.example\r\n"),
             200},
        // Paths, matched exactly as sent.
        Case{"unknown_path", get("/nowhere"), 404},
        Case{"unknown_api_path", get("/api/widget"), 404},
        Case{"not_placed", get("/api/widgets/NotAWidget-systemSmall"), 404},
        Case{"unsupported_family", get("/api/widgets/AgentStatusWidget-systemLarge"), 404},
        Case{"escaped_dash", get("/api/widgets/AgentStatusWidget%2DsystemSmall"), 404},
        Case{"escaped_slash", get("/api/widgets/..%2F..%2Fetc%2Fpasswd"), 404},
        Case{"dot_dot", get("/widgets/...png"), 404},
        Case{"escaped_nul", get("/api/widgets/AgentStatusWidget-systemSmall%00"), 404},
        Case{"overlong_utf8", get("/api/widgets/\xc0\xaf"), 404},
        Case{"not_utf8", get("/widgets/\xff\xfe.svg"), 404},
        Case{"trailing_slash", get("/api/widgets/" + kSmall + "/"), 404},
        Case{"empty_id", get("/widgets/.png"), 404},
        Case{"query_is_not_path", get("/api/widgets/" + kSmall + "?v=1"), 200},
        // Methods.
        Case{"delete_layout", get("/api/layout").replace(0, 3, "DELETE"), 405},
        Case{"post_widgets", withBody("POST", "/api/widgets", kHost + kToken, "{}"), 405},
        Case{"get_tap", get("/api/tap"), 405},
        Case{"head_page", get("/").replace(0, 3, "HEAD"), 405},
        Case{"preflight",
             get("/api/tap", kHost + "Origin: http://evil.example\r\n" +
                                 "Access-Control-Request-Method: POST\r\n")
                 .replace(0, 3, "OPTIONS"),
             405},
        Case{"method_before_size", headOnly("DELETE", "/api/layout", kHost, 1 << 20), 405},
        // Sizes.
        Case{"body_over_64k", headOnly("POST", "/api/tap", kHost + kToken, 64 * 1024 + 1), 413},
        Case{"chunked_body_over_64k", chunked("/api/tap", 70000), 413},
        Case{"body_of_64k", withBody("POST", "/api/tap", kHost + kToken, std::string(65536, ' ')),
             400},
        Case{"head_over_16k", get("/", kHost + "X-Filler: " + std::string(17 * 1024, 'a') + "\r\n"),
             431},
        Case{"head_under_16k",
             get("/api/layout", kHost + "X-Filler: " + std::string(15 * 1024, 'a') + "\r\n"), 200},
        Case{"malformed_request_line", "NOT HTTP\r\n\r\n", 400},
        // Bodies.
        Case{"tap_not_json", withBody("POST", "/api/tap", kHost + kToken, "id=1"), 400},
        Case{"tap_empty_object", withBody("POST", "/api/tap", kHost + kToken, "{}"), 400},
        Case{"tap_point_as_text",
             withBody("POST", "/api/tap", kHost + kToken,
                      R"({"id": "AgentStatusWidget-systemSmall", "x": "5", "y": 5})"),
             400},
        Case{"tap_nested_deep", withBody("POST", "/api/tap", kHost + kToken, nested(30000)), 400},
        Case{"tap_not_placed",
             withBody("POST", "/api/tap", kHost + kToken,
                      tapBody("NewsDigestWidget-systemSmall", 5, 5)),
             404},
        Case{"tap_left_of_tile",
             withBody("POST", "/api/tap", kHost + kToken, tapBody(kSmall, -1, 5)), 400},
        Case{"tap_below_tile",
             withBody("POST", "/api/tap", kHost + kToken, tapBody(kSmall, 5, 170.5)), 400},
        Case{"layout_not_json", withBody("PUT", "/api/layout", kHost + kToken, "widgets"), 400},
        Case{"layout_unknown_kind",
             withBody("PUT", "/api/layout", kHost + kToken,
                      R"({"widgets": [{"kind": "Clock", "family": "systemSmall"}]})"),
             400},
        Case{"layout_twice",
             withBody("PUT", "/api/layout", kHost + kToken,
                      R"({"widgets": [{"kind": "AgentStatusWidget", "family": "systemSmall"},
                                      {"kind": "AgentStatusWidget", "family": "systemSmall"}]})"),
             400},
        Case{"layout_nested_deep", withBody("PUT", "/api/layout", kHost + kToken, nested(30000)),
             400}),
    [](const auto& tested) { return std::string(tested.param.name); });

}  // namespace
}  // namespace orvane::testing
