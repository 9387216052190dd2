#pragma once
// The deep link that asks the host application to run a pipeline.
#include <optional>
#include <string>
#include <string_view>

namespace orvane::views {

inline constexpr std::string_view kRunPipelineLinkPrefix = "orvane://run-pipeline?name=";

// One URL query value: A-Z a-z 0-9 - . _ ~ kept, every other byte of the UTF-8 text as %XX
// with upper-case hexadecimal digits.
std::string percentEncodedQueryValue(std::string_view text);

// "orvane://run-pipeline?name=" and the encoded name, parsed as a URL. The encoded text always
// parses; a destination that did not would be none, and the link is shown without one.
std::optional<std::string> runPipelineLink(std::string_view pipelineName);

}  // namespace orvane::views
