#pragma once
// Image bytes to pixels: PNG, JPEG, GIF and WebP, within the sizes image_size.hpp allows.
#include <optional>
#include <string_view>

#include "views/node.hpp"

namespace orvane::views {

// The first frame of the image the bytes hold, as straight RGBA; none when no loader accepts the
// bytes, they end before the image does, or the header declares more pixels than image_size.hpp
// allows. PNG is read with libpng (png_decoder.hpp), which reads it as the system's PNG loader
// does; JPEG, GIF and WebP with the system's loaders. With `cover`, the pixels are no more than
// decodedSize(width, height, cover) (the file's own size is kept beside them).
std::optional<DecodedImage> decodeImage(std::string_view bytes, int cover = 0);

// The same, every format with the system's loaders (gdk-pixbuf), opened on the first call.
std::optional<DecodedImage> decodeWithImageLoaders(std::string_view bytes, int cover = 0);

}  // namespace orvane::views
