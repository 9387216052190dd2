/*
 * Builds the whole line first so that one write usually carries it, resumes after interrupted or
 * partial writes, and drops the rest on other failures.
 */
#include "live/notice.hpp"

#include <unistd.h>

#include <cerrno>
#include <string>

namespace orvane::live {

void notice(std::string_view text) {
  std::string line = "orvane-widgets: ";
  line.append(text);
  line.push_back('\n');
  std::string_view rest = line;
  while (!rest.empty()) {
    const ssize_t n = ::write(STDERR_FILENO, rest.data(), rest.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    rest.remove_prefix(static_cast<std::size_t>(n));
  }
}

}  // namespace orvane::live
