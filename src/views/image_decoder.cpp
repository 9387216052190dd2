#include "views/image_decoder.hpp"

#include <gdk-pixbuf/gdk-pixbuf.h>

#include <memory>

namespace orvane::views {
namespace {

struct ObjectUnref {
  void operator()(gpointer object) const { g_object_unref(object); }
};
using Loader = std::unique_ptr<GdkPixbufLoader, ObjectUnref>;

// Copies 8-bit RGB or RGBA rows into tightly packed RGBA (gdk-pixbuf's alpha is not
// premultiplied, as DecodedImage wants).
std::optional<DecodedImage> toRGBA(const GdkPixbuf* pixbuf) {
  const int width = gdk_pixbuf_get_width(pixbuf);
  const int height = gdk_pixbuf_get_height(pixbuf);
  const int channels = gdk_pixbuf_get_n_channels(pixbuf);
  const int rowstride = gdk_pixbuf_get_rowstride(pixbuf);
  if (gdk_pixbuf_get_colorspace(pixbuf) != GDK_COLORSPACE_RGB ||
      gdk_pixbuf_get_bits_per_sample(pixbuf) != 8 || (channels != 3 && channels != 4) ||
      width <= 0 || height <= 0) {
    return std::nullopt;
  }
  const guint8* pixels = gdk_pixbuf_read_pixels(pixbuf);
  DecodedImage image;
  image.pixelWidth = width;
  image.pixelHeight = height;
  image.rgba.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
  uint8_t* out = image.rgba.data();
  for (int y = 0; y < height; ++y) {
    const guint8* row = pixels + static_cast<std::size_t>(y) * static_cast<std::size_t>(rowstride);
    for (int x = 0; x < width; ++x) {
      const guint8* p = row + static_cast<std::size_t>(x) * static_cast<std::size_t>(channels);
      *out++ = p[0];
      *out++ = p[1];
      *out++ = p[2];
      *out++ = channels == 4 ? p[3] : 255;
    }
  }
  return image;
}

}  // namespace

std::optional<DecodedImage> decodeImage(std::string_view bytes) {
  if (bytes.empty()) return std::nullopt;
  Loader loader(gdk_pixbuf_loader_new());
  if (!loader) return std::nullopt;
  GError* error = nullptr;
  const bool written = gdk_pixbuf_loader_write(
      loader.get(), reinterpret_cast<const guchar*>(bytes.data()), bytes.size(), &error);
  g_clear_error(&error);
  // Closing is needed in every case; it also reports data that ended early or is corrupt.
  const bool closed = gdk_pixbuf_loader_close(loader.get(), &error);
  g_clear_error(&error);
  if (!written || !closed) return std::nullopt;
  const GdkPixbuf* pixbuf = gdk_pixbuf_loader_get_pixbuf(loader.get());
  if (!pixbuf) return std::nullopt;
  return toRGBA(pixbuf);
}

}  // namespace orvane::views
