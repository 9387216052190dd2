#pragma once
// The customizable widget's timeline provider: the design and values found in the container of
// the app group it was made for, reloaded at the design's own cadence.
#include <functional>
#include <string>

#include "catalogue/host_environment.hpp"
#include "catalogue/timeline.hpp"
#include "customizable/widget_entry.hpp"

namespace orvane::customizable {

// Seconds until the next reload when there is no configuration.
inline constexpr double kReloadWithoutConfigSeconds = 3600;

struct CustomizableWidgetProvider {
  using Entry = CustomizableWidgetEntry;
  using SnapshotCompletion = std::function<void(Entry)>;
  using TimelineCompletion = std::function<void(catalogue::Timeline<Entry>)>;

  std::string appGroupID;  // names the container; where containers live comes from the host

  // Dated now, with neither configuration nor snapshot; reads nothing.
  Entry placeholder(const catalogue::TimelineContext& context,
                    const catalogue::HostEnvironment& env) const;
  // Calls `completion` once with the live entry, dated now.
  void getSnapshot(const catalogue::TimelineContext& context, const catalogue::HostEnvironment& env,
                   const SnapshotCompletion& completion) const;
  // Calls `completion` once with a timeline of the live entry, to be reloaded `refreshCadence`
  // seconds (one hour without a configuration) after the time read afresh.
  void getTimeline(const catalogue::TimelineContext& context, const catalogue::HostEnvironment& env,
                   const TimelineCompletion& completion) const;
};

// When to reload: `now` plus the configuration's cadence, no minimum, maximum or rounding; one
// hour later without a configuration, or when the cadence is not a finite number of seconds.
records::Date reloadDate(records::Date now, const std::optional<CustomizableWidgetConfig>& config);

}  // namespace orvane::customizable
