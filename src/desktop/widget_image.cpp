/*
 * Lays the tree out in points, paints it into a cairo image in pixels, and returns the image only
 * when cairo reports success.
 */
#include "desktop/widget_image.hpp"

#include <stdexcept>
#include <string>

#include "render/image_formats.hpp"
#include "render/layout.hpp"
#include "render/painter.hpp"

namespace orvane::desktop {

render::SurfacePtr widgetImage(const views::Node& tree, catalogue::WidgetFamily family, int scale,
                               const render::Typesetter& typesetter) {
  const render::WidgetLayout layout = render::layoutWidget(tree, family, typesetter);
  const render::Size size = layout.geometry.size;
  render::SurfacePtr image(cairo_image_surface_create(CAIRO_FORMAT_ARGB32,
                                                      render::pixelLength(size.width, scale),
                                                      render::pixelLength(size.height, scale)));
  cairo_t* cr = cairo_create(image.get());
  cairo_scale(cr, scale, scale);
  render::paintWidget(cr, layout);
  // Cairo errors stick to the context, so this one check also covers a failed image or context; it
  // must come before the destroy.
  const cairo_status_t status = cairo_status(cr);
  cairo_destroy(cr);
  if (status != CAIRO_STATUS_SUCCESS) {
    throw std::runtime_error(std::string("drawing failed: ") + cairo_status_to_string(status));
  }
  cairo_surface_flush(image.get());
  // Set only after painting: set earlier it would multiply with cairo_scale, and scale 2 would
  // draw at 4.
  cairo_surface_set_device_scale(image.get(), scale, scale);
  return image;
}

}  // namespace orvane::desktop
