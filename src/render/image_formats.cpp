/*
 * Turns a laid-out widget into the bytes of a PNG, SVG or PDF. The formats share one drawing step,
 * which scales a cairo context and paints the layout. A PNG is drawn into a pixel surface and
 * encoded afterwards, while the vector formats stream into a string as cairo writes them. Cairo
 * keeps a failure as a status on the object, so it is checked around the drawing and becomes an
 * exception.
 */
#include "render/image_formats.hpp"

#include <cairo-pdf.h>
#include <cairo-svg.h>
#include <cairo.h>

#include <cmath>

#include "render/image_surface.hpp"
#include "render/painter.hpp"
#include "render/png_encoding.hpp"

namespace orvane::render {
namespace {

cairo_status_t appendBytes(void* closure, const unsigned char* data, unsigned int length) {
  static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
  return CAIRO_STATUS_SUCCESS;
}

void check(cairo_status_t status) {
  if (status != CAIRO_STATUS_SUCCESS) {
    throw std::runtime_error(std::string("drawing failed: ") + cairo_status_to_string(status));
  }
}

void draw(cairo_surface_t* surface, const WidgetLayout& layout, double scale) {
  check(cairo_surface_status(surface));
  cairo_t* cr = cairo_create(surface);
  cairo_scale(cr, scale, scale);
  paintWidget(cr, layout);
  // Read before the context is destroyed but checked after, so that a throw here does not leak the
  // context.
  const cairo_status_t status = cairo_status(cr);
  cairo_destroy(cr);
  check(status);
}

}  // namespace

std::optional<ImageFormat> imageFormatNamed(std::string_view name) {
  if (name == "png") return ImageFormat::png;
  if (name == "svg") return ImageFormat::svg;
  if (name == "pdf") return ImageFormat::pdf;
  return std::nullopt;
}

std::string_view imageFormatName(ImageFormat format) {
  switch (format) {
    case ImageFormat::svg:
      return "svg";
    case ImageFormat::pdf:
      return "pdf";
    case ImageFormat::png:
      break;
  }
  return "png";
}

int pixelLength(double points, double scale) {
  // A part pixel rounds up, but rounding noise does not: 100 points at scale 1.1 multiply to just
  // above 110 and give 110, not 111.
  return static_cast<int>(std::ceil(points * scale - 1e-9));
}

std::string encodeWidget(const WidgetLayout& layout, ImageFormat format, double scale) {
  const Size size = layout.geometry.size;
  std::string bytes;
  if (format == ImageFormat::png) {
    SurfacePtr surface(cairo_image_surface_create(
        CAIRO_FORMAT_ARGB32, pixelLength(size.width, scale), pixelLength(size.height, scale)));
    draw(surface.get(), layout, scale);
    return encodePng(surface.get());
  }
  SurfacePtr surface(
      format == ImageFormat::svg
          ? cairo_svg_surface_create_for_stream(appendBytes, &bytes, size.width, size.height)
          : cairo_pdf_surface_create_for_stream(appendBytes, &bytes, size.width, size.height));
  if (format == ImageFormat::svg)
    cairo_svg_surface_set_document_unit(surface.get(), CAIRO_SVG_UNIT_PX);
  // Vector surfaces are sized in points, so `scale` plays no part.
  draw(surface.get(), layout, 1);
  // Finishing makes cairo write out what it still holds; before this `bytes` may be incomplete.
  cairo_surface_finish(surface.get());
  check(cairo_surface_status(surface.get()));
  return bytes;
}

}  // namespace orvane::render
