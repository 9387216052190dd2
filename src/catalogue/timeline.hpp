#pragma once
// What a provider gives the widget host: entries and when to ask again.
#include <vector>

#include "records/date.hpp"
#include "records/fields.hpp"

namespace orvane::catalogue {

// `.after(date)`: the host asks for a new timeline no earlier than `date`.
struct TimelineReloadPolicy {
  records::Date after;
};

template <class Entry>
struct Timeline {
  std::vector<Entry> entries;
  TimelineReloadPolicy policy;
};

}  // namespace orvane::catalogue

namespace orvane::records {
template <>
struct RecordFields<catalogue::TimelineReloadPolicy> {
  static constexpr auto fields =
      std::make_tuple(field("after", &catalogue::TimelineReloadPolicy::after));
};
template <class Entry>
struct RecordFields<catalogue::Timeline<Entry>> {
  static constexpr auto fields =
      std::make_tuple(field("entries", &catalogue::Timeline<Entry>::entries),
                      field("policy", &catalogue::Timeline<Entry>::policy));
};
}  // namespace orvane::records
