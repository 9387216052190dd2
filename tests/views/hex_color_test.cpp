#include "views/hex_color.hpp"

#include <gtest/gtest.h>

#include <string>

#include "view_printers.hpp"

namespace orvane::views {
namespace {

struct HexCase {
  std::string text;
  int red, green, blue;  // of 255
};

class ColorFromHex : public ::testing::TestWithParam<HexCase> {};

TEST_P(ColorFromHex, ReadsTheLastSixDigitsAsOpaqueRGB) {
  const HexCase& c = GetParam();
  EXPECT_EQ(colorFromHex(c.text), Color::srgb(c.red / 255.0, c.green / 255.0, c.blue / 255.0, 1))
      << "text: \"" << c.text << "\"";
}

INSTANTIATE_TEST_SUITE_P(
    EdgeCases, ColorFromHex,
    ::testing::Values(HexCase{"#1C1C1E", 28, 28, 30}, HexCase{"1c1c1e", 28, 28, 30},
                      HexCase{"##1C1C1E#", 28, 28, 30},
                      HexCase{"FFF", 0, 15, 255},      // not expanded: read as 000FFF
                      HexCase{"80FF0000", 255, 0, 0},  // the leading byte is dropped
                      HexCase{"FF000080", 0, 0, 128},  // no alpha channel
                      HexCase{"", 0, 0, 0}, HexCase{"#", 0, 0, 0}, HexCase{"xyz", 0, 0, 0},
                      HexCase{"0x4a9eff", 74, 158, 255}, HexCase{"0X4A9EFF", 74, 158, 255},
                      HexCase{" 4a9eff", 74, 158, 255},     // leading white space is skipped
                      HexCase{"\n\t4a9eff", 74, 158, 255},  // and so are line breaks
                      HexCase{"4a9effxyz", 74, 158, 255},   // the scan stops at the first non-digit
                      HexCase{"# 4a9eff", 74, 158, 255},    // "#" removed, then the space skipped
                      HexCase{" #4a9eff", 0, 0, 0},         // "#" only at the ends is removed
                      HexCase{"FFFFFFFFFFFFFFFFF", 255, 255,
                              255},  // seventeen digits: too large, all ones
                      HexCase{"0x", 0, 0, 0}, HexCase{"0xzz", 0, 0, 0}));

}  // namespace
}  // namespace orvane::views
