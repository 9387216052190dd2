/*
 * Gives each family its tile size and leaves margin and corner radius at their defaults.
 */
#include "render/widget_geometry.hpp"

namespace orvane::render {

WidgetGeometry widgetGeometry(catalogue::WidgetFamily family) {
  switch (family) {
    case catalogue::WidgetFamily::systemSmall:
      return WidgetGeometry{{170, 170}};
    case catalogue::WidgetFamily::systemMedium:
      return WidgetGeometry{{364, 170}};
    case catalogue::WidgetFamily::systemLarge:
      // Large shares the return below the switch.
      break;
  }
  return WidgetGeometry{{364, 382}};
}

}  // namespace orvane::render
