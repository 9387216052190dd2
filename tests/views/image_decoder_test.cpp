/*
 * Feeds encoded bytes of several formats to decodeImage and checks the size and the pixels of the
 * result, then checks that damaged or foreign bytes give an empty optional. The good images are
 * red on the left and blue on the right, so one pixel from each half shows that channels and
 * columns are in the right order.
 */
#include "views/image_decoder.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "image_fixtures.hpp"

namespace orvane::views {
namespace {

struct FormatCase {
  const char* name;
  // A function instead of a string, so that an image is encoded when its test runs and not while
  // the cases are being registered.
  std::string (*bytes)();
  int width, height;
  int tolerance;  // lossy encodings only come close
};

class DecodeImage : public ::testing::TestWithParam<FormatCase> {};

TEST_P(DecodeImage, GivesStraightRGBAOfTheFirstFrame) {
  const FormatCase& c = GetParam();
  const auto image = decodeImage(c.bytes());
  ASSERT_TRUE(image.has_value());
  EXPECT_EQ(image->pixelWidth, c.width);
  EXPECT_EQ(image->pixelHeight, c.height);
  // Four bytes per pixel with no gaps. The ASSERT also protects the indexing below.
  ASSERT_EQ(image->rgba.size(), static_cast<std::size_t>(c.width * c.height * 4));
  // A pixel inside the red half, then one inside the blue half, both opaque.
  const auto pixel = [&](int x, int y) {
    // Rows follow each other from the top: in the 32 by 16 image, pixel (8, 8) starts at byte (8 *
    // 32 + 8) * 4 = 1056.
    const std::size_t at = static_cast<std::size_t>((y * c.width + x) * 4);
    return std::vector<int>(image->rgba.begin() + static_cast<long>(at),
                            image->rgba.begin() + static_cast<long>(at + 4));
  };
  const std::vector<std::vector<int>> expected = {{255, 0, 0, 255}, {0, 0, 255, 255}};
  // The integer divisions also work for the smallest image: a width of 2 gives columns 0 and 1,
  // and a height of 1 gives row 0.
  const std::vector<std::vector<int>> actual = {pixel(c.width / 4, c.height / 2),
                                                pixel(c.width * 3 / 4, c.height / 2)};
  for (std::size_t p = 0; p < 2; ++p) {
    for (std::size_t i = 0; i < 4; ++i) {
      EXPECT_NEAR(actual[p][i], expected[p][i], c.tolerance) << "pixel " << p << " byte " << i;
    }
  }
}

// The JPEG is larger than the others because its compression blurs the colour edge at column 16.
// The sampled columns 8 and 24 are well away from it.
INSTANTIATE_TEST_SUITE_P(
    Formats, DecodeImage,
    ::testing::Values(FormatCase{"PNG", [] { return testing::encodedImage("png"); }, 2, 1, 0},
                      FormatCase{"JPEG", [] { return testing::encodedImage("jpeg", 32, 16); }, 32,
                                 16, 24},
                      FormatCase{"GIF", [] { return testing::kTinyGIF; }, 2, 1, 0},
                      FormatCase{"WebP", [] { return testing::kTinyWebP; }, 2, 1, 0}),
    [](const auto& c) { return std::string(c.param.name); });

TEST(DecodeImage, KeepsEveryRowOfALargerImage) {
  // Seven RGB pixels take 21 bytes, not a multiple of four, so a decoder that aligns its rows has
  // to pad them.
  const auto image = decodeImage(testing::encodedImage("png", 7, 5));
  ASSERT_TRUE(image.has_value());
  EXPECT_EQ(image->pixelWidth, 7);
  EXPECT_EQ(image->pixelHeight, 5);
  ASSERT_EQ(image->rgba.size(), 7u * 5u * 4u);
  // The last pixel of the last row is blue: rows are packed without the decoder's padding.
  EXPECT_EQ(image->rgba[image->rgba.size() - 4], 0);
  // Of the last four bytes, the first is red and the third blue: bytes 136 and 138 of 140.
  EXPECT_EQ(image->rgba[image->rgba.size() - 2], 255);
}

struct BadBytesCase {
  const char* name;
  std::string (*bytes)();
};

class DecodeBadBytes : public ::testing::TestWithParam<BadBytesCase> {};

TEST_P(DecodeBadBytes, GiveNone) {
  EXPECT_FALSE(decodeImage(GetParam().bytes()).has_value());
}

// The cut images keep their opening bytes, so recognising a format is not enough: the decoder must
// also notice that the data ends early, as with 20 of the GIF's 35 bytes.
INSTANTIATE_TEST_SUITE_P(
    Bytes, DecodeBadBytes,
    ::testing::Values(
        BadBytesCase{"Empty", [] { return std::string(); }},
        BadBytesCase{"Text", [] { return std::string("{\"title\": \"not an image\"}\n"); }},
        BadBytesCase{"TruncatedPNG",
                     [] {
                       const std::string png = testing::encodedImage("png", 16, 16);
                       return png.substr(0, png.size() / 2);
                     }},
        BadBytesCase{"PNGSignatureOnly", [] { return testing::encodedImage("png").substr(0, 8); }},
        BadBytesCase{"TruncatedGIF", [] { return testing::kTinyGIF.substr(0, 20); }},
        BadBytesCase{"TruncatedWebP", [] { return testing::kTinyWebP.substr(0, 24); }}),
    [](const auto& c) { return std::string(c.param.name); });

}  // namespace
}  // namespace orvane::views
