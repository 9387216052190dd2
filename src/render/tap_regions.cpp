/*
 * Walks the laid-out tree once, carrying the rectangle still visible, and gathers link areas and
 * one widget URL. Sorting then puts the links a tap should reach first at the front, with the
 * whole tile as the last resort, so a lookup takes the first region that holds the point.
 */
#include "render/tap_regions.hpp"

#include <algorithm>

namespace orvane::render {
namespace {

struct Found {
  int depth;
  int order;
  TapRegion region;
};

class LinkCollector {
 public:
  std::vector<Found> found;
  std::optional<std::string> widgetURL;

  void visit(const LaidOutNode& node, int depth, const Rect& visible) {
    // Each clip shape narrows what is visible of the layers inside it; its bounding box is
    // close enough for taps.
    Rect inside = visible;
    // Runs from the last modifier to the first, so the last one with a URL wins on a node, and a
    // parent wins over its descendants. A URL modifier holding none leaves the place open.
    for (std::size_t k = node.node->modifiers.size(); k-- > 0;) {
      const views::Modifier& m = node.node->modifiers[k];
      if (std::holds_alternative<views::ClipShape>(m)) inside = inside.intersection(node.layers[k]);
      if (const auto* url = std::get_if<views::WidgetURL>(&m); url && !widgetURL && url->url) {
        widgetURL = url->url;
      }
    }
    if (const auto* link = std::get_if<views::Link>(&node.node->primitive)) {
      const Rect area = node.frame().intersection(visible);
      if (link->destination && !area.isEmpty()) {
        found.push_back({depth, order_++, TapRegion{area, *link->destination}});
      }
    }
    for (const LaidOutNode& child : node.children) visit(child, depth + 1, inside);
    for (const LaidOutNode& overlay : node.overlays) visit(overlay, depth + 1, inside);
  }

 private:
  int order_ = 0;
};

}  // namespace

std::vector<TapRegion> tapRegions(const WidgetLayout& layout) {
  LinkCollector collector;
  const Rect tile = layout.geometry.tile();
  collector.visit(layout.root, 0, tile);
  std::stable_sort(collector.found.begin(), collector.found.end(),
                   [](const Found& a, const Found& b) {
                     // Later visits lie on top, overlays after children. Links with (depth, order)
                     // of (2,0), (3,1), (3,2) come out as (3,2), (3,1), (2,0).
                     return a.depth != b.depth ? a.depth > b.depth : a.order > b.order;
                   });
  std::vector<TapRegion> regions;
  for (Found& f : collector.found) regions.push_back(std::move(f.region));
  if (collector.widgetURL) regions.push_back({tile, *collector.widgetURL});
  return regions;
}

std::optional<std::string> urlAt(const WidgetLayout& layout, Point point) {
  // Every region lies within the tile, so a point outside it needs no tree walk.
  if (!layout.geometry.tile().contains(point)) return std::nullopt;
  for (const TapRegion& region : tapRegions(layout)) {
    if (region.area.contains(point)) return region.url;
  }
  return std::nullopt;
}

}  // namespace orvane::render
