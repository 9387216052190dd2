#pragma once
// What a view reads besides its entry: the widget family, and through the host the clock (ages)
// and the app group (the feed's thumbnails).
#include "catalogue/host_environment.hpp"
#include "catalogue/widget_family.hpp"

namespace orvane::views {

struct ViewEnvironment {
  catalogue::WidgetFamily family;
  const catalogue::HostEnvironment& host;
};

}  // namespace orvane::views
