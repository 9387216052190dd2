/*
 * Turns a feed item's file name into a decoded thumbnail by checking the name, finding the shared
 * container, reading the file and decoding it. The first step that fails sets the problem and
 * returns, so later steps can rely on the earlier ones.
 */
#include "views/feed_thumbnail.hpp"

#include "store/files.hpp"
#include "store/path_component.hpp"
#include "views/image_decoder.hpp"

namespace orvane::views {

ThumbnailLoad loadFeedThumbnailExplained(std::string_view fileName, const store::AppGroup& group) {
  using Problem = ThumbnailLoad::Problem;
  ThumbnailLoad out;
  // Checked first, so a name that climbs out of the folder never reaches the file system.
  if (!store::isPlainPathComponent(fileName)) {
    out.problem = Problem::notPlainName;
    return out;
  }
  const auto container = store::sharedContainerURL(group);
  if (!container) {
    out.problem = Problem::noContainer;
    return out;
  }
  const std::filesystem::path relative =
      std::filesystem::path(kFeedThumbnailsDirectory) / std::filesystem::path(fileName);
  std::string bytes;
  // The file problem and errno are filled in here, so they describe the read even though the
  // general problem is set separately.
  out.fileProblem = store::readFileExplained(*container / relative, bytes, out.openError);
  if (out.fileProblem != store::FileProblem::none) {
    out.problem = Problem::unreadable;
    return out;
  }
  auto image = decodeImage(bytes, kThumbnailPixels);
  if (!image) {
    out.problem = Problem::notAnImage;
    return out;
  }
  out.thumbnail =
      FeedThumbnail{relative.string(), std::make_shared<const DecodedImage>(std::move(*image))};
  return out;
}

std::optional<FeedThumbnail> loadFeedThumbnail(std::string_view fileName,
                                               const store::AppGroup& group) {
  // Drops the reason; callers that must report it use the explained variant.
  return loadFeedThumbnailExplained(fileName, group).thumbnail;
}

}  // namespace orvane::views
