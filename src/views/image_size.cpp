/*
 * Decides from declared dimensions alone whether an image may be decoded, and at what size.
 */
#include "views/image_size.hpp"

#include <algorithm>
#include <cmath>

namespace orvane::views {

bool acceptableImageSize(std::uint64_t width, std::uint64_t height, std::uint64_t mostPixels) {
  // Sides are checked before multiplying, so the product can't wrap round 64 bits.
  return width > 0 && height > 0 && width <= kMostSide && height <= kMostSide &&
         width * height <= mostPixels;
}

PixelSize decodedSize(int width, int height, int cover) {
  if (cover <= 0 || width <= 0 || height <= 0) return {width, height};
  const double shorter = std::min(width, height), longer = std::max(width, height);
  // 4000 by 3000 at cover 192 gives 0.064, hence 256 by 192.
  const double factor = std::min({1.0, cover / shorter, 8.0 * cover / longer});
  if (factor >= 1.0) return {width, height};
  const auto side = [factor](int length) {
    return std::clamp(static_cast<int>(std::lround(length * factor)), 1, length);
  };
  return {side(width), side(height)};
}

}  // namespace orvane::views
