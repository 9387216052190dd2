#pragma once
// Image files whose headers claim more than their data holds, and large real ones, for the tests
// that hold decoding to a bounded size: a few hundred bytes can declare gigabytes of pixels.
#include <cstdint>
#include <string>

namespace orvane::testing {

// A PNG of `width` by `height` 8-bit RGBA pixels whose one IDAT holds a single row, then IEND.
std::string pngDeclaring(uint32_t width, uint32_t height);

// A whole 8-bit RGB PNG of `width` by `height`, every pixel (red, green, blue).
std::string wholePng(uint32_t width, uint32_t height, uint8_t red, uint8_t green, uint8_t blue);

// An image of `width` by `height` in "png", "jpeg" or "webp" (as gdk-pixbuf writes them), every
// pixel (red, green, blue).
std::string encoded(const char* format, int width, int height, uint8_t red, uint8_t green,
                    uint8_t blue);

// A tiny real image of the format ("jpeg", "gif", "webp") with the size its header declares
// changed to `width` by `height` (WebP's at most 16384 a side); the data stays that of 2 by 1.
// "gif-canvas": a GIF whose screen is that large, with the 2 by 1 image in its corner;
// "gif-image": a GIF whose 4096 by 4096 screen holds an image that declares that size.
std::string declaring(const std::string& format, uint32_t width, uint32_t height);

}  // namespace orvane::testing
