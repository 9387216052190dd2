// Drawing to files: the three formats' signatures and sizes, and what the pixels of a PNG show
// where it matters (the tile's rounded edge, backgrounds, symbols without a glyph, the sparkle).
#include <gtest/gtest.h>

#include <cmath>
#include <utility>

#include "views/builder.hpp"
#include "views/image_decoder.hpp"
#include "widget_fixture.hpp"

namespace orvane::render {
namespace {

using namespace orvane::views;
using testing::WidgetFixture;
using WidgetFamily = catalogue::WidgetFamily;

// Lays out small view trees with WidgetFixture, encodes them with encodeWidget and examines the
// bytes. PNG sizes come from the file header, SVG and PDF are searched as text, and the drawing
// tests decode a PNG into a Picture and look at single pixels. Picture takes points, so a test can
// use the same coordinates as the layout's frames. Red content, a dark grey container and
// transparency outside the tile let one pixel tell which of the three lies at a point.
constexpr Color kContainer = Color::srgbWhite(0.11);

// Shifts in four bytes, most significant first: 00 00 01 54 gives 340. The cast to uint8_t keeps a
// byte of 0x80 or more from being sign-extended and setting the higher bits. The caller makes sure
// that at + 3 is inside the string.
uint32_t bigEndian32(const std::string& bytes, std::size_t at) {
  uint32_t v = 0;
  for (std::size_t i = 0; i < 4; ++i) v = (v << 8) | static_cast<uint8_t>(bytes[at + i]);
  return v;
}

// The channels are int, not uint8_t, so that the stream operator below prints them as numbers and
// not as characters.
struct Pixel {
  int red, green, blue, alpha;
  friend bool operator==(const Pixel&, const Pixel&) = default;
};
// GoogleTest finds this operator through the type's namespace and uses it to show both pixels when
// a comparison fails.
std::ostream& operator<<(std::ostream& os, const Pixel& p) {
  return os << "rgba(" << p.red << "," << p.green << "," << p.blue << "," << p.alpha << ")";
}

class Picture {
 public:
  explicit Picture(const std::string& png) : image_(*decodeImage(png)) {}
  // The pixel under a point, at scale 2.
  Pixel at(double x, double y) const {
    // Rows follow each other from the top, four bytes to a pixel. In a small tile, 340 pixels
    // wide, the point (85, 85) is pixel (170, 170) and starts at byte (170 * 340 + 170) * 4 =
    // 231880. The last usable coordinate there is 169.5, pixel 339; an x of 170 would land on the
    // start of the next row. The factor 2 has to match the scale encodeWidget uses when a test
    // passes none.
    const std::size_t i =
        (static_cast<std::size_t>(y * 2) * image_.pixelWidth + static_cast<std::size_t>(x * 2)) * 4;
    return {image_.rgba[i], image_.rgba[i + 1], image_.rgba[i + 2], image_.rgba[i + 3]};
  }

