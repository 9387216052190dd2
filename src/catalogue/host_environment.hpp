#pragma once
// What the widget host hands to every provider and view: where the app group's store lives and
// the clock. Providers and views keep none of it.
#include "catalogue/clock.hpp"
#include "catalogue/widget_family.hpp"
#include "store/app_group.hpp"

namespace orvane::catalogue {

struct HostEnvironment {
  store::AppGroup appGroup;
  Clock clock = Clock::system();
};

// The host context of a provider request. No provider reads it.
struct TimelineContext {
  WidgetFamily family = WidgetFamily::systemSmall;
  bool isPreview = false;
};

}  // namespace orvane::catalogue
