#include "views/image_decoder.hpp"

#include <dlfcn.h>
#include <gdk-pixbuf/gdk-pixbuf.h>

#include <cstdint>
#include <memory>
#include <new>
#include <optional>
#include <string>

#include "views/downscaler.hpp"
#include "views/image_size.hpp"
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
  decltype(&gdk_pixbuf_loader_set_size) loaderSetSize = nullptr;
  decltype(&g_signal_connect_data) connect = nullptr;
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
                   resolve(library, "gdk_pixbuf_loader_set_size", p.loaderSetSize) &&
                   resolve(library, "g_signal_connect_data", p.connect) &&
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

// The loader of the formats thumbnails come in, named by their signature. Only raster formats
// whose loaders tell the image's size before they build it are read: that size is refused when
// too large (below), so no loader builds an image a header merely claims. Other bytes (SVG,
// icons, pixmaps) are not an image here; asked for by name, the loader also spares gdk-pixbuf
// guessing the type through the system's MIME database, which takes longer than decoding.
const char* formatSignedBy(std::string_view bytes) {
  if (bytes.starts_with("\x89PNG\r\n\x1a\n")) return "png";
  if (bytes.starts_with("\xFF\xD8\xFF")) return "jpeg";
  if (bytes.starts_with("GIF87a") || bytes.starts_with("GIF89a")) return "gif";
  if (bytes.size() >= 12 && bytes.starts_with("RIFF") && bytes.substr(8, 4) == "WEBP") {
    return "webp";
  }
  return nullptr;
}

uint32_t littleEndian(std::string_view bytes, std::size_t at, std::size_t length) {
  uint32_t v = 0;
  for (std::size_t i = length; i-- > 0;) v = (v << 8) | static_cast<uint8_t>(bytes[at + i]);
  return v;
}

// The size the first chunk of a WebP file declares (a canvas, a lossless or a lossy image), read
// here because the system's WebP loader builds the image before it tells the size.
std::optional<PixelSize> webpDeclaredSize(std::string_view bytes) {
  if (bytes.size() < 30) return std::nullopt;
  const std::string_view chunk = bytes.substr(12, 4);
  if (chunk == "VP8X") {
    return PixelSize{static_cast<int>(littleEndian(bytes, 24, 3)) + 1,
                     static_cast<int>(littleEndian(bytes, 27, 3)) + 1};
  }
  if (chunk == "VP8L" && static_cast<uint8_t>(bytes[20]) == 0x2f) {
    const uint32_t bits = littleEndian(bytes, 21, 4);
    return PixelSize{static_cast<int>(bits & 0x3fff) + 1,
                     static_cast<int>((bits >> 14) & 0x3fff) + 1};
  }
  if (chunk == "VP8 " && bytes.substr(23, 3) == "\x9d\x01\x2a") {
    return PixelSize{static_cast<int>(littleEndian(bytes, 26, 2) & 0x3fff),
                     static_cast<int>(littleEndian(bytes, 28, 2) & 0x3fff)};
  }
  return std::nullopt;
}

// A GIF up to the end of its first image, the only one shown; none when that image declares more
// pixels than the loaders may build. The system's GIF loader tells the screen's size only, and
// builds every image the file holds, each of the size it declares.
std::optional<std::string_view> gifFirstImage(std::string_view bytes) {
  std::size_t at = 13;  // header and screen
  if (bytes.size() < at) return bytes;
  const auto colourTable = [](uint8_t flags) -> std::size_t {
    return (flags & 0x80) ? std::size_t{3} << ((flags & 7) + 1) : 0;
  };
  at += colourTable(static_cast<uint8_t>(bytes[10]));
  const auto skipSubBlocks = [&](std::size_t& i) {
    while (i < bytes.size()) {
      const std::size_t length = static_cast<uint8_t>(bytes[i]);
      ++i;
      if (length == 0) return true;
      i += length;
    }
    return false;
  };
  while (at < bytes.size()) {
    const auto block = static_cast<uint8_t>(bytes[at]);
    if (block == 0x21) {  // an extension: label, then data blocks
      at += 2;
      if (!skipSubBlocks(at)) return bytes;
    } else if (block == 0x2c) {  // an image: place and size, flags, colours, data blocks
      if (at + 10 > bytes.size()) return bytes;
      if (!acceptableImageSize(littleEndian(bytes, at + 5, 2), littleEndian(bytes, at + 7, 2),
                               kMostWholePixels)) {
        return std::nullopt;
      }
      at += 10 + colourTable(static_cast<uint8_t>(bytes[at + 9])) + 1;  // and the code size
      if (!skipSubBlocks(at)) return bytes;
      return bytes.substr(0, at);
    } else {
      return bytes;  // the end, or bytes the loader judges
    }
  }
  return bytes;
}

Loader loaderFor(const Pixbuf& p, const char* format) {
  GError* error = nullptr;
  Loader loader(p.loaderNewWithType(format, &error));
  clearError(error);
  return loader;
}

