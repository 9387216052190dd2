#pragma once
// What the widget host hands to every provider and view: where the app group's store lives and
// the clock, and, for a host that keeps the store between requests, what it holds. Providers and
// views keep none of it.
#include "catalogue/clock.hpp"
#include "catalogue/widget_family.hpp"
#include "store/app_group.hpp"

namespace orvane::store {
class HeldStore;
}

namespace orvane::catalogue {

struct HostEnvironment {
  store::AppGroup appGroup;
  Clock clock = Clock::system();
  // None: every request reads the store afresh. Else the store as the host holds it, brought up
  // to date with the changes the host has told it; providers read through it.
  store::HeldStore* held = nullptr;
};

// The host context of a provider request. No provider reads it.
struct TimelineContext {
  WidgetFamily family = WidgetFamily::systemSmall;
  bool isPreview = false;
};

}  // namespace orvane::catalogue
