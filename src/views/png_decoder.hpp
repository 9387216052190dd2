#pragma once
// PNG bytes to pixels with libpng, the way the system's PNG loader reads them: palettes and grey
// expanded to RGB, transparency to alpha, 16-bit samples cut to 8, no gamma applied, and data
// that ends early keeping the rows that arrived (the rest opaque grey). It loads in a fraction of
// the time the system's image loaders take, and thumbnails are mostly PNG.
#include <optional>
#include <string_view>

#include "views/node.hpp"

namespace orvane::views {

// Whether the bytes start with the PNG signature.
bool hasPngSignature(std::string_view bytes);

// The image as straight RGBA; none when the bytes are not a PNG whose header can be read, its
// header declares a size image_size.hpp refuses, or libpng stops with an error. With `cover`,
// the pixels are made smaller while they are read, to decodedSize(width, height, cover).
std::optional<DecodedImage> decodePng(std::string_view bytes, int cover = 0);

}  // namespace orvane::views
