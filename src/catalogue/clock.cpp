/*
 * Makes both clocks from closures: the system one reads the time anew at each now(), the fixed one
 * repeats its captured moment.
 */
#include "catalogue/clock.hpp"

#include <chrono>

namespace orvane::catalogue {

Clock Clock::system() {
  return Clock([] {
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    return records::Date::fromUnixSeconds(std::chrono::duration<double>(now).count());
  });
}

Clock Clock::fixed(records::Date moment) {
  return Clock([moment] { return moment; });
}

}  // namespace orvane::catalogue
