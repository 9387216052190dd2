/*
 * Supplies the widget's timeline entries. The live entry is loaded afresh from the app group's
 * container and stamped with the host's clock; a snapshot request passes it straight on, while a
 * timeline request also sets the next reload from the design it carries.
 */
#include "customizable/widget_provider.hpp"

#include <cmath>
#include <utility>

#include "customizable/load_config_and_snapshot.hpp"

namespace orvane::customizable {
namespace {

CustomizableWidgetEntry liveEntry(const std::string& appGroupID,
                                  const catalogue::HostEnvironment& env) {
  // The clock is read after loading, so the date marks when the values were at hand, not when the
  // request came.
  ConfigAndSnapshot loaded = loadConfigAndSnapshot(appGroupID, env.appGroup.location, env.held);
  return CustomizableWidgetEntry{env.clock.now(), std::move(loaded.config),
                                 std::move(loaded.snapshot)};
}

}  // namespace

records::Date reloadDate(records::Date now, const std::optional<CustomizableWidgetConfig>& config) {
  // A cadence read from a file is always finite (the parser refuses NaN, infinities and numbers
  // beyond the double range); one built in code may not be, and must not give a NaN date.
  const double cadence = config ? config->refreshCadence : kReloadWithoutConfigSeconds;
  const records::Date reload = now.adding(cadence);
  // The sum is tested, not the cadence: a NaN or an infinity carries over into it, and one hour is
  // used instead. A cadence of 900 gives now plus 900 seconds, and 0 gives now itself.
  if (!std::isfinite(reload.sinceReference)) return now.adding(kReloadWithoutConfigSeconds);
  return reload;
}

CustomizableWidgetEntry CustomizableWidgetProvider::placeholder(
    const catalogue::TimelineContext&, const catalogue::HostEnvironment& env) const {
  return CustomizableWidgetEntry{env.clock.now(), std::nullopt, std::nullopt};
}

void CustomizableWidgetProvider::getSnapshot(const catalogue::TimelineContext&,
                                             const catalogue::HostEnvironment& env,
                                             const SnapshotCompletion& completion) const {
  completion(liveEntry(appGroupID, env));
}

void CustomizableWidgetProvider::getTimeline(const catalogue::TimelineContext&,
                                             const catalogue::HostEnvironment& env,
                                             const TimelineCompletion& completion) const {
  catalogue::Timeline<Entry> timeline;
  timeline.entries.push_back(liveEntry(appGroupID, env));
  // The entry has to be in the timeline first, since its configuration supplies the cadence.
  timeline.policy.after = reloadDate(env.clock.now(), timeline.entries.front().config);
  completion(std::move(timeline));
}

}  // namespace orvane::customizable
