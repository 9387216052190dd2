/*
 * Builds images in memory whose headers declare whatever size the caller asks for. One path
 * assembles a PNG by hand and stops its pixel data early; another overwrites the size fields of a
 * 2 by 1 JPEG, GIF or WebP and leaves the pixel data as it was. The remaining two encode every
 * pixel, through libpng or gdk-pixbuf, so their cost grows with the size.
 */
#include "support/image_bombs.hpp"

#include <gdk-pixbuf/gdk-pixbuf.h>
#include <png.h>

#include <stdexcept>
#include <vector>

#include "support/pixbuf_bytes.hpp"

namespace orvane::testing {
namespace {

// libpng calls this for each piece of output; the io pointer is the string that wholePng registers
// with png_set_write_fn.
void append(png_structp png, png_bytep data, png_size_t length) {
  static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<char*>(data), length);
}

// libpng's writer with the header written; `rows` rows are then written by the caller.
struct Writer {
  std::string out;
  // Must stay declared before info, which is created from it: members are initialised in
  // declaration order.
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  ~Writer() { png_destroy_write_struct(&png, &info); }
};

// The length is passed because the text begins with NULs, at which a plain C string would end.
constexpr std::string_view kIEND("\0\0\0\0IEND\xae\x42\x60\x82", 12);

// Overwrites two bytes in place and keeps only the low 16 bits: 4096 (0x1000) becomes 10 00
// big-endian or 00 10 little-endian, while 65536 becomes 0.
void put16(std::string& bytes, std::size_t at, uint32_t value, bool bigEndian) {
  bytes[at + (bigEndian ? 1 : 0)] = static_cast<char>(value & 0xff);
  bytes[at + (bigEndian ? 0 : 1)] = static_cast<char>(value >> 8);
}

// GIF89a, 2 by 1, a two-colour table (red, blue), LZW codes clear, 0, 1, end.
const std::string kTinyGIF(
    "GIF89a\x02\x00\x01\x00\x80\x00\x00"
    "\xff\x00\x00\x00\x00\xff"
    "\x2c\x00\x00\x00\x00\x02\x00\x01\x00\x00"
    "\x02\x02\x44\x0a\x00\x3b",
    35);

// Lossless WebP (VP8L), 2 by 1, red then blue.
const std::string kTinyWebP(
    "RIFF\x1e\x00\x00\x00WEBPVP8L\x11\x00\x00\x00"
    "\x2f\x01\x00\x00\x00\x0f\x10\xf3\xbf\xff\xf3\x1f\x0e\x32\xa2\xff\x01\x00",
    38);

}  // namespace

std::string pngDeclaring(uint32_t width, uint32_t height) {
  const auto be32 = [](uint32_t v) {
    return std::string{static_cast<char>(v >> 24), static_cast<char>(v >> 16),
                       static_cast<char>(v >> 8), static_cast<char>(v)};
  };
  // The length counts the data alone, but the CRC covers type and data, so body is joined before
  // the loop.
  const auto chunk = [&](std::string_view type, const std::string& data) {
    const std::string body = std::string(type) + data;
    uint32_t crc = 0xffffffffu;
    for (const char c : body) {
      crc ^= static_cast<uint8_t>(c);
      // Subtracting the low bit from zero gives a mask of all ones or all zeros, so the polynomial
      // is applied only when that bit is set.
      for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    return be32(static_cast<uint32_t>(data.size())) + body + be32(~crc);
  };
  // Eight bits, RGBA, no interlacing.
  const std::string header = be32(width) + be32(height) + std::string("\x08\x06\x00\x00\x00", 5);
  // A zlib stream that has begun and not ended: one stored block of 64 bytes, the start of
  // the first row.
  const std::string data = std::string("\x78\x01\x00\x40\x00\xbf\xff", 7) + std::string(64, '\0');
  return std::string("\x89PNG\r\n\x1a\n", 8) + chunk("IHDR", header) + chunk("IDAT", data) +
         std::string(kIEND);
}

std::string wholePng(uint32_t width, uint32_t height, uint8_t red, uint8_t green, uint8_t blue) {
  Writer w;
  // libpng reports errors by jumping back here. The writer is constructed before this point, so
  // the throw still destroys it.
  if (setjmp(png_jmpbuf(w.png))) throw std::runtime_error("libpng could not write");
  png_set_write_fn(w.png, &w.out, append, nullptr);
  png_set_IHDR(w.png, w.info, width, height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_set_compression_level(w.png, 1);
  png_write_info(w.png, w.info);
  // Widened before multiplying, so that a large width cannot wrap in 32 bits.
  std::vector<png_byte> row(std::size_t{width} * 3);
  for (std::size_t x = 0; x < width; ++x) {
    row[x * 3] = red;
    row[x * 3 + 1] = green;
    row[x * 3 + 2] = blue;
  }
  // One buffer serves every row, so raw pixel memory grows with the width only.
  for (uint32_t y = 0; y < height; ++y) png_write_row(w.png, row.data());
  png_write_end(w.png, w.info);
  return w.out;
}

std::string encoded(const char* format, int width, int height, uint8_t red, uint8_t green,
                    uint8_t blue) {
  GdkPixbuf* pixbuf = gdk_pixbuf_new(GDK_COLORSPACE_RGB, FALSE, 8, width, height);
  if (!pixbuf) throw std::runtime_error("no pixbuf");
  // The fill colour is packed as RGBA: 255, 0, 0 gives 0xff0000ff.
  gdk_pixbuf_fill(pixbuf,
                  (guint32{red} << 24) | (guint32{green} << 16) | (guint32{blue} << 8) | 0xff);
  return pixbufBytes(pixbuf, format);
}

std::string declaring(const std::string& format, uint32_t width, uint32_t height) {
  if (format == "jpeg") {
    // gdk-pixbuf writes baseline JPEG: its frame header (SOF0) gives the size.
    std::string bytes = encoded("jpeg", 2, 1, 255, 0, 0);
    // From the marker, two bytes of marker, two of length and one of precision come first, putting
    // height at +5 and width at +7.
    const std::size_t sof = bytes.find("\xff\xc0");
    if (sof == std::string::npos) throw std::runtime_error("no baseline frame header");
    put16(bytes, sof + 5, height, true);
    put16(bytes, sof + 7, width, true);
    return bytes;
  }
  if (format == "gif" || format == "gif-canvas" || format == "gif-image") {
    std::string bytes = kTinyGIF;
    // The logical screen: 4096 by 4096 under the image.
    put16(bytes, 6, format == "gif-image" ? 4096 : width, false);
    put16(bytes, 8, format == "gif-image" ? 4096 : height, false);
    // With "gif-canvas" the image stays 2 by 1 on a screen of the asked size; plain "gif" declares
    // the size in both places.
    if (format != "gif-canvas") {
      put16(bytes, 24, width, false);  // the image on it
      put16(bytes, 26, height, false);
    }
    return bytes;
  }
  if (format == "webp") {
    std::string bytes = kTinyWebP;
    // Each side is stored less one in 14 bits, so 2 by 1 gives 1, and sides must lie between 1 and
    // 16384 or they spill into neighbouring bits.
    const uint32_t bits = (width - 1) | ((height - 1) << 14);  // alpha and version bits 0
    for (std::size_t i = 0; i < 4; ++i) bytes[21 + i] = static_cast<char>((bits >> (8 * i)) & 0xff);
    return bytes;
  }
  // "png" ends here too; pngDeclaring serves that format.
  throw std::invalid_argument("no tiny image of " + format);
}

}  // namespace orvane::testing
