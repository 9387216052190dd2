/*
 * Judges widget entries against what the test store can have written. The checks parse a
 * generation, and where there is one a position, out of a text in the record, then recompute the
 * other fields with the functions the writer uses, so a value from another write shows as a
 * mismatch. The public overloads build on each other: JSON text is decoded to an entry, a timeline
 * is reduced to its single entry, and both end in the overload that dispatches to check. An empty
 * result means consistent; the first mismatch found is the one returned.
 */
#include "concurrency/generation_checks.hpp"

#include <cstdio>
#include <optional>

#include "concurrency/generation_store.hpp"
#include "records/parse.hpp"

namespace orvane::testing {
namespace {

// The generation and position a "gen-N-<what>-K" text names.
struct Origin {
  int gen = 0, position = 0;
};

// The trailing %c catches leftover text: a clean match converts two values, while "gen-7-item-2x"
// converts three. sscanf alone would still accept "gen-07-item-2", so the text is rebuilt from the
// numbers and compared.
std::optional<Origin> originOf(const std::string& text, const char* what) {
  Origin o;
  char tail = 0;
  const std::string pattern = std::string("gen-%d-") + what + "-%d%c";
  if (std::sscanf(text.c_str(), pattern.c_str(), &o.gen, &o.position, &tail) != 2) {
    return std::nullopt;
  }
  if (text != "gen-" + std::to_string(o.gen) + "-" + what + "-" + std::to_string(o.position)) {
    return std::nullopt;
  }
  return o;
}

std::string name(const char* what, const Origin& o) {
  return "gen-" + std::to_string(o.gen) + "-" + what + "-" + std::to_string(o.position);
}

// Name and count come from one preferences value, so they must belong to the same generation. For
// "gen-7-agent-0" the count has to be 1 + 7 % 3 = 2; a missing name is accepted only with a count
// of zero.
std::string check(const timelines::AgentStatusEntry& e) {
  if (!e.topRunningAgentName) return e.runningAgentsCount == 0 ? "" : "a count without a name";
  const auto o = originOf(*e.topRunningAgentName, "agent");
  if (!o || o->position != 0) return "not a first running agent: " + *e.topRunningAgentName;
  if (e.runningAgentsCount != generation::runningAgents(o->gen)) {
    return "the count is not that of generation " + std::to_string(o->gen);
  }
  return "";
}

// Each item is held only to its own generation, because items are separate files and a list may
// span several writes. Item 3 must be a favourite without a thumbnail, item 0 the reverse.
std::string check(const timelines::FeedHighlightEntry& e) {
  if (e.items.size() > timelines::kFeedHighlightLimit) return "more than four items";
  for (std::size_t i = 0; i < e.items.size(); ++i) {
    const auto& item = e.items[i];
    const auto o = originOf(item.title, "item");
    if (!o) return "not a written item: " + item.title;
    if (item.id != generation::id(o->gen, o->position) ||
        item.createdAt != generation::itemDate(o->gen, o->position) ||
        item.contentIcon != name("icon", *o) || item.isFavorite != (o->position % 2 == 1) ||
        item.thumbnailFileName.has_value() != (o->position == 0)) {
      return "item " + item.title + " mixes generations";
    }
    if (i > 0 && e.items[i - 1].createdAt < item.createdAt) return "items not newest first";
  }
  return "";
}

// A missing headline is accepted only if summary, count and findings are empty too. The writer
// gives digests no thumbnail, so one here is an error.
std::string check(const timelines::NewsDigestEntry& e) {
  if (!e.headline) {
    return e.summary || e.sourceCount != 0 || !e.keyFindings.empty() ? "fields without a digest"
                                                                     : "";
  }
  const auto o = originOf(*e.headline, "digest");
  if (!o) return "not a written digest: " + *e.headline;
  if (e.summary != name("summary", *o) ||
      e.sourceCount != generation::sourceCount(o->gen, o->position) ||
      e.keyFindings != std::vector<std::string>{name("finding", *o)} || e.thumbnailFileName) {
    return "digest " + *e.headline + " mixes generations";
  }
  return "";
}

// The favourites sit in one preferences value, so the first name fixes the generation for the
// whole list. Generation 9 must have 1 + 9 % 5 = 5 pipelines, numbered 0 to 4 in that order.
std::string check(const timelines::PipelineTriggerEntry& e) {
  const auto pipelines = e.pipelines.toVector();
  if (pipelines.size() != e.pipelines.size()) return "the list walks to another length";
  if (pipelines.empty()) return "";
  const auto first = originOf(pipelines.front().name, "pipeline");
  if (!first) return "not a written pipeline: " + pipelines.front().name;
  const int gen = first->gen;
  if (static_cast<int>(pipelines.size()) != generation::pipelineCount(gen)) {
    return "not the pipelines of one generation";
  }
  for (std::size_t k = 0; k < pipelines.size(); ++k) {
    const Origin o{gen, static_cast<int>(k)};
    if (pipelines[k].name != name("pipeline", o) ||
        pipelines[k].id != generation::id(gen, o.position) || pipelines[k].description ||
        pipelines[k].isFavorite) {
      return "pipeline " + std::to_string(k) + " is not that of generation " + std::to_string(gen);
    }
  }
  return "";
}

std::string check(const timelines::ToDoFocusEntry& e) {
  if (e.tasks.size() > timelines::kFocusTaskLimit) return "more than six tasks";
  for (std::size_t i = 0; i < e.tasks.size(); ++i) {
    const auto& t = e.tasks[i];
    const auto o = originOf(t.title, "task");
    if (!o) return "not a written task: " + t.title;
    // Positions run on across projects with four tasks in each, so the remainder gives the
    // priority: task 6 is the third of project 1 and expects value 2, written as "High".
    const auto priority = static_cast<records::ToDoPriorityMock>(o->position % 4);
    if (t.id != generation::id(o->gen, o->position) || t.priority != priority ||
        t.status != records::ToDoStatusMock::active) {
      return "task " + t.title + " mixes generations";
    }
    if (i > 0 && e.tasks[i - 1].priority < t.priority) return "tasks not most urgent first";
  }
  return "";
}

// Design and snapshot are two files written one after the other, so each is checked against its
// own generation number and the two may differ.
std::string check(const customizable::CustomizableWidgetEntry& e) {
  if (!e.config) return e.snapshot ? "a snapshot without a design" : "";
  const auto& c = *e.config;
  int gen = 0;
  if (std::sscanf(c.name.c_str(), "gen-%d", &gen) != 1 || c.name != "gen-" + std::to_string(gen)) {
    return "not a written design: " + c.name;
  }
  if (c.id != "stress" || c.refreshCadence != gen + 1 || c.sections.size() != 2 ||
      c.sections[0].label != c.name || c.sections[1].maxItems != 2) {
    return "design " + c.name + " mixes generations";
  }
  if (!e.snapshot) return "";
  const auto& s = *e.snapshot;
  int sgen = 0;
  if (std::sscanf(s.configId.c_str(), "gen-%d", &sgen) != 1) return "not a written snapshot";
  const std::string g = "gen-" + std::to_string(sgen);
  if (s.configId != g || s.lastRefreshed.sinceReference != sgen || s.sections.size() != 2 ||
      s.sections.at("m").metricValue != g ||
      s.sections.at("l").listItems != std::vector<std::string>{g, g}) {
    return "snapshot " + s.configId + " mixes generations";
  }
  return "";
}

// Cases follow the order of the alternatives in AnyEntry, so reordering those changes which
// interval is expected. A design of generation 9 has cadence 10, hence a reload ten seconds after
// now; without a design it is an hour.
double reloadSeconds(const catalogue::AnyEntry& entry) {
  switch (entry.index()) {
    case 0:
      return 5 * 60;
    case 1:
      return 15 * 60;
    case 2:
      return 30 * 60;
    case 3:
      return 60 * 60;
    case 4:
      return 15 * 60;
    default: {
      const auto& e = std::get<customizable::CustomizableWidgetEntry>(entry);
      return e.config ? e.config->refreshCadence : 3600;
    }
  }
}

}  // namespace

std::string inconsistency(const catalogue::AnyEntry& entry) {
  return std::visit([](const auto& e) { return check(e); }, entry);
}

std::string inconsistency(std::string_view kind, const std::string& entryJson) {
  const auto* widget = catalogue::widgetOfKind(kind);
  if (widget == nullptr) return "no widget of the bundle has the kind " + std::string(kind);
  // The placeholder reads nothing; it only says which entry type the widget's entries are.
  const catalogue::HostEnvironment env{{}, catalogue::Clock::fixed(records::Date{0})};
  const auto shape = widget->placeholder({widget->supportedFamilies.front(), false}, env);
  return std::visit(
      [&](const auto& placeholder) {
        using Entry = std::decay_t<decltype(placeholder)>;
        // Wrapping the decoded value in AnyEntry sends it through the same checks as an entry held
        // in memory.
        const auto entry = records::decodeJSON<Entry>(
            entryJson, records::CodingOptions{records::DateStrategy::iso8601});
        if (!entry) return "not an entry of " + std::string(kind) + ": " + entryJson;
        return inconsistency(catalogue::AnyEntry(*entry));
      },
      shape);
}

std::string inconsistency(const catalogue::Timeline<catalogue::AnyEntry>& timeline,
                          records::Date now) {
  if (timeline.entries.size() != 1) return "not a timeline of one entry";
  // The entry is judged before the date, so a mixed record is reported as such and not as a wrong
  // interval.
  if (std::string wrong = inconsistency(timeline.entries.front()); !wrong.empty()) return wrong;
  if (timeline.policy.after != now.adding(reloadSeconds(timeline.entries.front()))) {
    return "the reload date is not the interval after now";
  }
  return "";
}

}  // namespace orvane::testing
