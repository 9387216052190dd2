// What bad, malformed and hostile requests get, in the order the checks come: what the parser
// finds, then Host, then for changes the Origin and the token, then path, method, size and body.
// Every error is JSON {"error": TEXT}, no answer lets another origin read it, and the host goes
// on serving after each.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>

#include "http_client.hpp"
#include "live/layout.hpp"
#include "live_server.hpp"
#include "serve_store.hpp"

namespace orvane::testing {
namespace {

using namespace std::string_literals;

// One row of the table below: a request as the bytes that go on the wire, and the status it must
// get. The name is used unchanged as the last part of the test's name, so it has to be unique and
// made of letters, digits and underscores, which is all that gtest takes there.
struct Case {
  const char* name;
  // A std::string and not a C string, because some rows carry NUL bytes inside the request. Their
  // literals need the s suffix: without it the text would be cut at the first NUL and the row
  // would send something shorter than it shows.
  std::string request;  // "{PORT}" and "{TOKEN}" are filled in
  // Some rows expect 200: they mark the allowed side of a rule, such as a head just under the
  // limit. The checks on the JSON error are skipped for them.
  int status;
};

// gtest prints the parameter of a failing row through this operator. The name alone is enough,
// since a request can hold raw control bytes or run to 200000 characters. It stands in the
// namespace of Case, where gtest finds it by the argument's type.
std::ostream& operator<<(std::ostream& os, const Case& c) {
  return os << c.name;
}

class Errors : public SharedServedStore<::testing::TestWithParam<Case>> {
 protected:
  // A row that changed the layout or stopped the host fails on its own checks; the rows after
  // it get a host as it was at the start, so that they do not fail with it.
  void TearDown() override {
    // Runs after each row, also after one whose body ended early on a failed ASSERT. The restart
    // is made only when something has changed, so that the other rows go on sharing one host.
    if (!asAtTheStart()) restartServedStore();
  }