 private:
  DecodedImage image_;
};

const Pixel kRedPixel{255, 66, 69, 255};
// The container's white of 0.11 becomes 0.11 * 255 = 28.05, so 28 in each colour channel.
const Pixel kContainerPixel{28, 28, 28, 255};

// The width and height are in pixels, the tile's points already multiplied by the scale: 170
// points at scale 3 are 510.
struct PngCase {
  WidgetFamily family;
  double scale;
  uint32_t width, height;
};

class PngSize : public ::testing::TestWithParam<PngCase> {};

TEST_P(PngSize, IsTheTileInPointsTimesTheScale) {
  WidgetFixture f;
  const auto [family, scale, width, height] = GetParam();
  const std::string png = encodeWidget(
      f.layout(verbatim("Hi").containerBackground(kContainer), family), ImageFormat::png, scale);
  // A PNG starts with an 8-byte signature, a 4-byte chunk length and the type IHDR, followed by
  // the width at byte 16 and the height at byte 20. All 24 bytes must exist before they are read,
  // hence an assertion that ends the test.
  ASSERT_GT(png.size(), 24u);
  EXPECT_EQ(png.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
  EXPECT_EQ(png.substr(12, 4), "IHDR");
  EXPECT_EQ(bigEndian32(png, 16), width);
  EXPECT_EQ(bigEndian32(png, 20), height);
}

INSTANTIATE_TEST_SUITE_P(FamiliesAndScales, PngSize,
                         ::testing::Values(PngCase{WidgetFamily::systemSmall, 2, 340, 340},
                                           PngCase{WidgetFamily::systemMedium, 2, 728, 340},
                                           PngCase{WidgetFamily::systemLarge, 2, 728, 764},
                                           PngCase{WidgetFamily::systemMedium, 1, 364, 170},
                                           PngCase{WidgetFamily::systemSmall, 3, 510, 510},
                                           PngCase{WidgetFamily::systemSmall, 0.5, 85, 85}));

TEST(VectorFormats, SvgAndPdfAreDocumentsOfTheTileInPoints) {
  WidgetFixture f;
  const auto layout =
      f.layout(verbatim("Hi").containerBackground(kContainer), WidgetFamily::systemMedium);
  const std::string svg = encodeWidget(layout, ImageFormat::svg);
  EXPECT_EQ(svg.substr(0, 5), "<?xml");
  EXPECT_NE(svg.find("<svg"), std::string::npos);
  // Vector formats carry the size in points: the medium tile is 364 by 170 here, where its PNG at
  // scale 2 has 728 by 340 pixels.
  EXPECT_NE(svg.find("width=\"364px\""), std::string::npos) << svg.substr(0, 300);
  EXPECT_NE(svg.find("height=\"170px\""), std::string::npos);
  EXPECT_EQ(svg.substr(svg.size() - 7), "</svg>\n");
  const std::string pdf = encodeWidget(layout, ImageFormat::pdf);
  EXPECT_EQ(pdf.substr(0, 5), "%PDF-");
  EXPECT_NE(pdf.find("/MediaBox [ 0 0 364 170 ]"), std::string::npos);
  EXPECT_NE(pdf.rfind("%%EOF"), std::string::npos);
}

TEST(Drawing, ContentThatOverflowsIsClippedAtTheTilesRoundedEdge) {
  WidgetFixture f;
  // The square is 600 points wide in a tile of 170, so it sticks out on every side and only
  // clipping can leave the corners transparent.
  const Picture picture(encodeWidget(
      f.layout(roundedRectangle(0).fill(kRed).frame(600, 600).containerBackground(kContainer),
               WidgetFamily::systemSmall),
      ImageFormat::png));
  EXPECT_EQ(picture.at(85, 85), kRedPixel);
  EXPECT_EQ(picture.at(0.5, 85), kRedPixel);  // inside the tile, outside the margins
  EXPECT_EQ(picture.at(85, 169.5), kRedPixel);
  EXPECT_EQ(picture.at(0.5, 0.5).alpha, 0);  // beyond the rounded corner
  EXPECT_EQ(picture.at(169.5, 169.5).alpha, 0);
}

TEST(Drawing, TheContainerBackgroundFillsTheTileAndOnlyTheTile) {
  WidgetFixture f;
  const Picture picture(
      encodeWidget(f.layout(spacer().containerBackground(kContainer), WidgetFamily::systemMedium),
                   ImageFormat::png));
  EXPECT_EQ(picture.at(182, 85), kContainerPixel);
  // Two points from the left edge is still in the margin, so the background is shown not to stop
  // at the content area.
  EXPECT_EQ(picture.at(2, 85), kContainerPixel);
  EXPECT_EQ(picture.at(1, 1).alpha, 0);
}

// Without a value the test calls background() with the colour alone; with one it passes the edges.
// The pixel is the colour expected four points inside each side of the tile.
struct BackgroundCase {
  std::optional<Edges> ignoresSafeArea;
  Pixel inTheMargin;
};

class BackgroundReach : public ::testing::TestWithParam<BackgroundCase> {};

TEST_P(BackgroundReach, IgnoringTheSafeAreaTheBackgroundReachesTheTilesEdge) {
  WidgetFixture f;
  const auto [ignores, expected] = GetParam();
  // The frame grows to all the room it is offered, so the colour behind it ends at the margins and
  // not around an empty spacer.
  Node content = spacer().frame(views::FlexibleFrame().maxWidth(kInfinity).maxHeight(kInfinity));
  // Only the chosen branch runs, so content is moved from once and then assigned again.
  content =
      ignores ? std::move(content).background(kRed, *ignores) : std::move(content).background(kRed);
  const Picture picture(encodeWidget(
      f.layout(std::move(content).containerBackground(kContainer), WidgetFamily::systemSmall),
      ImageFormat::png));
  EXPECT_EQ(picture.at(85, 85), kRedPixel);
  EXPECT_EQ(picture.at(4, 85), expected);
  EXPECT_EQ(picture.at(85, 4), expected);
  // In a tile 170 points wide, 166 is as far from the right edge as 4 is from the left.
  EXPECT_EQ(picture.at(166, 85), expected);
  EXPECT_EQ(picture.at(85, 166), expected);
}

INSTANTIATE_TEST_SUITE_P(Edges, BackgroundReach,
                         ::testing::Values(BackgroundCase{std::nullopt, kContainerPixel},
                                           BackgroundCase{Edges::all, kRedPixel}));

TEST(Drawing, ASymbolWithoutAGlyphTakesNoRoomAndDrawsNothing) {
  WidgetFixture f;
  const auto layout = f.layout(hstack(VerticalAlignment::center, 0.0, systemImage("no.such.symbol"),
                                      systemImage("bolt.fill"))
                                   .font(Font::system(40))
                                   .foregroundStyle(kRed)
                                   .containerBackground(kContainer),
                               WidgetFamily::systemSmall);
  const LaidOutNode& missing = layout.root.children[0];
  const LaidOutNode& bolt = layout.root.children[1];
  // The parentheses around the Size keep the macro from splitting its argument at the comma inside
  // the braces.
  EXPECT_EQ(missing.frame().size(), (Size{0, 0}));
  EXPECT_EQ(missing.shaped, nullptr);
  EXPECT_EQ(bolt.frame().size(), (Size{40, 40}));
  // With no spacing and a missing symbol of no width, the bolt is centred alone at 170 / 2 = 85. A
  // placeholder 10 points wide would push its middle to 90.
  EXPECT_NEAR(bolt.frame().midX(), 85, 0.01);
  const Picture picture(encodeWidget(layout, ImageFormat::png));
  EXPECT_EQ(picture.at(85, 85), kRedPixel);  // the middle of the bolt
}

// The sparkle, large: lit along its four points (up, right, down, left), dark on the diagonals
// between them, where a five-point star or any round glyph would have ink; and no font glyph.
TEST(Drawing, TheSparkleIsAFourPointStarDrawnAsAPath) {
  WidgetFixture f;
  const auto layout = f.layout(systemImage("sparkle")
                                   .font(Font::system(80))
                                   .foregroundStyle(kRed)
                                   .containerBackground(kContainer),
                               WidgetFamily::systemSmall);
  const LaidOutNode& sparkle = layout.root;
  EXPECT_EQ(sparkle.shaped, nullptr) << "drawn from a font";
  EXPECT_EQ(sparkle.frame().size(), (Size{80, 80}));
  const double cx = sparkle.frame().midX(), cy = sparkle.frame().midY();
  const Picture picture(encodeWidget(layout, ImageFormat::png));
  EXPECT_EQ(picture.at(cx, cy), kRedPixel);
  // Half of the 80-point frame is 40. The axis samples lie 40 * 0.6 = 24 points from the centre;
  // the diagonal ones move about 14.1 points on each axis, which is 20 from the centre. The
  // diagonal samples are thus nearer the centre and must still be dark, which a disc lit at 24
  // points could not satisfy.
  const double alongPoint = 40 * 0.6, alongDiagonal = 40 * 0.5 / std::sqrt(2.0);
  // The first element names its type because the bare pairs after it give the loop nothing to
  // deduce from. The y axis points down, so (0, -1) is up.
  for (const auto& [dx, dy] : {std::pair{0, -1}, {1, 0}, {0, 1}, {-1, 0}}) {
    EXPECT_EQ(picture.at(cx + dx * alongPoint, cy + dy * alongPoint), kRedPixel)
        << "no point towards " << dx << "," << dy;
  }
  for (const auto& [dx, dy] : {std::pair{1, -1}, {1, 1}, {-1, 1}, {-1, -1}}) {
    EXPECT_EQ(picture.at(cx + dx * alongDiagonal, cy + dy * alongDiagonal), kContainerPixel)
        << "ink on the diagonal " << dx << "," << dy;
  }
}

}  // namespace
}  // namespace orvane::render
