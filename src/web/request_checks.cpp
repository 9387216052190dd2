#include "web/request_checks.hpp"

#include <algorithm>
#include <cctype>

#include "web/token.hpp"

namespace orvane::web {
namespace {

constexpr std::string_view kTokenHeader = "X-Orvane-Token";

bool equalIgnoringCase(std::string_view a, std::string_view b) {
  return std::ranges::equal(a, b, [](char x, char y) {
    return std::tolower(static_cast<unsigned char>(x)) ==
           std::tolower(static_cast<unsigned char>(y));
  });
}

// The one value of a header that must appear at most once; none when it is missing or repeated.
std::optional<std::string_view> single(const http::request_header<>& head, std::string_view name) {
  if (head.count(name) != 1) return std::nullopt;
  return head.find(name)->value();
}

// ":PORT". Appended rather than written `":" + std::to_string(port)`, which GCC 12 warns of wrongly
// (-Wrestrict) once inlined.
std::string portSuffix(std::uint16_t port) {
  std::string suffix = ":";
  suffix += std::to_string(port);
  return suffix;
}

// `127.0.0.1:PORT`, or `localhost:PORT` with "localhost" in any case.
bool namesThisServer(std::string_view host, std::uint16_t port) {
  const std::string suffix = portSuffix(port);
  if (!host.ends_with(suffix)) return false;
  host.remove_suffix(suffix.size());
  return host == "127.0.0.1" || equalIgnoringCase(host, "localhost");
}

}  // namespace

std::optional<std::string> refusal(const http::request_header<>& head, std::uint16_t port,
                                   std::string_view token) {
  const auto host = single(head, "Host");
  if (!host || !namesThisServer(*host, port)) {
    return "the Host header must be 127.0.0.1:" + std::to_string(port) +
           " or localhost:" + std::to_string(port);
  }
  if (head.method() != http::verb::post && head.method() != http::verb::put) return std::nullopt;
  if (head.count("Origin") != 0) {
    auto origin = single(head, "Origin");
    const std::string own = portSuffix(port);
    constexpr std::string_view kScheme = "http://";
    const bool ours = origin && origin->starts_with(kScheme) && origin->ends_with(own) &&
                      origin->size() >= kScheme.size() + own.size();
    if (ours) {
      origin->remove_prefix(kScheme.size());
      origin->remove_suffix(own.size());
    }
    // Unlike Host, an Origin is compared to the letter: browsers send it in lower case.
    if (!ours || (*origin != "127.0.0.1" && *origin != "localhost")) {
      return "requests from other pages are not accepted";
    }
  }
  const auto given = single(head, kTokenHeader);
  if (!given || !sameToken(*given, token)) {
    return std::string("a change needs the page's token in ") + std::string(kTokenHeader);
  }
  return std::nullopt;
}

}  // namespace orvane::web
