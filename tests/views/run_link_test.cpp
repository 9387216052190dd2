/*
 * Checks that runPipelineLink puts a name into its link as one percent-encoded value, so that an &
 * or = inside a name cannot split the query.
 */
#include "views/run_link.hpp"

#include <gtest/gtest.h>

#include <string>

namespace orvane::views {
namespace {

struct RunLinkCase {
  std::string name;
  std::string link;
};

class RunPipelineLink : public ::testing::TestWithParam<RunLinkCase> {};

TEST_P(RunPipelineLink, EncodesTheNameAsOneQueryValue) {
  const auto link = runPipelineLink(GetParam().name);
  ASSERT_TRUE(link.has_value()) << "an encoded name always makes a URL";
  EXPECT_EQ(*link, GetParam().link);
}

// Encoding goes byte by byte: the last letter of "Café" is C3 A9 in UTF-8 and becomes %C3%A9. The
// explicit length of 5 keeps the zero byte and what follows it; without it the string would end
// after "a".
INSTANTIATE_TEST_SUITE_P(
    Names, RunPipelineLink,
    ::testing::Values(
        RunLinkCase{"Daily Summarizer", "orvane://run-pipeline?name=Daily%20Summarizer"},
        RunLinkCase{"a&b=c#d%e+f", "orvane://run-pipeline?name=a%26b%3Dc%23d%25e%2Bf"},
        RunLinkCase{"AZaz09-._~", "orvane://run-pipeline?name=AZaz09-._~"},
        RunLinkCase{"/?:@!*'()", "orvane://run-pipeline?name=%2F%3F%3A%40%21%2A%27%28%29"},
        RunLinkCase{"Caf\xC3\xA9", "orvane://run-pipeline?name=Caf%C3%A9"},
        RunLinkCase{"\xE6\x97\xA5\xE5\xA0\xB1", "orvane://run-pipeline?name=%E6%97%A5%E5%A0%B1"},
        RunLinkCase{std::string("a\0b\x7f\n", 5), "orvane://run-pipeline?name=a%00b%7F%0A"},
        RunLinkCase{"", "orvane://run-pipeline?name="}));

TEST(PercentEncodedQueryValue, UsesUpperCaseHexadecimalDigits) {
  EXPECT_EQ(percentEncodedQueryValue("\xAB\xCD\xEF"), "%AB%CD%EF");
}

}  // namespace
}  // namespace orvane::views
