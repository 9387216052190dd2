/*
 * Lays out a widget's view tree and encodes it as PNG or SVG. ofThisThread() gives each thread its
 * own painter, whose drawings share one typesetter, made at first use.
 */
#include "live/widget_pictures.hpp"

#include "render/render.hpp"

namespace orvane::live {

WidgetPainter& WidgetPainter::ofThisThread() {
  // Destroyed when its thread ends, so the reference must not be kept beyond that.
  thread_local WidgetPainter painter;
  return painter;
}

const render::Typesetter& WidgetPainter::typesetter() {
  if (!typesetter_) typesetter_ = std::make_unique<render::Typesetter>();
  return *typesetter_;
}

WidgetPictures WidgetPainter::draw(const views::Node& tree, catalogue::WidgetFamily family) {
  // One layout serves the picture, its size and the tap regions, so the three agree.
  const render::WidgetLayout layout = render::layoutWidget(tree, family, typesetter());
  WidgetPictures pictures;
  pictures.png = std::make_shared<const std::string>(
      render::encodeWidget(layout, render::ImageFormat::png, 2));
  pictures.size = layout.geometry.size;
  pictures.taps = render::tapRegions(layout);
  return pictures;
}

std::string WidgetPainter::png(const views::Node& tree, catalogue::WidgetFamily family) {
  return render::encodeWidget(render::layoutWidget(tree, family, typesetter()),
                              render::ImageFormat::png, 2);
}

std::string WidgetPainter::svg(const views::Node& tree, catalogue::WidgetFamily family) {
  return render::encodeWidget(render::layoutWidget(tree, family, typesetter()),
                              render::ImageFormat::svg, 2);
}

}  // namespace orvane::live