  // Looks at the disk first and then asks the host. The file alone settles it, because a layout
  // that was stored but happens to equal the default one would not show in the answer of
  // /api/layout.
  static bool asAtTheStart() {
    if (std::filesystem::exists(server().layoutFile())) return false;
    // A host that is gone, or a body that is no layout, may show up as an exception from the
    // request or the parser. It counts as "not as at the start" and leads to a restart, where an
    // exception leaving TearDown would be one more failure for the row.
    try {
      const auto layout = httpRequest(server().port(), "GET", "/api/layout");
      return layout.status == 200 && live::parseLayout(layout.body) == live::defaultLayout();
    } catch (const std::exception&) {
      return false;
    }
  }
};

// Puts the port and the token of the running host into a row's text, since neither is known when
// the table is written. Marks belong in the request line and the headers only: the builders below
// count the body before this runs. A "{PORT}" in a body would shrink from six characters to, say,
// the four of 8080, and the Content-Length would be two bytes too large.
std::string filled(std::string text, std::uint16_t port, const std::string& token) {
  for (const auto& [mark, value] :
       {std::pair<std::string, std::string>{"{PORT}", std::to_string(port)}, {"{TOKEN}", token}}) {
    // Each search starts again from the beginning of the text, so the loop ends only because a
    // value never contains its own mark. NUL bytes in the text do no harm, as std::string searches
    // by length.
    for (auto at = text.find(mark); at != std::string::npos; at = text.find(mark)) {
      text.replace(at, mark.size(), value);
    }
  }
  return text;
}

TEST_P(Errors, AreAnsweredWithTheirStatusAndAJsonError) {
  const auto reply =
      rawRequest(server().port(), filled(GetParam().request, server().port(), server().token()));
  // Must be an ASSERT: the lines after it read through the reply, and a connection closed without
  // an answer leaves nothing to read.
  ASSERT_TRUE(reply) << "closed without an answer";
  EXPECT_EQ(reply->status, GetParam().status) << reply->body;
  for (const auto& name : reply->headerNames) {
    // Without any access-control- header a browser keeps the answer from scripts of other origins.
    // This is checked for the successful rows too, such as get_ignores_origin, where a foreign
    // Origin does get a 200. The comparison is case-sensitive, so it needs the header names in
    // lower case.
    EXPECT_FALSE(name.starts_with("access-control-")) << name;
  }
  EXPECT_EQ(reply->header("cross-origin-resource-policy"), "same-origin");
  if (reply->status >= 400) {
    EXPECT_EQ(reply->header("content-type"), "application/json");
    // The parser has to live as long as the object read from it, since simdjson's DOM values point
    // into the parser's own memory.
    simdjson::dom::parser parser;
    simdjson::dom::object error;
    // An ASSERT, because error holds no object to ask when the body is not JSON or its top value
    // is something else.
    ASSERT_EQ(parser.parse(reply->body).get_object().get(error), simdjson::SUCCESS) << reply->body;
    // Exactly one member: a second one next to "error" would fail here, even if the text itself
    // were right.
    EXPECT_EQ(error.size(), 1u);
    std::string_view text;
    EXPECT_EQ(error["error"].get_string().get(text), simdjson::SUCCESS) << reply->body;
    EXPECT_FALSE(text.empty());
  }
  // HTTP asks that a 405 name the methods the target does take, in an Allow header. Only its
  // presence is checked, because the methods differ from path to path.
  if (reply->status == 405) {
    EXPECT_FALSE(reply->header("allow").empty());
  }
  // Nothing here may change the layout.
  EXPECT_FALSE(std::filesystem::exists(server().layoutFile()));
  // And the host still serves.
  EXPECT_EQ(httpRequest(server().port(), "GET", "/api/layout").status, 200);
}

// Header text ends in its own line end, so that pieces can be joined with + in any order and
// number. The row two_hosts, for instance, sends kHost + kHost.
const std::string kHost = "Host: 127.0.0.1:{PORT}\r\n";
const std::string kToken = "X-Orvane-Token: {TOKEN}\r\n";

// Whatever is passed as headers replaces the Host line, so a row that only wants to add a header
// passes kHost + "...". An empty string gives a request with no Host at all. Rows for other
// methods reuse this and swap the first three characters, "GET", for the method they need.
// Connection: close asks the host to end the connection after its answer.
std::string get(const std::string& target, const std::string& headers = kHost) {
  return "GET " + target + " HTTP/1.1\r\n" + headers + "Connection: close\r\n\r\n";
}
// A request whose Content-Length is the true size of its body, so that a refusal comes from what
// the row is about and not from the framing. The headers are given in full, Host included, which
// lets a row leave out the token or add an Origin.
std::string withBody(const std::string& method, const std::string& target,
                     const std::string& headers, const std::string& body) {
  return method + " " + target + " HTTP/1.1\r\n" + headers +
         "Connection: close\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
}
// Announces a body that is never sent. An answer can then come from the head alone: a host that
// waited for the body first would give none. With 1 << 20, which is 1048576 bytes and far over the
// cap of 65536, the rows also show that the Host, token and method checks come before the size, as
// they expect 403 or 405 and not 413.
std::string headOnly(const std::string& method, const std::string& target,
                     const std::string& headers, std::size_t contentLength) {
  return method + " " + target + " HTTP/1.1\r\n" + headers +
         "Connection: close\r\nContent-Length: " + std::to_string(contentLength) + "\r\n\r\n";
}
// A body without any announced total, so the cap can be noticed only by counting what arrives. The
// size is rounded up to whole chunks: for 70000 bytes the loop runs 18 times and sends 18 * 4096 =
// 73728 bytes, which is over the cap of 65536.
std::string chunked(const std::string& target, std::size_t bytes) {
  std::string text = "POST " + target + " HTTP/1.1\r\n" + kHost + kToken +
                     "Connection: close\r\nTransfer-Encoding: chunked\r\n\r\n";
  for (std::size_t sent = 0; sent < bytes; sent += 4096) {
    // Chunk sizes are written in hexadecimal, and 1000 there is 4096. The two numbers and the
    // loop's step have to change together, or the framing breaks and the row would get a 400 in
    // place of its 413.
    text += "1000\r\n" + std::string(4096, ' ') + "\r\n";
  }
  // A chunk of size zero and an empty line end the body.
  return text + "0\r\n\r\n";
}
// Well-formed JSON that is only deep, two bytes for each level. A depth of 30000 makes 60000
// bytes, which fits under the 65536 cap and so reaches the JSON reader, where it must give a 400
// and not exhaust the stack. A depth of 100000 makes 200000 bytes and is refused by size with a
// 413.
std::string nested(std::size_t depth) {
  return std::string(depth, '[') + std::string(depth, ']');
}
// The same for objects, at six bytes a level and one for the innermost value: a depth of 10000
// gives 60001 bytes, still under the cap. A greater depth would soon test the size limit instead
// of the nesting.
std::string nestedObjects(std::size_t depth) {
  std::string text;
  for (std::size_t i = 0; i < depth; ++i) text += R"({"a":)";
  return text + "1" + std::string(depth, '}');
}
// A POST to the tap with `headers` (after the Host and the token) and a body written as it is.
std::string tapWith(const std::string& headers, const std::string& rest) {
  // No Content-Length or Transfer-Encoding is added here, so the row alone decides how the body is
  // framed and can contradict itself, as with the lengths 2 and 3 for the same "{}". Using
  // withBody would add a correct length and change what is tested.
  return "POST /api/tap HTTP/1.1\r\n" + kHost + kToken + "Connection: close\r\n" + headers +
         "\r\n" + rest;
}
std::string tapBody(const std::string& id, double x, double y) {
  return R"({"id": ")" + id + R"(", "x": )" + std::to_string(x) + R"(, "y": )" + std::to_string(y) +
         "}";
}

// Has to be in the layout the host starts with. The rows with a point outside the tile expect 400,
// while an id that is not placed gets 404 whatever its point.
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
        Case{"dot_dot_segments", get("/api/widgets/../layout"), 404},
        Case{"dot_dots_to_the_root", get("/widgets/../../../etc/passwd"), 404},
        Case{"escaped_dot_dots", get("/widgets/%2e%2e%2f%2e%2e%2fetc%2fpasswd.png"), 404},
        Case{"preview_escaped_slash", get("/previews/..%2F..%2Fetc%2Fpasswd.png"), 404},
        Case{"preview_not_utf8", get("/previews/\xff\xfe-systemSmall.png"), 404},
        Case{"preview_only_a_dash", get("/previews/-.png"), 404},
        Case{"overlong_id", get("/api/widgets/" + std::string(15000, 'A')), 404},
        Case{"overlong_preview_id",
             get("/previews/" + std::string(15000, 'A') + "-systemSmall.png"), 404},
        Case{"absolute_target", get("http://127.0.0.1:{PORT}/api/layout"), 404},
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
        // Malformed heads: the parser's verdict comes first.
        Case{"http09_request", "GET /\r\n", 400},
        Case{"http09_request_with_empty_line", "GET /api/layout\r\n\r\n", 400},
        Case{"http2_preface", "PRI * HTTP/2.0\r\n\r\nSM\r\n\r\n", 400},
        Case{"unknown_version", "GET / HTTP/9.9\r\n" + kHost + "\r\n", 400},
        Case{"word_after_version", "GET / HTTP/1.1 extra\r\n" + kHost + "\r\n", 400},
        Case{"bare_line_feeds", "GET /api/layout HTTP/1.1\nHost: 127.0.0.1:{PORT}\n\n", 400},
        Case{"empty_lines_only", "\r\n\r\n", 400},
        Case{"tls_hello", "\x16\x03\x01\x02\x00\x01\x00\x01\xfc\x03\x03"s + std::string(64, 'A'),
             400},
        Case{"cr_in_header_value", get("/api/layout", kHost + "X-A: a\rb\r\n"), 400},
        Case{"lf_in_header_value", get("/api/layout", kHost + "X-A: a\nb\r\n"), 400},
        Case{"cr_in_host", get("/api/layout", "Host: 127.0.0.1:{PORT}\rX: y\r\n"), 400},
        Case{"nul_in_header_value", get("/api/layout", kHost + "X-A: a\0b\r\n"s), 400},
        Case{"nul_in_header_name", get("/api/layout", kHost + "X\0A: b\r\n"s), 400},
        Case{"nul_in_target", "GET /api/lay\0out HTTP/1.1\r\n"s + kHost + "\r\n", 400},
        Case{"nul_in_method", "G\0ET / HTTP/1.1\r\n"s + kHost + "\r\n", 400},
        Case{"space_before_colon", get("/api/layout", kHost + "X-A : b\r\n"), 400},
        Case{"header_without_colon", get("/api/layout", kHost + "Garbage\r\n"), 400},
        // Bodies whose size cannot be told, or is absurd.
        Case{"negative_content_length", tapWith("Content-Length: -1\r\n", ""), 400},
        Case{"content_length_over_64_bits", tapWith("Content-Length: 18446744073709551616\r\n", ""),
             400},
        Case{"absurd_content_length", tapWith("Content-Length: 99999999999999999999999\r\n", ""),
             400},
        Case{"two_content_lengths", tapWith("Content-Length: 2\r\nContent-Length: 3\r\n", "{}"),
             400},
        Case{"content_length_and_chunked",
             tapWith("Content-Length: 2\r\nTransfer-Encoding: chunked\r\n", "0\r\n\r\n"), 400},
        Case{"chunk_size_not_hex",
             tapWith("Transfer-Encoding: chunked\r\n", "zz\r\n{}\r\n0\r\n\r\n"), 400},
        Case{"negative_chunk_size",
             tapWith("Transfer-Encoding: chunked\r\n", "-2\r\n{}\r\n0\r\n\r\n"), 400},
        Case{"chunk_size_over_64_bits",
             tapWith("Transfer-Encoding: chunked\r\n", "FFFFFFFFFFFFFFFFFF\r\n{}\r\n0\r\n\r\n"),
             400},
        Case{"chunk_of_absurd_size",
             tapWith("Transfer-Encoding: chunked\r\n", "FFFFFFFFFFFFFFFF\r\n{}\r\n0\r\n\r\n"), 413},
        Case{"chunk_longer_than_its_size",
             tapWith("Transfer-Encoding: chunked\r\n", "1\r\n{}\r\n0\r\n\r\n"), 400},
        Case{"transfer_coding_not_chunked", tapWith("Transfer-Encoding: gzip\r\n", "{}"), 400},
        Case{"transfer_coding_not_chunked_with_a_length",
             tapWith("Transfer-Encoding: gzip\r\nContent-Length: 2\r\n", "{}"), 400},
        Case{"chunked_then_another_coding",
             tapWith("Transfer-Encoding: chunked, gzip\r\n", "0\r\n\r\n"), 400},
        // Names that are not this server's, however dressed.
        Case{"host_with_user", get("/api/layout", "Host: evil@127.0.0.1:{PORT}\r\n"), 403},
        Case{"host_with_trailing_dot", get("/api/layout", "Host: localhost.:{PORT}\r\n"), 403},
        Case{"host_as_one_number", get("/api/layout", "Host: 2130706433:{PORT}\r\n"), 403},
        Case{"host_any_address", get("/api/layout", "Host: 0.0.0.0:{PORT}\r\n"), 403},
        Case{"host_folded_onto_another",
             get("/api/layout", "Host: evil.example\r\n 127.0.0.1:{PORT}\r\n"), 403},
        Case{"empty_host", get("/api/layout", "Host:\r\n"), 403},
        Case{"origin_with_path",
             withBody("POST", "/api/tap", kHost + kToken + "Origin: http://127.0.0.1:{PORT}/\r\n",
                      tapBody(kSmall, 5, 5)),
             403},
        // Bodies.
        Case{"tap_not_json", withBody("POST", "/api/tap", kHost + kToken, "id=1"), 400},
        Case{"tap_empty_object", withBody("POST", "/api/tap", kHost + kToken, "{}"), 400},
        Case{"tap_point_as_text",
             withBody("POST", "/api/tap", kHost + kToken,
                      R"({"id": "AgentStatusWidget-systemSmall", "x": "5", "y": 5})"),
             400},
        Case{"tap_nested_deep", withBody("POST", "/api/tap", kHost + kToken, nested(30000)), 400},
        Case{"tap_nested_100000_deep", withBody("POST", "/api/tap", kHost + kToken, nested(100000)),
             413},
        Case{"tap_objects_nested_deep",
             withBody("POST", "/api/tap", kHost + kToken, nestedObjects(10000)), 400},
        Case{"tap_nul_in_body",
             withBody("POST", "/api/tap", kHost + kToken,
                      std::string(R"({"id": "AgentStatusWidget-systemSmall)") + '\0' +
                          R"(", "x": 5, "y": 5})"),
             400},
        Case{"tap_escaped_nul_in_id",
             withBody("POST", "/api/tap", kHost + kToken, tapBody(kSmall + "\\u0000", 5, 5)), 404},
        Case{"tap_id_not_utf8",
             withBody("POST", "/api/tap", kHost + kToken, tapBody("\xff\xfe", 5, 5)), 400},
        Case{"tap_overlong_id",
             withBody("POST", "/api/tap", kHost + kToken, tapBody(std::string(60000, 'A'), 5, 5)),
             404},
        Case{"tap_point_out_of_range",
             withBody("POST", "/api/tap", kHost + kToken,
                      R"({"id": "AgentStatusWidget-systemSmall", "x": 1e400, "y": 5})"),
             400},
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
             400},
        Case{
            "layout_nested_deep_inside",
            withBody("PUT", "/api/layout", kHost + kToken, R"({"widgets": )" + nested(30000) + "}"),
            400},
        Case{"layout_not_utf8",
             withBody("PUT", "/api/layout", kHost + kToken,
                      "{\"widgets\": [{\"kind\": \"\xff\", \"family\": \"systemSmall\"}]}"),
             400},
        Case{"layout_family_as_number",
             withBody("PUT", "/api/layout", kHost + kToken,
                      R"({"widgets": [{"kind": "AgentStatusWidget", "family": 1}]})"),
             400},
        Case{"layout_kind_with_nul",
             withBody(
                 "PUT", "/api/layout", kHost + kToken,
                 R"({"widgets": [{"kind": "AgentStatusWidget\u0000", "family": "systemSmall"}]})"),
             400},
        Case{"layout_empty_body", withBody("PUT", "/api/layout", kHost + kToken, ""), 400}),
    [](const auto& tested) { return std::string(tested.param.name); });

}  // namespace
}  // namespace orvane::testing
