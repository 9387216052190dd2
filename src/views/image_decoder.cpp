#include "views/image_decoder.hpp"

#include <dlfcn.h>
#include <gdk-pixbuf/gdk-pixbuf.h>

#include <memory>

#include "views/png_decoder.hpp"

namespace orvane::views {
namespace {

// gdk-pixbuf (and the GLib and GIO it stands on) is opened on the first image it decodes: a
// request that shows no image, or only PNG images, never loads it.
struct Pixbuf {
  decltype(&gdk_pixbuf_loader_new) loaderNew = nullptr;
  decltype(&gdk_pixbuf_loader_new_with_type) loaderNewWithType = nullptr;
  decltype(&gdk_pixbuf_loader_write) loaderWrite = nullptr;
  decltype(&gdk_pixbuf_loader_close) loaderClose = nullptr;
  decltype(&gdk_pixbuf_loader_get_pixbuf) loaderGetPixbuf = nullptr;
  decltype(&gdk_pixbuf_get_width) width = nullptr;
  decltype(&gdk_pixbuf_get_height) height = nullptr;
  decltype(&gdk_pixbuf_get_n_channels) channels = nullptr;
  decltype(&gdk_pixbuf_get_rowstride) rowstride = nullptr;
  decltype(&gdk_pixbuf_get_colorspace) colorspace = nullptr;
  decltype(&gdk_pixbuf_get_bits_per_sample) bitsPerSample = nullptr;
  decltype(&gdk_pixbuf_read_pixels) readPixels = nullptr;
  decltype(&g_object_unref) unref = nullptr;
  decltype(&g_error_free) errorFree = nullptr;
};

template <class F>
bool resolve(void* library, const char* name, F& out) {
  out = reinterpret_cast<F>(::dlsym(library, name));
  return out != nullptr;
}

Pixbuf openPixbuf() {
  Pixbuf p;
  void* library = ::dlopen("libgdk_pixbuf-2.0.so.0", RTLD_NOW | RTLD_LOCAL);
  if (!library) return p;
  // The GObject and GLib entry points are found through gdk-pixbuf's own dependencies.
  const bool all = resolve(library, "gdk_pixbuf_loader_new", p.loaderNew) &&
                   resolve(library, "gdk_pixbuf_loader_new_with_type", p.loaderNewWithType) &&
                   resolve(library, "gdk_pixbuf_loader_write", p.loaderWrite) &&
                   resolve(library, "gdk_pixbuf_loader_close", p.loaderClose) &&
                   resolve(library, "gdk_pixbuf_loader_get_pixbuf", p.loaderGetPixbuf) &&
                   resolve(library, "gdk_pixbuf_get_width", p.width) &&
                   resolve(library, "gdk_pixbuf_get_height", p.height) &&
                   resolve(library, "gdk_pixbuf_get_n_channels", p.channels) &&
                   resolve(library, "gdk_pixbuf_get_rowstride", p.rowstride) &&
                   resolve(library, "gdk_pixbuf_get_colorspace", p.colorspace) &&
                   resolve(library, "gdk_pixbuf_get_bits_per_sample", p.bitsPerSample) &&
                   resolve(library, "gdk_pixbuf_read_pixels", p.readPixels) &&
                   resolve(library, "g_object_unref", p.unref) &&
                   resolve(library, "g_error_free", p.errorFree);
  return all ? p : Pixbuf{};
}

const Pixbuf& pixbuf() {
  static const Pixbuf instance = openPixbuf();
  return instance;
}

struct ObjectUnref {
  void operator()(gpointer object) const { pixbuf().unref(object); }
};
using Loader = std::unique_ptr<GdkPixbufLoader, ObjectUnref>;

void clearError(GError*& error) {
  if (error) pixbuf().errorFree(error);
  error = nullptr;
}

// The loader of the formats thumbnails come in, named by their signature: asked for by name, it
// spares gdk-pixbuf guessing the type through the system's MIME database, which takes longer
// than decoding a thumbnail. Any other bytes are left to gdk-pixbuf's own guess.
const char* formatSignedBy(std::string_view bytes) {
  if (bytes.starts_with("\x89PNG\r\n\x1a\n")) return "png";
  if (bytes.starts_with("\xFF\xD8\xFF")) return "jpeg";
  if (bytes.starts_with("GIF87a") || bytes.starts_with("GIF89a")) return "gif";
  if (bytes.size() >= 12 && bytes.starts_with("RIFF") && bytes.substr(8, 4) == "WEBP") {
    return "webp";
  }
  return nullptr;
}

Loader loaderFor(const Pixbuf& p, std::string_view bytes) {
  if (const char* format = formatSignedBy(bytes)) {
    GError* error = nullptr;
    Loader loader(p.loaderNewWithType(format, &error));
    clearError(error);
    if (loader) return loader;
  }
  return Loader(p.loaderNew());
}

// Copies 8-bit RGB or RGBA rows into tightly packed RGBA (gdk-pixbuf's alpha is not
// premultiplied, as DecodedImage wants).
std::optional<DecodedImage> toRGBA(const Pixbuf& p, const GdkPixbuf* pixbuf) {
  const int width = p.width(pixbuf);
  const int height = p.height(pixbuf);
  const int channels = p.channels(pixbuf);
  const int rowstride = p.rowstride(pixbuf);
  if (p.colorspace(pixbuf) != GDK_COLORSPACE_RGB || p.bitsPerSample(pixbuf) != 8 ||
      (channels != 3 && channels != 4) || width <= 0 || height <= 0) {
    return std::nullopt;
  }
  const guint8* pixels = p.readPixels(pixbuf);
  DecodedImage image;
  image.pixelWidth = width;
  image.pixelHeight = height;
  image.rgba.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
  uint8_t* out = image.rgba.data();
  for (int y = 0; y < height; ++y) {
    const guint8* row = pixels + static_cast<std::size_t>(y) * static_cast<std::size_t>(rowstride);
    for (int x = 0; x < width; ++x) {
      const guint8* px = row + static_cast<std::size_t>(x) * static_cast<std::size_t>(channels);
      *out++ = px[0];
      *out++ = px[1];
      *out++ = px[2];
      *out++ = channels == 4 ? px[3] : 255;
    }
  }
  return image;
}

}  // namespace

std::optional<DecodedImage> decodeImage(std::string_view bytes) {
  if (hasPngSignature(bytes)) return decodePng(bytes);
  return decodeWithImageLoaders(bytes);
}

std::optional<DecodedImage> decodeWithImageLoaders(std::string_view bytes) {
  if (bytes.empty()) return std::nullopt;
  const Pixbuf& p = pixbuf();
  if (!p.loaderNew) return std::nullopt;  // without the library no image can be decoded
  const Loader loader = loaderFor(p, bytes);
  if (!loader) return std::nullopt;
  GError* error = nullptr;
  const bool written = p.loaderWrite(loader.get(), reinterpret_cast<const guchar*>(bytes.data()),
                                     bytes.size(), &error);
  clearError(error);
  // Closing is needed in every case; it also reports data that ended early or is corrupt.
  const bool closed = p.loaderClose(loader.get(), &error);
  clearError(error);
  if (!written || !closed) return std::nullopt;
  const GdkPixbuf* decoded = p.loaderGetPixbuf(loader.get());
  if (!decoded) return std::nullopt;
  return toRGBA(p, decoded);
}

}  // namespace orvane::views
