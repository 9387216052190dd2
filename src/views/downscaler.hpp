#pragma once
// Pixels made smaller as they arrive: each source pixel is added to the one target pixel it
// falls in, and every target pixel is the average of those (weighted by alpha), so an image is
// never held at its own size. Rows may come in any order and in parts (interlaced passes).
#include <cstdint>
#include <vector>

#include "views/image_size.hpp"
#include "views/node.hpp"

namespace orvane::views {

class Downscaler {
 public:
  // Throws std::bad_alloc when the target's sums cannot be had.
  Downscaler(PixelSize source, PixelSize target);

  // `count` pixels of source row `y`, the first at column `x` and each next one `step` further,
  // `channels` bytes each (3: RGB, 4: straight RGBA). Pixels outside the source are ignored.
  void add(int y, int x, int step, const uint8_t* pixels, int count, int channels);

  // The average of each target pixel; `unreached` where no source pixel arrived.
  DecodedImage finish(const uint8_t (&unreached)[4]) const;

 private:
  PixelSize source_, target_;
  std::vector<int> column_;     // the target column of each source column
  std::vector<uint32_t> sums_;  // per target pixel: premultiplied red, green, blue, alpha, count
};

}  // namespace orvane::views
