#include "render/png_encoding.hpp"

#include <png.h>
#include <zlib.h>

#include <csetjmp>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <vector>

namespace orvane::render {
namespace {

struct Pixels {
  const unsigned char* data;
  std::size_t width, height, stride;
};

// One row of cairo's ARGB32 (premultiplied, in native byte order) as RGBA that is not, rounded
// as cairo's PNG writer rounds.
void unpremultiply(const unsigned char* from, std::size_t width, unsigned char* to) {
  for (std::size_t x = 0; x < width; ++x, to += 4) {
    std::uint32_t pixel;
    std::memcpy(&pixel, from + x * 4, 4);
    const std::uint32_t alpha = pixel >> 24;
    const std::uint32_t r = (pixel >> 16) & 0xff, g = (pixel >> 8) & 0xff, b = pixel & 0xff;
    if (alpha == 255) {
      to[0] = static_cast<unsigned char>(r);
      to[1] = static_cast<unsigned char>(g);
      to[2] = static_cast<unsigned char>(b);
      to[3] = 255;
    } else if (alpha == 0) {
      to[0] = to[1] = to[2] = to[3] = 0;
    } else {
      to[0] = static_cast<unsigned char>((r * 255 + alpha / 2) / alpha);
      to[1] = static_cast<unsigned char>((g * 255 + alpha / 2) / alpha);
      to[2] = static_cast<unsigned char>((b * 255 + alpha / 2) / alpha);
      to[3] = static_cast<unsigned char>(alpha);
    }
  }
}

void append(png_structp png, png_bytep data, png_size_t length) {
  static_cast<std::string*>(png_get_io_ptr(png))
      ->append(reinterpret_cast<const char*>(data), length);
}
void flush(png_structp) {}
[[noreturn]] void failed(png_structp png, png_const_charp) {
  std::longjmp(png_jmpbuf(png), 1);
}
void warned(png_structp, png_const_charp) {}

// The rows written; false when libpng failed (out of memory). No object with a destructor lives
// in this frame, which libpng's errors leave by longjmp.
bool writeRows(png_structp png, png_infop info, const Pixels& pixels, unsigned char* row) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_set_IHDR(png, info, static_cast<png_uint_32>(pixels.width),
               static_cast<png_uint_32>(pixels.height), 8, PNG_COLOR_TYPE_RGB_ALPHA,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  // One cheap filter and the fastest compression: most of the effort of the default settings
  // buys a few kilobytes.
  png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_SUB);
  png_set_compression_level(png, 1);
  png_write_info(png, info);
  for (std::size_t y = 0; y < pixels.height; ++y) {
    unpremultiply(pixels.data + y * pixels.stride, pixels.width, row);
    png_write_row(png, row);
  }
  png_write_end(png, info);
  return true;
}

}  // namespace

std::string encodePng(cairo_surface_t* surface) {
  cairo_surface_flush(surface);
  const int width = cairo_image_surface_get_width(surface);
  const int height = cairo_image_surface_get_height(surface);
  const unsigned char* data = cairo_image_surface_get_data(surface);
  if (data == nullptr || width <= 0 || height <= 0) throw std::runtime_error("nothing to encode");
  const Pixels pixels{data, static_cast<std::size_t>(width), static_cast<std::size_t>(height),
                      static_cast<std::size_t>(cairo_image_surface_get_stride(surface))};

  std::string bytes;
  std::vector<unsigned char> row(pixels.width * 4);
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, failed, warned);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  bool written = false;
  if (info != nullptr) {
    png_set_write_fn(png, &bytes, append, flush);
    written = writeRows(png, info, pixels, row.data());
  }
  png_destroy_write_struct(png ? &png : nullptr, info ? &info : nullptr);
  if (!written) throw std::runtime_error("cannot encode the PNG (out of memory)");
  return bytes;
}

}  // namespace orvane::render
