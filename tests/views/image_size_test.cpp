/*
 * Checks two size calculations against tables of cases: how large to decode an image so that it
 * covers a square, and whether an image's dimensions are acceptable for a given pixel limit.
 */
#include "views/image_size.hpp"

#include <gtest/gtest.h>

namespace orvane::views {
namespace {

struct SizeCase {
  int width, height, cover;
  PixelSize decoded;
};

class DecodedSize : public ::testing::TestWithParam<SizeCase> {};

TEST_P(DecodedSize, CoversTheSquareWithTheFewestPixels) {
  const SizeCase& c = GetParam();
  EXPECT_EQ(decodedSize(c.width, c.height, c.cover), c.decoded);
}

// For a cover of 192, 4000 by 3000 brings the 3000 side to 192 and the other to 4000 * 192 / 3000
// = 256. The cap of 8 * 192 = 1536 wins over covering: 60000 by 600 gives 15.36, rounded to 15,
// and 192 by 5000 gives 58.98, rounded to 59. A side never falls to 0: 65535 by 1 keeps its 1.
INSTANTIATE_TEST_SUITE_P(
    Sizes, DecodedSize,
    ::testing::Values(SizeCase{4000, 3000, 192, {256, 192}},  // the shorter side covers
                      SizeCase{3000, 4000, 192, {192, 256}}, SizeCase{1000, 200, 192, {960, 192}},
                      SizeCase{65535, 1, 192, {1536, 1}},  // the longer side at most 8 covers
                      SizeCase{60000, 600, 192, {1536, 15}}, SizeCase{192, 5000, 192, {59, 1536}},
                      SizeCase{100, 50, 192, {100, 50}},  // never larger than the image
                      SizeCase{192, 192, 192, {192, 192}},
                      SizeCase{7000, 7000, 0, {7000, 7000}}));  // no cover: the image's own

struct LimitCase {
  uint64_t width, height, most;
  bool accepted;
};

class AcceptableImageSize : public ::testing::TestWithParam<LimitCase> {};

TEST_P(AcceptableImageSize, RefusesMorePixelsOrLongerSidesThanAllowed) {
  const LimitCase& c = GetParam();
  EXPECT_EQ(acceptableImageSize(c.width, c.height, c.most), c.accepted);
}

// 7000 * 7000 = 49000000 pixels pass and 7072 * 7071 = 50006112 do not, so the streamed limit lies
// between them. 65536 by 1 has few pixels and is refused for its side alone. Multiplied in 32
// bits, the last pair would wrap to 1.
INSTANTIATE_TEST_SUITE_P(Limits, AcceptableImageSize,
                         ::testing::Values(LimitCase{7000, 7000, kMostStreamedPixels, true},
                                           LimitCase{7072, 7071, kMostStreamedPixels, false},
                                           LimitCase{16000, 16000, kMostStreamedPixels, false},
                                           LimitCase{65535, 700, kMostStreamedPixels, true},
                                           LimitCase{65536, 1, kMostStreamedPixels, false},
                                           LimitCase{4096, 4096, kMostWholePixels, true},
                                           LimitCase{4097, 4096, kMostWholePixels, false},
                                           LimitCase{0, 10, kMostStreamedPixels, false},
                                           LimitCase{4294967295u, 4294967295u, kMostStreamedPixels,
                                                     false}));

}  // namespace
}  // namespace orvane::views
