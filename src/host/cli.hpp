#pragma once
// The command line of orvane-widgets. Everything it prints goes to `out` (one JSON document and a
// newline) or, for a usage mistake, one line to `err` with exit status 2.
#include <ostream>

namespace orvane::host {

inline constexpr int kExitUsage = 2;

int runHost(int argc, const char* const* argv, std::ostream& out, std::ostream& err);

}  // namespace orvane::host
