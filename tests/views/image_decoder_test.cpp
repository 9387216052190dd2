/*
 * Holds decodeImage to four things: the right pixels for small images, none for bytes that are no
 * image, none for headers that claim too much, and a reduced size for large images that need only
 * cover a tile. Each parameterised case carries a function that makes its bytes, so images are
 * built when the test runs, not when cases are registered. The small pictures are red on the left
 * and blue on the right, the large ones one solid colour. A second argument of 192 asks for the
 * tile; without it the image keeps its full size.
 */
#include "views/image_decoder.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "image_fixtures.hpp"
#include "support/image_bombs.hpp"
#include "views/image_size.hpp"

namespace orvane::views {
namespace {

// A plain function pointer takes only lambdas without captures, so all a case varies must be
// written inside its lambda.
struct FormatCase {
  const char* name;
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
  // This must stop the test on failure: `pixel` below indexes the bytes without a bounds check.
  ASSERT_EQ(image->rgba.size(), static_cast<std::size_t>(c.width * c.height * 4));
  // A pixel inside the red half, then one inside the blue half, both opaque.
  const auto pixel = [&](int x, int y) {
    // Four bytes a pixel, row after row. In the 32 by 16 JPEG the red sample (8, 8) starts at byte
    // (8 * 32 + 8) * 4 = 1056 and the blue one (24, 8) at 1120.
    const std::size_t at = static_cast<std::size_t>((y * c.width + x) * 4);
    return std::vector<int>(image->rgba.begin() + static_cast<long>(at),
                            image->rgba.begin() + static_cast<long>(at + 4));
  };
  const std::vector<std::vector<int>> expected = {{255, 0, 0, 255}, {0, 0, 255, 255}};
  // The quarter points keep away from the middle, where a lossy encoding blends the two colours.
  // At 2 by 1 they fall on x = 0 and x = 1.
  const std::vector<std::vector<int>> actual = {pixel(c.width / 4, c.height / 2),
                                                pixel(c.width * 3 / 4, c.height / 2)};
  for (std::size_t p = 0; p < 2; ++p) {
    for (std::size_t i = 0; i < 4; ++i) {
      EXPECT_NEAR(actual[p][i], expected[p][i], c.tolerance) << "pixel " << p << " byte " << i;
    }
  }
}

// JPEG works in blocks of 8 by 8, so a 2 by 1 picture would put both colours in one block; 32 by
// 16 gives each colour blocks of its own. The other formats must match exactly.
INSTANTIATE_TEST_SUITE_P(
    Formats, DecodeImage,
    ::testing::Values(FormatCase{"PNG", [] { return testing::encodedImage("png"); }, 2, 1, 0},
                      FormatCase{"JPEG", [] { return testing::encodedImage("jpeg", 32, 16); }, 32,
                                 16, 24},
                      FormatCase{"GIF", [] { return testing::kTinyGIF; }, 2, 1, 0},
                      FormatCase{"WebP", [] { return testing::kTinyWebP; }, 2, 1, 0}),
    [](const auto& c) { return std::string(c.param.name); });

// An odd width brings out row padding: seven pixels of three bytes take 21 bytes, which alignment
// to four would stretch to 24, and padding left in would shift every later row.
TEST(DecodeImage, KeepsEveryRowOfALargerImage) {
  const auto image = decodeImage(testing::encodedImage("png", 7, 5));
  ASSERT_TRUE(image.has_value());
  EXPECT_EQ(image->pixelWidth, 7);
  EXPECT_EQ(image->pixelHeight, 5);
  ASSERT_EQ(image->rgba.size(), 7u * 5u * 4u);
  // The last pixel of the last row is blue: rows are packed without the decoder's padding.
  EXPECT_EQ(image->rgba[image->rgba.size() - 4], 0);
  // The last pixel fills bytes 136 to 139 of 140, so this is its blue byte and the one above its
  // red.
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

// The cut files begin as their formats should, so recognising the signature is not enough: the
// decoder must also notice that the data ends early.
INSTANTIATE_TEST_SUITE_P(
    Bytes, DecodeBadBytes,
    ::testing::Values(
        BadBytesCase{"Empty", [] { return std::string(); }},
        BadBytesCase{"Text", [] { return std::string("{\"title\": \"not an image\"}\n"); }},
        BadBytesCase{"TruncatedPNG",
                     [] {
                       // Cutting at half the encoded size keeps the case independent of how well
                       // the encoder compresses.
                       const std::string png = testing::encodedImage("png", 16, 16);
                       return png.substr(0, png.size() / 2);
                     }},
        BadBytesCase{"PNGSignatureOnly", [] { return testing::encodedImage("png").substr(0, 8); }},
        BadBytesCase{"TruncatedGIF", [] { return testing::kTinyGIF.substr(0, 20); }},
        BadBytesCase{"TruncatedWebP", [] { return testing::kTinyWebP.substr(0, 24); }}),
    [](const auto& c) { return std::string(c.param.name); });

// Headers that declare more pixels than an image may have: not an image, whatever follows, and
// refused before the pixels are made (the memory is held to that in tests/reliability).
struct DeclaredCase {
  const char* name;
  std::string (*bytes)();
};

class DeclaredTooLarge : public ::testing::TestWithParam<DeclaredCase> {};

// Asking for a small tile must not let an oversized file through: the declared size counts, not
// the size it would be reduced to.
TEST_P(DeclaredTooLarge, IsNoImage) {
  EXPECT_FALSE(decodeImage(GetParam().bytes(), 192).has_value());
  EXPECT_FALSE(decodeImage(GetParam().bytes()).has_value());
}

// Different limits are met here. 7072 by 7071 is 50,006,112 pixels, while the 49,000,000 of 7000
// by 7000 are accepted below. 65536 by 1 has few pixels and a complete row, so its width alone
// rules it out. The GIF screen of 4097 by 4096 is far below the PNG pixel count and still refused,
// and "gif-image" makes the oversized claim in the image, not the screen.
INSTANTIATE_TEST_SUITE_P(
    Headers, DeclaredTooLarge,
    ::testing::Values(
        DeclaredCase{"Png16000Square", [] { return orvane::testing::pngDeclaring(16000, 16000); }},
        DeclaredCase{"PngOverThePixelLimit",
                     [] { return orvane::testing::pngDeclaring(7072, 7071); }},
        DeclaredCase{"PngWiderThanAnySide", [] { return orvane::testing::pngDeclaring(65536, 1); }},
        DeclaredCase{"Jpeg16000Square",
                     [] { return orvane::testing::declaring("jpeg", 16000, 16000); }},
        DeclaredCase{"Gif16000Square",
                     [] { return orvane::testing::declaring("gif", 16000, 16000); }},
        DeclaredCase{"GifImageLargerThanItsScreen",
                     [] { return orvane::testing::declaring("gif-image", 16000, 16000); }},
        DeclaredCase{"GifCanvasOverTheLoadersLimit",
                     [] { return orvane::testing::declaring("gif-canvas", 4097, 4096); }},
        DeclaredCase{"WebP16000Square",
                     [] { return orvane::testing::declaring("webp", 16000, 16000); }},
        DeclaredCase{"Svg",
                     [] {
                       // Small and well formed, so it is the format that is refused here, not the
                       // size.
                       return std::string(
                           "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"2\" height=\"1\">"
                           "<rect width=\"2\" height=\"1\" fill=\"red\"/></svg>");
                     }}),
    [](const auto& c) { return std::string(c.param.name); });

// A large image decoded to cover a tile: no more pixels than that needs, the file's own size kept
// beside them, the colour what the image shows.
struct LargeCase {
  const char* name;
  std::string (*bytes)();
  int width, height;  // the file's
  int tolerance;
};

class DecodeToCover : public ::testing::TestWithParam<LargeCase> {};

TEST_P(DecodeToCover, GivesTheFewestPixelsThatCoverTheTile) {
  const LargeCase& c = GetParam();
  const auto image = decodeImage(c.bytes(), 192);
  ASSERT_TRUE(image.has_value());
  // The expected size comes from decodedSize, so this test ties the decoder to that function and
  // does not check its rule independently.
  const PixelSize expected = decodedSize(c.width, c.height, 192);
  EXPECT_EQ(image->pixelWidth, expected.width);
  EXPECT_EQ(image->pixelHeight, expected.height);
  EXPECT_EQ(image->fileWidth, c.width);
  EXPECT_EQ(image->fileHeight, c.height);
  ASSERT_EQ(image->rgba.size(), std::size_t(expected.width) * std::size_t(expected.height) * 4);
  // The start of the centre pixel. For a 256 by 192 result it would be (96 * 256 + 128) * 4 =
  // 98816.
  const std::size_t middle = (std::size_t(expected.height / 2) * std::size_t(expected.width) +
                              std::size_t(expected.width / 2)) *
                             4;
  // In one solid colour, scaling has nothing to blend, so a single pixel can speak for the
  // picture. Magenta would not show red and blue swapped; the small red and blue images do.
  const int magenta[4] = {255, 0, 255, 255};
  for (std::size_t i = 0; i < 4; ++i) {
    EXPECT_NEAR(image->rgba[middle + i], magenta[i], c.tolerance) << "byte " << i;
  }
}

// The strip is 20000 wide but only 6,000,000 pixels, so a long side alone does not refuse it. The
// PNGs must keep the colour exactly; JPEG may drift by 12.
INSTANTIATE_TEST_SUITE_P(
    Images, DecodeToCover,
    ::testing::Values(
        LargeCase{"Png4000x3000", [] { return orvane::testing::wholePng(4000, 3000, 255, 0, 255); },
                  4000, 3000, 0},
        LargeCase{"PngJustUnderThePixelLimit",
                  [] { return orvane::testing::wholePng(7000, 7000, 255, 0, 255); }, 7000, 7000, 0},
        LargeCase{"PngAWideStrip",
                  [] { return orvane::testing::wholePng(20000, 300, 255, 0, 255); }, 20000, 300, 0},
        LargeCase{"Jpeg4000x3000",
                  [] { return orvane::testing::encoded("jpeg", 4000, 3000, 255, 0, 255); }, 4000,
                  3000, 12}),
    [](const auto& c) { return std::string(c.param.name); });

}  // namespace
}  // namespace orvane::views
