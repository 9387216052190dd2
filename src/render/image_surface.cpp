/*
 * Converts packed RGBA bytes with separate alpha into cairo's 32-bit premultiplied pixels, row by
 * row. Size, buffer length and surface status are tested first, and a failed test gives a null
 * pointer.
 */
#include "render/image_surface.hpp"

#include <cstdint>
#include <cstring>

namespace orvane::render {

SurfacePtr imageSurface(const views::DecodedImage& image) {
  const int w = image.pixelWidth, h = image.pixelHeight;
  // These bounds also keep the byte count below within 32 bits: 32767 * 32767 * 4 is 4294705156.
  if (w <= 0 || h <= 0 || w > 32767 || h > 32767) return nullptr;
  if (image.rgba.size() != static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4) {
    return nullptr;
  }
  SurfacePtr surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h));
  if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) return nullptr;
  // Cairo requires a flush before its pixels are touched directly, and mark_dirty afterwards.
  cairo_surface_flush(surface.get());
  unsigned char* data = cairo_image_surface_get_data(surface.get());
  const int stride = cairo_image_surface_get_stride(surface.get());
  for (int y = 0; y < h; ++y) {
    auto* row = reinterpret_cast<uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
    const uint8_t* in = image.rgba.data() + static_cast<std::size_t>(y) * w * 4;
    for (int x = 0; x < w; ++x, in += 4) {
      const uint32_t a = in[3];
      // Adding 127 rounds to nearest: 201 at alpha 128 gives 25855 / 255 = 101, where plain
      // division would give 100.
      const auto premultiply = [a](uint32_t c) { return (c * a + 127) / 255; };
      row[x] =
          (a << 24) | (premultiply(in[0]) << 16) | (premultiply(in[1]) << 8) | premultiply(in[2]);
    }
  }
  cairo_surface_mark_dirty(surface.get());
  return surface;
}

}  // namespace orvane::render
