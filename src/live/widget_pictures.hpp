#pragma once
// The pictures of a widget's version, drawn once: PNG at scale 2 and the tap regions of the same
// layout, and, only when it is asked for, the SVG of the same tree. One painter per thread that
// draws; it keeps its typesetter between drawings.
#include <memory>
#include <string>
#include <vector>

#include "catalogue/widget_family.hpp"
#include "render/geometry.hpp"
#include "render/tap_regions.hpp"
#include "render/typesetter.hpp"
#include "views/node.hpp"

namespace orvane::live {

struct WidgetPictures {
  std::shared_ptr<const std::string> png;  // scale 2
  render::Size size;
  std::vector<render::TapRegion> taps;
  std::shared_ptr<const views::Node> tree = {};  // what they were drawn from
};

class WidgetPainter {
 public:
  // The painter of the calling thread, made when it first draws.
  static WidgetPainter& ofThisThread();

  // Throws std::runtime_error when cairo cannot draw (out of memory).
  WidgetPictures draw(const views::Node& tree, catalogue::WidgetFamily family);
  std::string png(const views::Node& tree, catalogue::WidgetFamily family);
  std::string svg(const views::Node& tree, catalogue::WidgetFamily family);

 private:
  const render::Typesetter& typesetter();
  std::unique_ptr<render::Typesetter> typesetter_;  // made on the worker that first draws
};

}  // namespace orvane::live
