#pragma once
// How large an image may be, and how large its pixels are decoded: a file's header can declare
// any size in a few bytes, so memory is given by these rules before any is spent on pixels.
#include <cstdint>

namespace orvane::views {

// The most pixels an image that libpng reads may declare: more is not an image, whatever data
// follows. libpng hands over rows one at a time, so the pixels are kept at the decoded size only.
inline constexpr std::uint64_t kMostStreamedPixels = 50'000'000;

// The most pixels an image the system's loaders read may declare. They build the whole image
// before it can be made smaller (4096 by 4096 pixels take 64 MiB), so fewer than above.
inline constexpr std::uint64_t kMostWholePixels = 4096 * 4096;

// The longest side any image may declare: a row of libpng's is that wide at eight bytes a pixel.
inline constexpr std::uint64_t kMostSide = 65535;

// Whether an image of this declared size may be decoded at all, given the most pixels it may have.
bool acceptableImageSize(std::uint64_t width, std::uint64_t height, std::uint64_t mostPixels);

struct PixelSize {
  int width = 0;
  int height = 0;
  friend bool operator==(const PixelSize&, const PixelSize&) = default;
};

// The size the pixels of an image of `width` by `height` are decoded at so that they still cover
// a square of `cover` pixels (as a picture filling a tile does): scaled down, aspect kept, until
// the shorter side is `cover` or the longer one eight times that. Never larger than the image;
// `cover` 0 keeps the image's own size.
PixelSize decodedSize(int width, int height, int cover);

}  // namespace orvane::views
