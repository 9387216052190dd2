#pragma once
// The live host's notices (a widget that cannot be drawn, the watch falling back to scanning):
// one line on standard error each, written whole so that lines from the workers never mix.
#include <string_view>

namespace orvane::live {

void notice(std::string_view text);

}  // namespace orvane::live
