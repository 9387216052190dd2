// PNG bytes: the libpng reader gives what the system's image loaders give, the same verdict and
// the same pixels. Inputs without the signature get it put in front, so every run reads a PNG.
#include <string>

#include "fuzz/property_check.hpp"
#include "views/image_decoder.hpp"
#include "views/png_decoder.hpp"

namespace {

std::string describe(const std::optional<orvane::views::DecodedImage>& image) {
  if (!image) return "none";
  return std::to_string(image->pixelWidth) + "x" + std::to_string(image->pixelHeight) + ":" +
         std::string(image->rgba.begin(), image->rgba.end());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace orvane;
  std::string bytes(reinterpret_cast<const char*>(data), size);
  if (!views::hasPngSignature(bytes)) bytes.insert(0, "\x89PNG\r\n\x1a\n", 8);
  const std::string ours = describe(views::decodePng(bytes));
  const std::string theirs = describe(views::decodeWithImageLoaders(bytes));
  if (ours != theirs) {
    fuzzing::fail("the libpng reader and the image loaders disagree",
                  "libpng: " + ours.substr(0, 16) + "\nloaders: " + theirs.substr(0, 16));
  }
  return 0;
}
