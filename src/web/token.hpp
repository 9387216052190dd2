#pragma once
// The secret of one run. The page carries it; a request that changes something (a tap, a new
// layout) must send it back, which a page of another origin cannot, since it cannot read ours.
#include <string>
#include <string_view>

namespace orvane::web {

// 256 bits from the system's random source, as 64 lowercase hexadecimal digits. Throws
// std::system_error when the source cannot be read.
std::string makeToken();

// Whether `given` is `token`, in a time that depends on their lengths only.
bool sameToken(std::string_view given, std::string_view token);

}  // namespace orvane::web
