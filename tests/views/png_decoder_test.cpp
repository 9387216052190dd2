// The libpng reader must read every PNG as the system's image loaders do: the same verdict and the
// same pixels for each colour type and bit depth, palettes with and without transparency, colour
// keys, interlacing, a gamma chunk, and for every truncation and every changed byte of a file.
#include "views/png_decoder.hpp"

#include <gtest/gtest.h>
#include <png.h>

#include <cstdint>
#include <string>
#include <vector>

#include "views/image_decoder.hpp"

namespace orvane::views {
namespace {

// Builds PNG files in memory with libpng's writer and checks that decodePng and
// decodeWithImageLoaders agree on them. Each Variant describes one file: encode() turns it into
// bytes, and expectSameAsTheImageLoaders() compares the two readers' results as strings made by
// verdict(). The bytes depend on nothing random, so a failure can be repeated from its label. The
// tables fill Variant by position, so a new field belongs at the end, with a default.
struct Variant {
  const char* name;
  int width, height;
  int color;  // PNG_COLOR_TYPE_*
  int depth;
  bool interlaced = false;
  bool transparency = false;  // a tRNS chunk: palette alphas, or a colour key
  bool gamma = false;         // a gAMA chunk that is not sRGB's
};

// Samples stored per pixel, which sets the row size in encode(). A palette pixel counts as one
// because the file holds its index, not its colour.
int channels(int color) {
  switch (color) {
    case PNG_COLOR_TYPE_GRAY:
    case PNG_COLOR_TYPE_PALETTE:
      return 1;
    case PNG_COLOR_TYPE_GRAY_ALPHA:
      return 2;
    case PNG_COLOR_TYPE_RGB:
      return 3;
    default:
      return 4;
  }
}

// libpng calls this with successive pieces of the file; the io pointer is the string that encode()
// handed to png_set_write_fn.
void appendOutput(png_structp png, png_bytep data, png_size_t length) {
  static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<char*>(data), length);
}

// The variant's image with made-up samples, written by libpng's writer.
std::string encode(const Variant& v) {
  std::string out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  // libpng reports an error by jumping back here with a nonzero value, so this has to come before
  // the calls that write.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    ADD_FAILURE() << "libpng could not write " << v.name;
    return {};
  }
  png_set_write_fn(png, &out, appendOutput, nullptr);
  png_set_IHDR(png, info, static_cast<png_uint_32>(v.width), static_cast<png_uint_32>(v.height),
               v.depth, v.color, v.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  const int entries = 1 << v.depth;
  std::vector<png_color> palette;
  std::vector<png_byte> alphas;
  if (v.color == PNG_COLOR_TYPE_PALETTE) {
    for (int i = 0; i < entries; ++i) {
      // The casts wrap modulo 256: entry 7 has red 259, stored as 3, green 178 and blue 38.
      palette.push_back({static_cast<png_byte>(i * 37), static_cast<png_byte>(255 - i * 11),
                         static_cast<png_byte>(i * 5 + 3)});
      alphas.push_back(static_cast<png_byte>(i * 53));
    }
    png_set_PLTE(png, info, palette.data(), entries);
  }
  if (v.transparency) {
    png_color_16 key{};
    // The key has to fit the sample depth, so 0x1234 is used for 16-bit samples alone. Grey images
    // use key.gray, RGB ones the triple.
    key.gray = key.red = static_cast<png_uint_16>(v.depth == 16 ? 0x1234 : 1);
    key.green = 2;
    key.blue = 3;
    if (v.color == PNG_COLOR_TYPE_PALETTE) {
      // Fewer alphas than colours: a 4-bit palette gets 9 for its 16 entries, and PNG treats
      // entries 9 to 15 as opaque.
      png_set_tRNS(png, info, alphas.data(), entries / 2 + 1, nullptr);
    } else {
      png_set_tRNS(png, info, nullptr, 0, &key);
    }
  }
  if (v.gamma) png_set_gAMA(png, info, 0.8);
  png_write_info(png, info);
  // Samples are packed, so the bits round up to whole bytes: 11 one-bit pixels give (11 + 7) / 8 =
  // 2 bytes.
  const std::size_t rowBytes =
      (static_cast<std::size_t>(v.width) * channels(v.color) * v.depth + 7) / 8;
  std::vector<std::vector<png_byte>> rows(static_cast<std::size_t>(v.height),
                                          std::vector<png_byte>(rowBytes));
  // The sequence restarts on each call, so two variants with the same size, colour type and depth
  // get the same samples. The test of interlaced against plain images relies on this.
  uint32_t seed = 12345;
  for (auto& row : rows) {
    for (auto& b : row) {
      seed = seed * 1103515245u + 12345u;
      b = static_cast<png_byte>(seed >> 16);
    }
    if (v.transparency && v.color != PNG_COLOR_TYPE_PALETTE && v.depth == 8) {
      // Some samples hit the colour key.
      for (std::size_t i = 0; i + 2 < row.size(); i += 7)
        row[i] = 1, row[i + 1] = 2, row[i + 2] = 3;
    }
  }
  std::vector<png_bytep> pointers;
  for (auto& row : rows) pointers.push_back(row.data());
  png_write_image(png, pointers.data());
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return out;
}

const Variant kVariants[] = {
    {"rgba8", 5, 3, PNG_COLOR_TYPE_RGB_ALPHA, 8},
    {"rgb8", 5, 3, PNG_COLOR_TYPE_RGB, 8},
    {"rgb8 colour key", 6, 4, PNG_COLOR_TYPE_RGB, 8, false, true},
    {"rgb8 gamma", 5, 3, PNG_COLOR_TYPE_RGB, 8, false, false, true},
    {"gray8", 5, 3, PNG_COLOR_TYPE_GRAY, 8},
    {"gray8 colour key", 5, 3, PNG_COLOR_TYPE_GRAY, 8, false, true},
    {"gray-alpha8", 5, 3, PNG_COLOR_TYPE_GRAY_ALPHA, 8},
    {"gray1", 11, 3, PNG_COLOR_TYPE_GRAY, 1},
    {"gray2", 7, 3, PNG_COLOR_TYPE_GRAY, 2},
    {"gray4", 5, 3, PNG_COLOR_TYPE_GRAY, 4},
    {"palette8", 5, 3, PNG_COLOR_TYPE_PALETTE, 8},
    {"palette8 alphas", 5, 3, PNG_COLOR_TYPE_PALETTE, 8, false, true},
    {"palette4 alphas", 5, 3, PNG_COLOR_TYPE_PALETTE, 4, false, true},
    {"palette1", 9, 2, PNG_COLOR_TYPE_PALETTE, 1},
    {"rgb16", 4, 3, PNG_COLOR_TYPE_RGB, 16},
    {"rgba16", 4, 3, PNG_COLOR_TYPE_RGB_ALPHA, 16},
    {"gray16 colour key", 4, 3, PNG_COLOR_TYPE_GRAY, 16, false, true},
    {"rgba8 interlaced", 9, 7, PNG_COLOR_TYPE_RGB_ALPHA, 8, true},
    {"palette2 interlaced", 9, 7, PNG_COLOR_TYPE_PALETTE, 2, true},
    {"gray-alpha16 interlaced", 3, 9, PNG_COLOR_TYPE_GRAY_ALPHA, 16, true},
};

// What each reader makes of the bytes, in one comparable form: none, or size and pixels.
std::string verdict(const std::optional<DecodedImage>& image) {
  if (!image) return "none";
  return std::to_string(image->pixelWidth) + "x" + std::to_string(image->pixelHeight) + ":" +
         std::string(image->rgba.begin(), image->rgba.end());
}

void expectSameAsTheImageLoaders(const std::string& bytes, const std::string& label) {
  const std::string ours = verdict(decodePng(bytes));
  const std::string theirs = verdict(decodeWithImageLoaders(bytes));
  // The first check prints a short prefix, enough for "none" or the size; the second compares
  // everything without dumping raw pixels into the log.
  EXPECT_EQ(ours.substr(0, 12), theirs.substr(0, 12)) << label;
  EXPECT_TRUE(ours == theirs) << label << ": the pixels differ";
}

TEST(DecodePng, ReadsEveryKindOfPngAsTheImageLoadersDo) {
  for (const Variant& v : kVariants) {
    const std::string bytes = encode(v);
    // Two readers that both refuse the file would also agree, so success is required first. It
    // also guards the dereference on the next line.
    ASSERT_TRUE(decodePng(bytes)) << v.name;
    EXPECT_EQ(decodePng(bytes)->pixelWidth, v.width) << v.name;
    expectSameAsTheImageLoaders(bytes, v.name);
  }
}

TEST(DecodePng, GivesTheImageLoadersVerdictOnEveryTruncationAndChangedByte) {
  for (const Variant& v : kVariants) {
    const std::string bytes = encode(v);
    for (std::size_t length = 0; length < bytes.size(); ++length) {
      expectSameAsTheImageLoaders(bytes.substr(0, length),
                                  std::string(v.name) + " cut to " + std::to_string(length));
    }
    // Starts after the 8-byte PNG signature. The XOR flips four bits, so the byte is sure to
    // differ: 0x00 becomes 0x55.
    for (std::size_t at = 8; at < bytes.size(); ++at) {
      std::string changed = bytes;
      changed[at] = static_cast<char>(changed[at] ^ 0x55);
      expectSameAsTheImageLoaders(changed,
                                  std::string(v.name) + " changed at " + std::to_string(at));
    }
  }
}

// Made smaller while it is read, an interlaced image comes out as the same image stored row by
// row: each pass's pixels are added where they lie.
TEST(DecodePng, MakesInterlacedAndPlainImagesSmallerAlike) {
  for (const int color : {PNG_COLOR_TYPE_RGB_ALPHA, PNG_COLOR_TYPE_PALETTE}) {
    const int depth = color == PNG_COLOR_TYPE_PALETTE ? 4 : 8;
    const std::string plain = encode({"plain", 401, 299, color, depth, false, true});
    const std::string interlaced = encode({"interlaced", 401, 299, color, depth, true, true});
    // The limit applies to the shorter side: 299 becomes 100, and 401 * 100 / 299 = 134.1 becomes
    // 134. fileWidth still reports the stored 401.
    const auto a = decodePng(plain, 100), b = decodePng(interlaced, 100);
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->pixelWidth, 134);
    EXPECT_EQ(a->pixelHeight, 100);
    EXPECT_EQ(a->fileWidth, 401);
    EXPECT_TRUE(verdict(a) == verdict(b)) << "colour type " << color;
  }
}

TEST(DecodeImage, SendsPngToTheLibpngReader) {
  const std::string bytes = encode(kVariants[0]);
  EXPECT_TRUE(hasPngSignature(bytes));
  EXPECT_EQ(verdict(decodeImage(bytes)), verdict(decodePng(bytes)));
  // Seven bytes are one short of the full signature.
  EXPECT_FALSE(hasPngSignature(bytes.substr(0, 7)));
}

}  // namespace
}  // namespace orvane::views
