/*
 * Joins each widget's provider and view into a definition whose functions speak AnyEntry, so the
 * host can treat differently typed widgets alike. One factory serves providers that return their
 * results, the other the provider that hands them to a completion. makeBundle calls both, adds
 * gallery texts and families, and OrvaneWidgets keeps the finished list. An entry given to a
 * definition's content function must hold that widget's own entry type, or std::get throws
 * std::bad_variant_access.
 */
#include "catalogue/orvane_widgets.hpp"

#include <optional>
#include <utility>

#include "customizable/widget_provider.hpp"
#include "customizable/widget_view.hpp"
#include "views/widget_views.hpp"

namespace orvane::catalogue {
namespace {

using WF = WidgetFamily;

// `AppIntentConfiguration(kind:intent:provider:content:)`: a new provider value for every request
// (providers have no fields) and a content function that wraps the view in the container
// background.
template <class Provider, auto View>
OrvaneWidgetDefinition appIntentConfiguration(std::string kind) {
  using Entry = typename Provider::Entry;
  OrvaneWidgetDefinition d;
  d.kind = std::move(kind);
  d.configuration = ConfigurationStyle::appIntent;
  d.placeholder = [](const TimelineContext& ctx, const HostEnvironment& env) -> AnyEntry {
    return Provider{}.placeholder(ctx, env);
  };
  d.snapshot = [](const TimelineContext& ctx, const HostEnvironment& env) -> AnyEntry {
    return Provider{}.snapshot(ConfigurationAppIntent{}, ctx, env);
  };
  d.timeline = [](const TimelineContext& ctx, const HostEnvironment& env) {
    Timeline<Entry> t = Provider{}.timeline(ConfigurationAppIntent{}, ctx, env);
    Timeline<AnyEntry> out;
    // Timeline<Entry> does not convert to Timeline<AnyEntry>, so the entries are moved across one
    // by one, in order, and the policy is copied after them.
    for (Entry& e : t.entries) out.entries.emplace_back(std::move(e));
    out.policy = t.policy;
    return out;
  };
  d.content = [](const AnyEntry& entry, WidgetFamily family, const HostEnvironment& env) {
    // View is a template argument, so the lambda captures nothing and the definition holds no
    // state besides its own fields.
    return View(std::get<Entry>(entry), views::ViewEnvironment{family, env})
        .containerBackground(kWidgetContainerBackground);
  };
  return d;
}

// `StaticConfiguration(kind:provider:content:)` for the customizable widget: its provider is built
// for every request with the app group's id, and hands its entry to a completion.
OrvaneWidgetDefinition customizableConfiguration(std::string kind) {
  using customizable::CustomizableWidgetEntry;
  using customizable::CustomizableWidgetProvider;
  OrvaneWidgetDefinition d;
  d.kind = std::move(kind);
  d.configuration = ConfigurationStyle::staticConfiguration;
  d.placeholder = [](const TimelineContext& ctx, const HostEnvironment& env) -> AnyEntry {
    return CustomizableWidgetProvider{env.appGroup.id}.placeholder(ctx, env);
  };
  d.snapshot = [](const TimelineContext& ctx, const HostEnvironment& env) -> AnyEntry {
    // The entry arrives through the callback, so an optional holds it until then. getSnapshot must
    // call the completion before it returns: dereferencing an empty optional below would be
    // undefined behaviour.
    std::optional<AnyEntry> out;
    CustomizableWidgetProvider{env.appGroup.id}.getSnapshot(
        ctx, env, [&](CustomizableWidgetEntry e) { out.emplace(std::move(e)); });
    return std::move(*out);
  };
  d.timeline = [](const TimelineContext& ctx, const HostEnvironment& env) {
    Timeline<AnyEntry> out;
    // Here too the completion has to run before the call returns, since it writes to the local out
    // by reference. If it never ran, the result would be a timeline without entries.
    CustomizableWidgetProvider{env.appGroup.id}.getTimeline(
        ctx, env, [&](Timeline<CustomizableWidgetEntry> t) {
          for (CustomizableWidgetEntry& e : t.entries) out.entries.emplace_back(std::move(e));
          out.policy = t.policy;
        });
    return out;
  };
  // Family and environment are ignored: the view receives the entry alone, so this function cannot
  // vary the layout by size.
  d.content = [](const AnyEntry& entry, WidgetFamily, const HostEnvironment&) {
    return customizable::CustomizableWidgetView(std::get<CustomizableWidgetEntry>(entry))
        .containerBackground(kWidgetContainerBackground);
  };
  return d;
}

// The order of the push_back calls is the widget's index: OrvaneWidgets()[0] is AgentStatusWidget
// and [5] is CustomizableWidget. The fuzz targets choose a widget by that index, and AnyEntry
// lists its entry types in the same order, so keep them in step when adding or moving one.
std::vector<OrvaneWidgetDefinition> makeBundle() {
  std::vector<OrvaneWidgetDefinition> body;
  body.push_back(
      appIntentConfiguration<timelines::AgentStatusProvider, &views::AgentStatusWidgetView>(
          "AgentStatusWidget"));
  // back() is the definition just pushed. The setters edit it in place, and the reference is not
  // kept past the next push_back, which may move the elements.
  body.back()
      .configurationDisplayName("Agent Status")
      .descriptionText("Monitor running Orvane agents.")
      .families({WF::systemSmall, WF::systemMedium});

  body.push_back(
      appIntentConfiguration<timelines::FeedHighlightsProvider, &views::FeedHighlightsWidgetView>(
          "FeedHighlightsWidget"));
  body.back()
      .configurationDisplayName("AI Feed")
      .descriptionText("Recent updates from your AI feed.")
      .families({WF::systemMedium, WF::systemLarge});

  body.push_back(
      appIntentConfiguration<timelines::NewsDigestProvider, &views::NewsDigestWidgetView>(
          "NewsDigestWidget"));
  body.back()
      .configurationDisplayName("News Digest")
      .descriptionText("Latest AI-generated news digest and briefings.")
      .families({WF::systemMedium, WF::systemLarge});

  body.push_back(
      appIntentConfiguration<timelines::PipelineTriggerProvider, &views::PipelineTriggerWidgetView>(
          "PipelineTriggerWidget"));
  body.back()
      .configurationDisplayName("Pipelines")
      .descriptionText("Quick access to your favorite pipelines.")
      .families({WF::systemSmall, WF::systemMedium});

  body.push_back(appIntentConfiguration<timelines::ToDoFocusProvider, &views::ToDoFocusWidgetView>(
      "ToDoFocusWidget"));
  body.back()
      .configurationDisplayName("ToDo Focus")
      .descriptionText("Stay on top of your highest priority tasks.")
      .families({WF::systemSmall, WF::systemMedium});

  OrvaneWidgetDefinition custom = customizableConfiguration("CustomizableWidget");
  custom.configurationDisplayName("Custom Widget")
      .descriptionText("AI-designed widget created with Shapewright.")
      .families({WF::systemSmall, WF::systemMedium, WF::systemLarge});
  body.push_back(std::move(custom));
  return body;
}

}  // namespace

// Built on the first call; C++ makes that initialization safe between threads. The list is const
// afterwards, so references to it and pointers from widgetOfKind stay valid until static
// destruction.
const std::vector<OrvaneWidgetDefinition>& OrvaneWidgets() {
  static const std::vector<OrvaneWidgetDefinition> bundle = makeBundle();
  return bundle;
}

// Compares the whole kind, case included, and the first match wins, so kinds must stay unique.
const OrvaneWidgetDefinition* widgetOfKind(std::string_view kind) {
  for (const auto& d : OrvaneWidgets()) {
    if (d.kind == kind) return &d;
  }
  return nullptr;
}

}  // namespace orvane::catalogue
