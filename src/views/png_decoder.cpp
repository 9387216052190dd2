#include "views/png_decoder.hpp"

#include <png.h>

#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <new>

#include "views/downscaler.hpp"
#include "views/image_size.hpp"

namespace orvane::views {
namespace {

constexpr std::string_view kSignature("\x89PNG\r\n\x1a\n", 8);

// What the system's PNG loader shows where the data never reached: an opaque grey.
constexpr uint8_t kUnreached[4] = {0x97, 0x98, 0x99, 0xFF};

// One progressive read, as the system's loader does it: the bytes are handed over as they come,
// rows land in the image as they are decoded, and an image whose data ends early keeps what
// arrived. A libpng error, or a header the loader would refuse, fails the read. An image larger
// than `cover` needs is made smaller row by row as the rows arrive (`smaller`), and never held at
// its own size.
struct Read {
  png_structp png = nullptr;
  png_infop info = nullptr;
  int cover = 0;
  DecodedImage image;
  std::unique_ptr<Downscaler> smaller;
  png_uint_32 width = 0;
  bool interlaced = false;
  bool started = false;  // the header was read and the image made
  bool failed = false;
  ~Read() {
    if (png) png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
  }
};

void stop(png_structp png, png_const_charp) {
  static_cast<Read*>(png_get_error_ptr(png))->failed = true;
  png_longjmp(png, 1);
}
void ignore(png_structp, png_const_charp) {}

// The header is known: palettes, grey and transparency expand to 8-bit RGB or RGBA, and every
// pixel gets four bytes (RGB an opaque alpha).
void onHeader(png_structp png, png_infop info) {
  auto& read = *static_cast<Read*>(png_get_progressive_ptr(png));
  if (read.failed) return;
  const int depth = png_get_bit_depth(png, info);
  if (depth < 1 || depth > 16) {
    read.failed = true;
    return;
  }
  png_uint_32 width = 0, height = 0;
  int color = 0, interlace = 0;
  png_get_IHDR(png, info, &width, &height, nullptr, &color, &interlace, nullptr, nullptr);
  // Refused at once: nothing of the image data is inflated.
  if (!acceptableImageSize(width, height, kMostStreamedPixels)) png_error(png, "too large");
  const PixelSize target =
      decodedSize(static_cast<int>(width), static_cast<int>(height), read.cover);
  const bool whole = target == PixelSize{static_cast<int>(width), static_cast<int>(height)};
  if (color == PNG_COLOR_TYPE_PALETTE || (color == PNG_COLOR_TYPE_GRAY && depth < 8) ||
      png_get_valid(png, info, PNG_INFO_tRNS) || depth < 8) {
    png_set_expand(png);
  }
  if (depth == 16) png_set_strip_16(png);
  if (color == PNG_COLOR_TYPE_GRAY || color == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);
  // Whole, libpng puts the passes of an interlaced image together; smaller, each pass's pixels
  // are added where they lie.
  read.interlaced = interlace != PNG_INTERLACE_NONE;
  if (read.interlaced && whole) png_set_interlace_handling(png);
  png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
  png_read_update_info(png, info);
  int outDepth = 0, outColor = 0;
  png_get_IHDR(png, info, &width, &height, &outDepth, &outColor, nullptr, nullptr, nullptr);
  const bool rgb = outColor == PNG_COLOR_TYPE_RGB || outColor == PNG_COLOR_TYPE_RGB_ALPHA;
  if (width == 0 || height == 0 || outDepth != 8 || !rgb || png_get_channels(png, info) != 4 ||
      width > static_cast<png_uint_32>(std::numeric_limits<int>::max() / 4) ||
      height > static_cast<png_uint_32>(std::numeric_limits<int>::max()) ||
      png_get_rowbytes(png, info) != std::size_t{width} * 4) {
    read.failed = true;
    return;
  }
  read.width = width;
  try {
    if (!whole) {
      read.smaller = std::make_unique<Downscaler>(
          PixelSize{static_cast<int>(width), static_cast<int>(height)}, target);
      read.started = true;
      return;
    }
    read.image.rgba.resize(std::size_t{width} * height * 4);
  } catch (const std::bad_alloc&) {
    read.failed = true;
    return;
  }
  for (std::size_t at = 0; at < read.image.rgba.size(); at += 4) {
    for (std::size_t i = 0; i < 4; ++i) read.image.rgba[at + i] = kUnreached[i];
  }
  read.image.pixelWidth = read.image.fileWidth = static_cast<int>(width);
  read.image.pixelHeight = read.image.fileHeight = static_cast<int>(height);
  read.started = true;
}

void onRow(png_structp png, png_bytep row, png_uint_32 number, int pass) {
  auto& read = *static_cast<Read*>(png_get_progressive_ptr(png));
  if (read.failed || !read.started) return;
  if (read.smaller) {
    if (!row) return;
    if (!read.interlaced) {
      read.smaller->add(static_cast<int>(number), 0, 1, row, static_cast<int>(read.width), 4);
      return;
    }
    if (pass < 0 || pass > 6) return;
    const auto y = static_cast<std::uint64_t>(PNG_PASS_START_ROW(pass)) +
                   (std::uint64_t{number} << PNG_PASS_ROW_SHIFT(pass));
    if (y >= kMostSide) return;
    read.smaller->add(static_cast<int>(y), static_cast<int>(PNG_PASS_START_COL(pass)),
                      1 << PNG_PASS_COL_SHIFT(pass), row,
                      static_cast<int>(PNG_PASS_COLS(read.width, pass)), 4);
    return;
  }
  if (number >= static_cast<png_uint_32>(read.image.pixelHeight)) {
    read.failed = true;
    return;
  }
  png_bytep target =
      read.image.rgba.data() + std::size_t{number} * std::size_t(read.image.pixelWidth) * 4;
  png_progressive_combine_row(png, target, row);
}

void onEnd(png_structp, png_infop) {}

// Hands all the bytes to libpng; false when it stopped with an error. libpng reports errors by
// jumping back here, so nothing in this frame has a destructor.
bool process(Read& read, std::string_view bytes) {
  if (setjmp(png_jmpbuf(read.png))) return false;
  png_set_progressive_read_fn(read.png, &read, onHeader, onRow, onEnd);
  png_process_data(read.png, read.info,
                   reinterpret_cast<png_bytep>(const_cast<char*>(bytes.data())), bytes.size());
  return true;
}

}  // namespace

bool hasPngSignature(std::string_view bytes) {
  return bytes.starts_with(kSignature);
}

std::optional<DecodedImage> decodePng(std::string_view bytes, int cover) {
  if (!hasPngSignature(bytes)) return std::nullopt;
  Read read;
  read.cover = cover;
  read.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &read, stop, ignore);
  if (!read.png) return std::nullopt;
  read.info = png_create_info_struct(read.png);
  if (!read.info) return std::nullopt;
  png_set_user_limits(read.png, kMostSide, kMostSide);
  if (!process(read, bytes) || read.failed || !read.started) return std::nullopt;
  if (read.smaller) {
    try {
      return read.smaller->finish(kUnreached);
    } catch (const std::bad_alloc&) {
      return std::nullopt;
    }
  }
  return std::move(read.image);
}

}  // namespace orvane::views
