// Drawing every widget's view of an entry made from fuzz bytes (same input as widget_views): for
// each family the widget supports, the tree is laid out, every frame is a finite rectangle, the
// tap regions are found, and the widget is drawn as SVG and as a PNG at one pixel per point.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

#include "catalogue/orvane_widgets.hpp"
#include "fuzz/entry_from_records.hpp"
#include "fuzz/fixture_store.hpp"
#include "fuzz/property_check.hpp"
#include "fuzz/widget_request.hpp"
#include "render/render.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace orvane;
  const auto request = fuzzing::widgetRequest(data, size);
  if (!request) return 0;
  const std::size_t widget = request->widget;
  const records::Date now = request->now;
  const std::string& json = request->json;

  static const render::Typesetter typesetter;
  const auto& definition = catalogue::OrvaneWidgets()[widget];
  const catalogue::HostEnvironment env{fuzzing::fixtureAppGroup(), catalogue::Clock::fixed(now)};
  const catalogue::AnyEntry entry = fuzzing::entryFromRecords(widget, json, now);
  for (const catalogue::WidgetFamily family : definition.supportedFamilies) {
    const auto layout =
        render::layoutWidget(definition.content(entry, family, env), family, typesetter);
    render::forEachLaidOut(layout.root, [](const render::LaidOutNode& n, int) {
      for (const render::Rect& r : n.layers) {
        if (!std::isfinite(r.x) || !std::isfinite(r.y) || !std::isfinite(r.width) ||
            !std::isfinite(r.height) || r.width < 0 || r.height < 0) {
          fuzzing::fail("a laid-out frame is not a finite rectangle", "");
        }
      }
    });
    (void)render::tapRegions(layout);
    (void)render::encodeWidget(layout, render::ImageFormat::svg);
    (void)render::encodeWidget(layout, render::ImageFormat::png, 1);
  }
  return 0;
}
