/*
 * Shrinks an image while its pixels stream in, keeping five running sums per target pixel instead
 * of the source. The constructor maps source columns to target columns, add() accumulates runs of
 * pixels in whatever order they come, and finish() divides the sums into straight RGBA without
 * changing them.
 */
#include "views/downscaler.hpp"

#include <algorithm>

namespace orvane::views {
namespace {

constexpr std::size_t kSums = 5;

// Rounds down, so 10 source columns onto 4 give 0,0,0,1,1,2,2,2,3,3; the product is 64-bit because
// two large sides would overflow int.
int targetOf(int at, int sourceLength, int targetLength) {
  return static_cast<int>(static_cast<int64_t>(at) * targetLength / sourceLength);
}

}  // namespace

Downscaler::Downscaler(PixelSize source, PixelSize target)
    : source_(source),
      target_(target),
      column_(static_cast<std::size_t>(source.width)),
      sums_(static_cast<std::size_t>(target.width) * static_cast<std::size_t>(target.height) *
            kSums) {
  for (int x = 0; x < source.width; ++x) {
    column_[static_cast<std::size_t>(x)] = targetOf(x, source.width, target.width);
  }
}

void Downscaler::add(int y, int x, int step, const uint8_t* pixels, int count, int channels) {
  if (y < 0 || y >= source_.height || step <= 0) return;
  const std::size_t row = static_cast<std::size_t>(targetOf(y, source_.height, target_.height)) *
                          static_cast<std::size_t>(target_.width);
  for (int i = 0; i < count; ++i, x += step, pixels += channels) {
    // The step is positive, so once a run passes the right edge no later pixel can fall inside.
    if (x < 0 || x >= source_.width) break;
    const uint32_t a = channels == 4 ? pixels[3] : 255;
    uint32_t* sum =
        &sums_[(row + static_cast<std::size_t>(column_[static_cast<std::size_t>(x)])) * kSums];
    // Weighting by alpha keeps the colour of transparent pixels from bleeding into the average:
    // 200 at alpha 128 adds 100.
    for (std::size_t c = 0; c < 3; ++c) sum[c] += (pixels[c] * a + 127) / 255;
    sum[3] += a;
    sum[4] += 1;
  }
}

DecodedImage Downscaler::finish(const uint8_t (&unreached)[4]) const {
  DecodedImage image;
  image.pixelWidth = target_.width;
  image.pixelHeight = target_.height;
  image.fileWidth = source_.width;
  image.fileHeight = source_.height;
  image.rgba.resize(sums_.size() / kSums * 4);
  uint8_t* out = image.rgba.data();
  for (std::size_t at = 0; at < sums_.size(); at += kSums, out += 4) {
    const uint32_t* sum = &sums_[at];
    const uint32_t n = sum[4];
    // A pixel count of zero, unlike an alpha sum of zero, means nothing arrived here.
    if (n == 0) {
      std::copy(std::begin(unreached), std::end(unreached), out);
      continue;
    }
    const uint32_t alpha = sum[3];
    for (std::size_t c = 0; c < 3; ++c) {
      // Back from premultiplied: the colour's share of the alpha that arrived.
      out[c] = alpha == 0 ? 0
                          : static_cast<uint8_t>(std::min<uint64_t>(
                                255, (uint64_t{sum[c]} * 255 + alpha / 2) / alpha));
    }
    // Averaged over the pixels that arrived, so a partly filled target pixel isn't faded.
    out[3] = static_cast<uint8_t>((alpha + n / 2) / n);
  }
  return image;
}

}  // namespace orvane::views
