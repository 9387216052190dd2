#pragma once
// Tiny real images for the decoder and the thumbnail tests: the left half red, the right half
// blue. PNG and JPEG are encoded here with gdk-pixbuf; GIF and WebP (which it cannot write
// losslessly) are spelled out as bytes.
#include <gdk-pixbuf/gdk-pixbuf.h>

#include <stdexcept>
#include <string>

#include "support/pixbuf_bytes.hpp"

namespace orvane::views::testing {

// An image of `width` by `height` pixels in "png" or "jpeg": columns left of width / 2 red, the
// others blue.
inline std::string encodedImage(const char* format, int width = 2, int height = 1) {
  GdkPixbuf* pixbuf = gdk_pixbuf_new(GDK_COLORSPACE_RGB, FALSE, 8, width, height);
  guint8* pixels = gdk_pixbuf_get_pixels(pixbuf);
  const int stride = gdk_pixbuf_get_rowstride(pixbuf);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      guint8* p = pixels + y * stride + x * 3;
      const bool blue = x >= width / 2;
      p[0] = blue ? 0 : 255;
      p[1] = 0;
      p[2] = blue ? 255 : 0;
    }
  }
  return orvane::testing::pixbufBytes(pixbuf, format);
}

// GIF89a, 2 by 1, a two-colour table (red, blue), LZW codes clear, 0, 1, end.
inline const std::string kTinyGIF(
    "GIF89a\x02\x00\x01\x00\x80\x00\x00"
    "\xff\x00\x00\x00\x00\xff"
    "\x2c\x00\x00\x00\x00\x02\x00\x01\x00\x00"
    "\x02\x02\x44\x0a\x00\x3b",
    35);

// Lossless WebP (VP8L), 2 by 1, red then blue.
inline const std::string kTinyWebP(
    "RIFF\x1e\x00\x00\x00WEBPVP8L\x11\x00\x00\x00"
    "\x2f\x01\x00\x00\x00\x0f\x10\xf3\xbf\xff\xf3\x1f\x0e\x32\xa2\xff\x01\x00",
    38);

}  // namespace orvane::views::testing
