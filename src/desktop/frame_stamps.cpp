/*
 * Opens the log named by the environment, then writes one flushed line per stamp.
 */
#include "desktop/frame_stamps.hpp"

#include <time.h>

#include <cstdlib>
#include <string>

#include "host/host_text.hpp"
#include "live/notice.hpp"

namespace orvane::desktop {

std::unique_ptr<FrameStamps> FrameStamps::fromEnvironment() {
  const char* path = std::getenv("ORVANE_DESKTOP_FRAME_STAMPS");
  if (!path || !*path) return nullptr;
  // Mode "a" keeps lines already in the file; "e" closes the descriptor on exec, so programs
  // started later do not inherit it.
  std::FILE* file = std::fopen(path, "ae");
  if (!file) {
    live::notice(host::tr("cannot open the frame stamps file %@", {path}));
    return nullptr;
  }
  // The constructor is private, which rules out make_unique.
  return std::unique_ptr<FrameStamps>(new FrameStamps(file));
}

void FrameStamps::stamp(std::string_view id, std::uint64_t version) {
  timespec t{};
  ::clock_gettime(CLOCK_MONOTONIC, &t);
  // Widened before multiplying, so a narrow time_t cannot overflow: 2 s and 5 ns give 2000000005.
  const long long ns = static_cast<long long>(t.tv_sec) * 1000000000LL + t.tv_nsec;
  // One write per line, flushed at once: the reader polls the file while frames come.
  std::fprintf(file_.get(), "%.*s %llu %lld\n", static_cast<int>(id.size()), id.data(),
               static_cast<unsigned long long>(version), ns);
  std::fflush(file_.get());
}

}  // namespace orvane::desktop
