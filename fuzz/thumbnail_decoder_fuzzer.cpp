// Thumbnail bytes of any format, decoded as the feed decodes them: the pixels are never more than
// decodedSize(file's size, kThumbnailPixels), the file's size is one the limits accept, and the
// buffer holds exactly the pixels it says. Run with a memory limit (scripts/fuzz), so that a
// header that makes a decoder build a large image is a finding too.
#include <cstddef>
#include <string>

#include "fuzz/property_check.hpp"
#include "views/feed_thumbnail.hpp"
#include "views/image_decoder.hpp"
#include "views/image_size.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace orvane;
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  const auto image = views::decodeImage(bytes, views::kThumbnailPixels);
  if (!image) return 0;
  if (!views::acceptableImageSize(static_cast<uint64_t>(image->fileWidth),
                                  static_cast<uint64_t>(image->fileHeight),
                                  views::kMostStreamedPixels)) {
    fuzzing::fail("an image of a size over the limits was decoded",
                  std::to_string(image->fileWidth) + "x" + std::to_string(image->fileHeight));
  }
  const views::PixelSize most =
      views::decodedSize(image->fileWidth, image->fileHeight, views::kThumbnailPixels);
  if (image->pixelWidth <= 0 || image->pixelHeight <= 0 || image->pixelWidth > most.width ||
      image->pixelHeight > most.height ||
      image->rgba.size() != std::size_t(image->pixelWidth) * std::size_t(image->pixelHeight) * 4) {
    fuzzing::fail("a thumbnail was decoded larger than its tile needs",
                  std::to_string(image->pixelWidth) + "x" + std::to_string(image->pixelHeight) +
                      " of " + std::to_string(image->fileWidth) + "x" +
                      std::to_string(image->fileHeight));
  }
  return 0;
}
