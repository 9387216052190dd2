#pragma once
// The thumbnail image a feed item names, read from the app group's "FeedThumbnails" folder.
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "store/app_group.hpp"
#include "views/node.hpp"

namespace orvane::views {

inline constexpr std::string_view kFeedThumbnailsDirectory = "FeedThumbnails";

struct FeedThumbnail {
  std::string file;  // relative to the container: "FeedThumbnails/<name>"
  std::shared_ptr<const DecodedImage> image;
};

// The decoded image of `fileName` in the thumbnail folder. None when there is no container, the
// name is not one plain file name (empty, ".", "..", or holding a separator), the file cannot be
// read, or its bytes are not an image. Reads and decodes the whole file on every call.
std::optional<FeedThumbnail> loadFeedThumbnail(std::string_view fileName,
                                               const store::AppGroup& group);

}  // namespace orvane::views
