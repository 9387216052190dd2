#pragma once
// The pipeline widget's provider: every stored favourite pipeline, in stored order.
#include <cstddef>

#include "records/pipeline.hpp"
#include "records/record_list.hpp"
#include "timelines/app_intent_provider.hpp"

namespace orvane::timelines {

// How many of the stored pipelines an entry holds in memory: as many as a view shows. The rest
// are read again from the preferences whenever the list is walked in full (to print it).
inline constexpr std::size_t kHeldPipelines = 3;

struct PipelineTriggerEntry {
  records::Date date;
  catalogue::ConfigurationAppIntent configuration;
  records::RecordList<records::PipelineMock> pipelines;  // head() holds the first kHeldPipelines
};

inline constexpr std::string_view kFavoritePipelinesKey = "favoritePipelines";

PipelineTriggerEntry loadPipelineTriggerEntry(const catalogue::HostEnvironment& env);

PipelineTriggerEntry pipelineTriggerPlaceholder(records::Date now);

using PipelineTriggerProvider =
    AppIntentTimelineProvider<PipelineTriggerEntry, &pipelineTriggerPlaceholder,
                              &loadPipelineTriggerEntry, 60>;

}  // namespace orvane::timelines

namespace orvane::records {
template <>
struct RecordFields<timelines::PipelineTriggerEntry> {
  using R = timelines::PipelineTriggerEntry;
  static constexpr auto fields =
      std::make_tuple(field("date", &R::date), field("configuration", &R::configuration),
                      field("pipelines", &R::pipelines));
};
}  // namespace orvane::records
