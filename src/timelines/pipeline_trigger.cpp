/*
 * Makes the pipeline widget's entry from the preferences, or from one built-in sample that needs
 * no stored data.
 */
#include "timelines/pipeline_trigger.hpp"

#include "timelines/record_readers.hpp"

namespace orvane::timelines {

PipelineTriggerEntry loadPipelineTriggerEntry(const catalogue::HostEnvironment& env) {
  auto pipelines = fromPreferences<records::RecordList<records::PipelineMock>>(env, [&] {
    return readDefaultsArray<records::PipelineMock>(env.appGroup, kFavoritePipelinesKey,
                                                    kHeldPipelines);
  });
  // The clock is asked after the preferences are read, so the date does not precede that read.
  return PipelineTriggerEntry{env.clock.now(), {}, std::move(pipelines)};
}

PipelineTriggerEntry pipelineTriggerPlaceholder(records::Date now) {
  records::PipelineMock pipeline{records::Uuid::random(), "Daily Summarizer", "Summarize AI tasks",
                                 true};
  // The inner braces make a list of this one pipeline.
  return PipelineTriggerEntry{now, {}, {std::move(pipeline)}};
}

}  // namespace orvane::timelines
