/*
 * Checks which texts urlFromString accepts as a URL, and that an accepted text comes back
 * unchanged, with its percent escapes still encoded.
 */
#include "views/deep_link.hpp"

#include <gtest/gtest.h>

#include <string>

namespace orvane::views {
namespace {

struct UrlCase {
  std::string text;
  bool parses;
};

class UrlFromString : public ::testing::TestWithParam<UrlCase> {};

TEST_P(UrlFromString, AcceptsOnlyAbsoluteURLText) {
  const auto url = urlFromString(GetParam().text);
  EXPECT_EQ(url.has_value(), GetParam().parses) << "text: \"" << GetParam().text << "\"";
  // EXPECT_EQ does not stop the test, so the optional is checked again before it is read.
  if (url) {
    EXPECT_EQ(*url, GetParam().text);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Texts, UrlFromString,
    ::testing::Values(UrlCase{"orvane://agents", true},
                      UrlCase{"orvane://feed?filter=newsDigest", true},
                      UrlCase{"orvane://run-pipeline?name=a%20b", true},
                      UrlCase{"mailto:someone@example.com", true},
                      UrlCase{"orvane://run-pipeline?name=a b", false},  // a bare space
                      UrlCase{"orvane://x%2", false}, UrlCase{"orvane://x%zz", false},
                      UrlCase{"orvane://caf\xC3\xA9", false},  // bytes beyond ASCII
                      UrlCase{"://agents", false}, UrlCase{"1x://agents", false},
                      UrlCase{"orvane", false}, UrlCase{"", false}));

}  // namespace
}  // namespace orvane::views
