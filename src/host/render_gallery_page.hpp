#pragma once
// The gallery's index.html: every drawn widget with its kind and family, each picture an image
// map whose areas follow the links a tap there would open.
#include <string>
#include <vector>

#include "catalogue/widget_family.hpp"
#include "render/geometry.hpp"
#include "render/tap_regions.hpp"

namespace orvane::host {

struct GalleryTile {
  std::string kind;
  std::string displayName;
  catalogue::WidgetFamily family;
  std::string file;                        // the picture, relative to the page
  render::Size size;                       // in points; the page shows the picture at this size
  std::vector<render::TapRegion> regions;  // in the order a tap tries them
};

// Areas keep the regions' order, so the innermost link wins where areas overlap and the widget
// URL, last, takes the rest of the picture.
std::string galleryPage(const std::vector<GalleryTile>& tiles);

}  // namespace orvane::host