// What the loader told of the image's size, and what was made of it.
struct Sizing {
  int cover = 0;
  PixelSize declared;
  PixelSize target;
  bool told = false;
  bool refused = false;
};

// Called by the loader once it knows the image's size and before it builds the image (but for
// WebP's, which is why its size is checked beforehand): a size over the limit gets the size 0 by
// 0, which the PNG, JPEG and GIF loaders take as the sign to stop before they allocate; a larger
// one than needed is asked for smaller (JPEG then decodes at an eighth, a quarter or half the size;
// the others are made smaller once built).
void onSizePrepared(GdkPixbufLoader* loader, gint width, gint height, gpointer data) {
  auto& sizing = *static_cast<Sizing*>(data);
  sizing.told = true;
  sizing.declared = {width, height};
  if (width <= 0 || height <= 0 ||
      !acceptableImageSize(static_cast<std::uint64_t>(width), static_cast<std::uint64_t>(height),
                           kMostWholePixels)) {
    sizing.refused = true;
    pixbuf().loaderSetSize(loader, 0, 0);
    return;
  }
  sizing.target = decodedSize(width, height, sizing.cover);
  if (!(sizing.target == sizing.declared)) {
    pixbuf().loaderSetSize(loader, sizing.target.width, sizing.target.height);
  }
}

// Copies 8-bit RGB or RGBA rows into tightly packed RGBA (gdk-pixbuf's alpha is not
// premultiplied, as DecodedImage wants), made smaller to `target` when the loader gave more.
std::optional<DecodedImage> toRGBA(const Pixbuf& p, const GdkPixbuf* pixbuf, const Sizing& sizing) {
  const int width = p.width(pixbuf);
  const int height = p.height(pixbuf);
  const int channels = p.channels(pixbuf);
  const int rowstride = p.rowstride(pixbuf);
  if (p.colorspace(pixbuf) != GDK_COLORSPACE_RGB || p.bitsPerSample(pixbuf) != 8 ||
      (channels != 3 && channels != 4) || width <= 0 || height <= 0) {
    return std::nullopt;
  }
  const guint8* pixels = p.readPixels(pixbuf);
  if (width > sizing.target.width || height > sizing.target.height) {
    Downscaler smaller({width, height}, sizing.target);
    for (int y = 0; y < height; ++y) {
      smaller.add(y, 0, 1,
                  pixels + static_cast<std::size_t>(y) * static_cast<std::size_t>(rowstride), width,
                  channels);
    }
    DecodedImage image = smaller.finish({0, 0, 0, 0});
    image.fileWidth = sizing.declared.width;
    image.fileHeight = sizing.declared.height;
    return image;
  }
  DecodedImage image;
  image.pixelWidth = width;
  image.pixelHeight = height;
  image.fileWidth = sizing.declared.width;
  image.fileHeight = sizing.declared.height;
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

std::optional<DecodedImage> decodeImage(std::string_view bytes, int cover) {
  if (hasPngSignature(bytes)) return decodePng(bytes, cover);
  return decodeWithImageLoaders(bytes, cover);
}

std::optional<DecodedImage> decodeWithImageLoaders(std::string_view bytes, int cover) {
  if (bytes.empty()) return std::nullopt;
  const Pixbuf& p = pixbuf();
  if (!p.loaderNew) return std::nullopt;  // without the library no image can be decoded
  const char* format = formatSignedBy(bytes);
  if (!format) return std::nullopt;
  if (std::string_view(format) == "webp") {
    const auto size = webpDeclaredSize(bytes);
    if (!size || !acceptableImageSize(static_cast<std::uint64_t>(size->width),
                                      static_cast<std::uint64_t>(size->height), kMostWholePixels)) {
      return std::nullopt;
    }
  }
  std::string firstImage;
  if (std::string_view(format) == "gif") {
    const auto cut = gifFirstImage(bytes);
    if (!cut) return std::nullopt;
    if (cut->size() < bytes.size()) {
      firstImage = std::string(*cut) + ";";  // the trailer
      bytes = firstImage;
    }
  }
  const Loader loader = loaderFor(p, format);
  if (!loader) return std::nullopt;
  Sizing sizing;
  sizing.cover = cover;
  p.connect(loader.get(), "size-prepared", G_CALLBACK(onSizePrepared), &sizing, nullptr,
            GConnectFlags{});
  GError* error = nullptr;
  const bool written = p.loaderWrite(loader.get(), reinterpret_cast<const guchar*>(bytes.data()),
                                     bytes.size(), &error);
  clearError(error);
  // Closing is needed in every case; it also reports data that ended early or is corrupt.
  const bool closed = p.loaderClose(loader.get(), &error);
  clearError(error);
  if (!written || !closed || !sizing.told || sizing.refused) return std::nullopt;
  const GdkPixbuf* decoded = p.loaderGetPixbuf(loader.get());
  if (!decoded) return std::nullopt;
  try {
    return toRGBA(p, decoded, sizing);
  } catch (const std::bad_alloc&) {
    return std::nullopt;
  }
}

}  // namespace orvane::views
