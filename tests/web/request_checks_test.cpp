// Who may ask: Host first, then for changes the Origin and the token.
#include "web/request_checks.hpp"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace orvane::web {
namespace {

// Feeds request headers, with no socket involved, to refusal() and checks which ones it lets
// through. Each Case becomes one parameterised test that builds a header from a method and a list
// of fields, then compares whether a reason for refusal came back with what the case expects. A
// separate test reads the text of the reason to pin the order of the checks. All of them share one
// port and one token.
constexpr std::uint16_t kPort = 7391;
const std::string kToken(64, 'a');

struct Case {
  const char* name;
  http::verb method;
  std::vector<std::pair<std::string, std::string>> headers;
  bool allowed;
};

class RequestChecks : public ::testing::TestWithParam<Case> {};

TEST_P(RequestChecks, AllowOnlyThisServersNameAndItsOwnPageWithTheToken) {
  http::request_header<> head;
  head.method(GetParam().method);
  head.target("/api/tap");
  // insert() adds a field even when the name is already there, where set() would replace it;
  // two_hosts, token_twice and two_origins need their duplicates to reach refusal().
  for (const auto& [name, value] : GetParam().headers) head.insert(name, value);
  // An empty result means the request may pass, hence the negation.
  EXPECT_EQ(!refusal(head, kPort, kToken).has_value(), GetParam().allowed);
}

using http::verb;
const std::pair<std::string, std::string> kHost{"Host", "127.0.0.1:7391"};
// Built from kToken, which stands above it in the same file and is therefore initialised first.
const std::pair<std::string, std::string> kTokenHeader{"X-Orvane-Token", kToken};

// 07391 is the same number as 7391 and is still refused, so comparing the port by value alone
// would not do. The case names become part of the test names, so they must be unique and hold just
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Checks, RequestChecks,
    ::testing::Values(
        Case{"ip_host", verb::get, {kHost}, true},
        Case{"localhost_host", verb::get, {{"Host", "localhost:7391"}}, true},
        Case{"localhost_any_case", verb::get, {{"Host", "LocalHost:7391"}}, true},
        Case{"no_host", verb::get, {}, false},
        Case{"host_without_port", verb::get, {{"Host", "127.0.0.1"}}, false},
        Case{"host_other_port", verb::get, {{"Host", "127.0.0.1:7392"}}, false},
        Case{"host_port_with_zero", verb::get, {{"Host", "127.0.0.1:07391"}}, false},
        Case{"rebound_name", verb::get, {{"Host", "attacker.example:7391"}}, false},
        Case{"name_ending_in_localhost", verb::get, {{"Host", "evil-localhost:7391"}}, false},
        Case{"ipv6_loopback", verb::get, {{"Host", "[::1]:7391"}}, false},
        Case{"two_hosts", verb::get, {kHost, kHost}, false},
        Case{"get_ignores_origin", verb::get, {kHost, {"Origin", "http://evil.example"}}, true},
        Case{"post_with_token", verb::post, {kHost, kTokenHeader}, true},
        Case{"put_with_token", verb::put, {kHost, kTokenHeader}, true},
        Case{"post_without_token", verb::post, {kHost}, false},
        Case{"put_without_token", verb::put, {kHost}, false},
        Case{"wrong_token", verb::post, {kHost, {"X-Orvane-Token", std::string(64, 'b')}}, false},
        Case{"token_prefix", verb::post, {kHost, {"X-Orvane-Token", kToken.substr(0, 63)}}, false},
        Case{"token_twice", verb::post, {kHost, kTokenHeader, kTokenHeader}, false},
        Case{"token_header_any_case", verb::post, {kHost, {"x-orvane-token", kToken}}, true},
        Case{"own_origin",
             verb::post,
             {kHost, kTokenHeader, {"Origin", "http://127.0.0.1:7391"}},
             true},
        Case{"own_origin_by_name",
             verb::put,
             {kHost, kTokenHeader, {"Origin", "http://localhost:7391"}},
             true},
        Case{"foreign_origin_with_token",
             verb::post,
             {kHost, kTokenHeader, {"Origin", "http://127.0.0.1:8000"}},
             false},
        Case{"null_origin", verb::post, {kHost, kTokenHeader, {"Origin", "null"}}, false},
        Case{"https_origin",
             verb::post,
             {kHost, kTokenHeader, {"Origin", "https://127.0.0.1:7391"}},
             false},
        Case{"two_origins",
             verb::post,
             {kHost,
              kTokenHeader,
              {"Origin", "http://127.0.0.1:7391"},
              {"Origin", "http://127.0.0.1:7391"}},
             false},
        Case{"bad_host_before_token", verb::post, {{"Host", "evil:7391"}, kTokenHeader}, false}),
    [](const auto& tested) { return std::string(tested.param.name); });

TEST(RequestChecks, TheHostIsJudgedBeforeTheToken) {
  http::request_header<> head;
  head.method(verb::post);
  head.insert("Host", "evil.example:7391");
  // The token is missing too, so either check could refuse this request; finding Host in the
  // reason shows which one spoke first. value() throws if nothing was refused, which fails the
  // test as well.
  EXPECT_NE(refusal(head, kPort, kToken).value().find("Host"), std::string::npos);
}

}  // namespace
}  // namespace orvane::web
