#pragma once
// The pipeline widget's provider: every stored favourite pipeline, in stored order.
#include <vector>

#include "records/pipeline.hpp"
#include "timelines/app_intent_provider.hpp"

namespace orvane::timelines {

struct PipelineTriggerEntry {
  records::Date date;
  catalogue::ConfigurationAppIntent configuration;
  std::vector<records::PipelineMock> pipelines;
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
