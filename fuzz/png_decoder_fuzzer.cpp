// PNG bytes: the libpng reader gives what the system's image loaders give, the same verdict and
// the same pixels. Inputs without the signature get it put in front, so every run reads a PNG.
// Images that declare more than a megapixel are compared made smaller to a thumbnail's size
// (the verdict only: the two make pixels smaller each their own way), so that no run builds a
// whole large image.
#include <cstdint>
#include <string>

#include "fuzz/property_check.hpp"
#include "views/image_decoder.hpp"
#include "views/image_size.hpp"
#include "views/png_decoder.hpp"

namespace {

std::string describe(const std::optional<orvane::views::DecodedImage>& image) {
  if (!image) return "none";
  return std::to_string(image->pixelWidth) + "x" + std::to_string(image->pixelHeight) + ":" +
         std::string(image->rgba.begin(), image->rgba.end());
}

// The pixels the header declares, when the first chunk is IHDR.
uint64_t declaredPixels(const std::string& bytes) {
  if (bytes.size() < 24 || bytes.compare(12, 4, "IHDR") != 0) return 0;
  const auto be32 = [&](std::size_t at) {
    uint64_t v = 0;
    for (std::size_t i = 0; i < 4; ++i) v = (v << 8) | static_cast<uint8_t>(bytes[at + i]);
    return v;
  };
  return be32(16) * be32(20);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace orvane;
  std::string bytes(reinterpret_cast<const char*>(data), size);
  if (!views::hasPngSignature(bytes)) bytes.insert(0, "\x89PNG\r\n\x1a\n", 8);
  if (declaredPixels(bytes) > 1'000'000) {
    const bool ours = views::decodePng(bytes, 192).has_value();
    const bool theirs = views::decodeWithImageLoaders(bytes, 192).has_value();
    // The system's loaders refuse sooner: they build the whole image first.
    if (ours != theirs && (theirs || declaredPixels(bytes) <= views::kMostWholePixels)) {
      fuzzing::fail("the libpng reader and the image loaders disagree on a large image",
                    std::string("libpng: ") + (ours ? "image" : "none") +
                        "\nloaders: " + (theirs ? "image" : "none"));
    }
    return 0;
  }
  const std::string ours = describe(views::decodePng(bytes));
  const std::string theirs = describe(views::decodeWithImageLoaders(bytes));
  if (ours != theirs) {
    fuzzing::fail("the libpng reader and the image loaders disagree",
                  "libpng: " + ours.substr(0, 16) + "\nloaders: " + theirs.substr(0, 16));
  }
  return 0;
}
