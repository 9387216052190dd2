#pragma once
// A widget's entry made from fuzz bytes the way its provider makes one from the store: the bytes
// are JSON holding the records the store would hold for that widget, and they are chosen, ordered
// and cut as the provider does. Bytes that do not decode give the entry of an empty store.
//
//   agent status     an array of agent sessions
//   feed highlights  an array of feed items (RFC 3339 dates)
//   news digest      an array of digests (RFC 3339 dates)
//   pipelines        an array of pipelines
//   to-do focus      an array of to-do projects (RFC 3339 dates)
//   customizable     {"config": design, "snapshot": snapshot}, numeric dates; either may be absent
#include <algorithm>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "catalogue/orvane_widgets.hpp"
#include "records/parse.hpp"

namespace orvane::fuzzing {

struct FuzzDesign {
  std::optional<customizable::CustomizableWidgetConfig> config;
  std::optional<customizable::CustomizableWidgetSnapshot> snapshot;
};

}  // namespace orvane::fuzzing

namespace orvane::records {
template <>
struct RecordFields<fuzzing::FuzzDesign> {
  using R = fuzzing::FuzzDesign;
  static constexpr auto fields =
      std::make_tuple(field("config", &R::config), field("snapshot", &R::snapshot));
};
}  // namespace orvane::records

namespace orvane::fuzzing {

inline constexpr std::size_t kWidgetCount = 6;  // in bundle order

template <class T>
std::vector<T> decodedList(const std::string& json, records::DateStrategy dates) {
  records::JsonReader reader;
  return reader.decode<std::vector<T>>(json, {dates}).value_or(std::vector<T>{});
}

inline catalogue::AnyEntry entryFromRecords(std::size_t widget, const std::string& json,
                                            records::Date now) {
  using records::DateStrategy;
  namespace t = timelines;
  switch (widget) {
    case 0: {
      t::AgentStatusEntry e{now, {}, 0, std::nullopt};
      for (auto& s : decodedList<records::AgentSessionMock>(json, DateStrategy::deferredToDate)) {
        if (records::isRunning(s) && e.runningAgentsCount++ == 0) e.topRunningAgentName = s.goal;
      }
      return e;
    }
    case 1: {
      auto items = decodedList<records::FeedItemMock>(json, DateStrategy::iso8601);
      std::stable_sort(items.begin(), items.end(),
                       [](const auto& a, const auto& b) { return a.createdAt > b.createdAt; });
      if (items.size() > t::kFeedHighlightLimit) items.resize(t::kFeedHighlightLimit);
      return t::FeedHighlightEntry{now, {}, std::move(items)};
    }
    case 2: {
      t::NewsDigestEntry e;
      e.date = now;
      std::optional<records::NewsDigestItemMock> latest;
      for (auto& d : decodedList<records::NewsDigestItemMock>(json, DateStrategy::iso8601)) {
        if (!latest || d.createdAt > latest->createdAt) latest = std::move(d);
      }
      if (latest) {
        e.headline = latest->headline;
        e.summary = latest->summary;
        e.sourceCount = latest->sourceCount;
        e.thumbnailFileName = latest->thumbnailFileName;
        e.keyFindings = latest->keyFindings.value_or(std::vector<std::string>{});
      }
      return e;
    }
    case 3:
      return t::PipelineTriggerEntry{
          now, {}, decodedList<records::PipelineMock>(json, DateStrategy::deferredToDate)};
    case 4: {
      std::vector<records::ToDoItemMock> tasks;
      for (auto& p : decodedList<records::ToDoProjectMock>(json, DateStrategy::iso8601)) {
        for (auto& task : p.items) {
          if (task.status == records::ToDoStatusMock::active) tasks.push_back(std::move(task));
        }
      }
      std::stable_sort(tasks.begin(), tasks.end(),
                       [](const auto& a, const auto& b) { return a.priority > b.priority; });
      if (tasks.size() > t::kFocusTaskLimit) tasks.resize(t::kFocusTaskLimit);
      return t::ToDoFocusEntry{now, {}, std::move(tasks)};
    }
    default: {
      records::JsonReader reader;
      auto design =
          reader.decode<FuzzDesign>(json, {customizable::kWidgetFileDates}).value_or(FuzzDesign{});
      if (!design.config) design.snapshot.reset();  // never a snapshot without a design
      return customizable::CustomizableWidgetEntry{now, std::move(design.config),
                                                   std::move(design.snapshot)};
    }
  }
}

}  // namespace orvane::fuzzing
