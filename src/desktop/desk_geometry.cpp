/*
 * Computes positions in one pass over the items: those without a position advance the column being
 * filled, those with one leave it untouched, so the two may overlap, and both kinds are clamped at
 * the end.
 */
#include "desktop/desk_geometry.hpp"

#include <algorithm>

namespace orvane::desktop {

Spot clampOnto(Spot at, Extent size, Extent area) {
  // The outer max decides when the widget is too large: width 300 on an area of 200 gives at most
  // -100, hence 0.
  return {std::max(0, std::min(at.x, area.width - size.width)),
          std::max(0, std::min(at.y, area.height - size.height))};
}

std::vector<Standing> arrange(const std::vector<PlacedItem>& items,
                              const std::vector<OutputArea>& outputs) {
  std::vector<Standing> standings;
  if (outputs.empty()) return standings;
  const Extent first = outputs.front().area;
  // The column being filled: its right edge, the next free top, and its left edge so far.
  int columnRight = first.width - kEdgeGap;
  int columnLeft = columnRight;
  int nextTop = kEdgeGap;
  bool columnEmpty = true;
  for (const PlacedItem& item : items) {
    Standing standing;
    if (item.position) {
      if (item.output) {
        const auto named = std::find_if(outputs.begin(), outputs.end(), [&](const OutputArea& o) {
          return o.name == *item.output;
        });
        if (named != outputs.end()) standing.output = named - outputs.begin();
      }
      standing.at = *item.position;
    } else {
      // An empty column takes an item of any height. On an area 600 high the limit is 576: after a
      // 300 high item the next top is 340, and a second would end at 640, so it opens a new
      // column.
      if (!columnEmpty && nextTop + item.size.height > first.height - kEdgeGap) {
        columnRight = columnLeft - kWidgetGap;
        columnLeft = columnRight;
        nextTop = kEdgeGap;
        columnEmpty = true;
      }
      standing.at = {columnRight - item.size.width, nextTop};
      // The widest item so far sets where the next column may begin.
      columnLeft = std::min(columnLeft, standing.at.x);
      nextTop += item.size.height + kWidgetGap;
      columnEmpty = false;
    }
    standing.at = clampOnto(standing.at, item.size, outputs[standing.output].area);
    standings.push_back(standing);
  }
  return standings;
}

}  // namespace orvane::desktop
