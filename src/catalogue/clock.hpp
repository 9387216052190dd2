#pragma once
// The one source of the current time. The host makes it (the system clock, or a fixed moment)
// and hands it down; nothing else reads the system clock.
#include <functional>

#include "records/date.hpp"

namespace orvane::catalogue {

class Clock {
 public:
  static Clock system();
  static Clock fixed(records::Date moment);
  records::Date now() const { return source_(); }

 private:
  explicit Clock(std::function<records::Date()> source) : source_(std::move(source)) {}
  std::function<records::Date()> source_;
};

}  // namespace orvane::catalogue
