#include "views/feed_thumbnail.hpp"

#include "store/files.hpp"
#include "store/path_component.hpp"
#include "views/image_decoder.hpp"

namespace orvane::views {

std::optional<FeedThumbnail> loadFeedThumbnail(std::string_view fileName,
                                               const store::AppGroup& group) {
  // Checked first, so a name that climbs out of the folder never reaches the file system.
  if (!store::isPlainPathComponent(fileName)) return std::nullopt;
  const auto container = store::sharedContainerURL(group);
  if (!container) return std::nullopt;
  const std::filesystem::path relative =
      std::filesystem::path(kFeedThumbnailsDirectory) / std::filesystem::path(fileName);
  const auto bytes = store::readFileData(*container / relative);
  if (!bytes) return std::nullopt;
  auto image = decodeImage(*bytes);
  if (!image) return std::nullopt;
  return FeedThumbnail{relative.string(), std::make_shared<const DecodedImage>(std::move(*image))};
}

}  // namespace orvane::views
