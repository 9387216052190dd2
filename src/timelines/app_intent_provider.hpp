#pragma once
// The shape every intent-configured provider shares: a placeholder that reads nothing, a snapshot
// made by the provider's one loader, and a timeline of that single entry that asks to be reloaded
// a fixed number of minutes later (the time read afresh after the entry is made). A provider is
// this template given its entry type, its placeholder, its loader and its reload interval.
#include <utility>

#include "catalogue/configuration_intent.hpp"
#include "catalogue/host_environment.hpp"
#include "catalogue/timeline.hpp"

namespace orvane::timelines {

template <class EntryType, EntryType (*PlaceholderEntry)(records::Date now),
          EntryType (*Load)(const catalogue::HostEnvironment&), int ReloadMinutes>
struct AppIntentTimelineProvider {
  using Entry = EntryType;
  static constexpr int kReloadMinutes = ReloadMinutes;

  Entry placeholder(const catalogue::TimelineContext&,
                    const catalogue::HostEnvironment& env) const {
    return PlaceholderEntry(env.clock.now());
  }
  Entry snapshot(const catalogue::ConfigurationAppIntent&, const catalogue::TimelineContext&,
                 const catalogue::HostEnvironment& env) const {
    return Load(env);
  }
  catalogue::Timeline<Entry> timeline(const catalogue::ConfigurationAppIntent&,
                                      const catalogue::TimelineContext&,
                                      const catalogue::HostEnvironment& env) const {
    Entry entry = Load(env);
    const records::Date reload = env.clock.now().adding(60.0 * ReloadMinutes);
    catalogue::Timeline<Entry> timeline;
    timeline.entries.push_back(std::move(entry));
    timeline.policy.after = reload;
    return timeline;
  }
};

}  // namespace orvane::timelines
