// Drawing one widget: its view described from a snapshot of a generated store (100 records per
// directory), laid out, and painted to a PNG at two pixels per point; and the layout alone. One
// case per widget and family.
#include <benchmark/benchmark.h>

#include "bench_stores.hpp"
#include "catalogue/orvane_widgets.hpp"
#include "records/date.hpp"
#include "render/render.hpp"

namespace orvane::bench {
namespace {

using catalogue::WidgetFamily;

// One widget at one size; kind is both the key for the catalogue lookup and part of the
// benchmark's name.
struct Case {
  const char* kind;
  WidgetFamily family;
};

// Each row is registered twice, painted and layout only, so these 13 rows make 26 benchmarks.
constexpr Case kCases[] = {
    {"AgentStatusWidget", WidgetFamily::systemSmall},
    {"AgentStatusWidget", WidgetFamily::systemMedium},
    {"FeedHighlightsWidget", WidgetFamily::systemMedium},
    {"FeedHighlightsWidget", WidgetFamily::systemLarge},
    {"NewsDigestWidget", WidgetFamily::systemMedium},
    {"NewsDigestWidget", WidgetFamily::systemLarge},
    {"PipelineTriggerWidget", WidgetFamily::systemSmall},
    {"PipelineTriggerWidget", WidgetFamily::systemMedium},
    {"ToDoFocusWidget", WidgetFamily::systemSmall},
    {"ToDoFocusWidget", WidgetFamily::systemMedium},
    {"CustomizableWidget", WidgetFamily::systemSmall},
    {"CustomizableWidget", WidgetFamily::systemMedium},
    {"CustomizableWidget", WidgetFamily::systemLarge},
};

// Built on the first call from a running case, not at registration, so merely listing the
// benchmarks generates no store. The fixed clock gives every run the same present moment.
const catalogue::HostEnvironment& environment() {
  static const catalogue::HostEnvironment env{
      benchStore(100), catalogue::Clock::fixed(records::Date::fromUnixSeconds(1772352000))};
  return env;
}

// One instance serves all cases, so its construction is not paid again in each iteration.
const render::Typesetter& typesetter() {
  static const render::Typesetter shared;
  return shared;
}

// With paint false the loop stops at the layout, so the gap between a widget's PNG and Layout
// times is the cost of encodeWidget.
void drawWidget(benchmark::State& state, Case c, bool paint) {
  const auto* widget = catalogue::widgetOfKind(c.kind);
  // Returning before the loop reports this case as an error while the other cases still run.
  if (!widget || !widget->snapshot || !widget->content) {
    state.SkipWithError("the widget is not in the bundle yet");
    return;
  }
  const auto& env = environment();
  // Taken once outside the loop, so the time for the snapshot is not counted; describing the view
  // with content is, in every iteration.
  const auto entry = widget->snapshot(catalogue::TimelineContext{c.family, false}, env);
  for (auto _ : state) {
    auto layout =
        render::layoutWidget(widget->content(entry, c.family, env), c.family, typesetter());
    if (paint) {
      auto png = render::encodeWidget(layout, render::ImageFormat::png, 2);
      benchmark::DoNotOptimize(png);
    }
    // Keeps the layout observable, so that the compiler cannot drop the work when nothing is
    // painted.
    benchmark::DoNotOptimize(layout);
  }
}

// The initializer runs during static initialization, which puts the cases in the library's list
// before main runs them; the bool itself carries no information.
const bool kRegistered = [] {
  for (const Case& c : kCases) {
    // Gives names such as PNG/AgentStatusWidget/ followed by the family's name, so a filter can
    // pick a stage, a widget or a size.
    const std::string name =
        std::string(c.kind) + "/" + std::string(catalogue::familyName(c.family));
    benchmark::RegisterBenchmark(("PNG/" + name).c_str(), drawWidget, c, true)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("Layout/" + name).c_str(), drawWidget, c, false)
        ->Unit(benchmark::kMillisecond);
  }
  return true;
}();

}  // namespace
}  // namespace orvane::bench
