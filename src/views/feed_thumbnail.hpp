#pragma once
// The thumbnail image a feed item names, read from the app group's "FeedThumbnails" folder.
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "store/app_group.hpp"
#include "store/files.hpp"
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

// The same, saying why there is none, for telling people.
struct ThumbnailLoad {
  enum class Problem { none, noContainer, notPlainName, unreadable, notAnImage };
  Problem problem = Problem::none;
  store::FileProblem fileProblem = store::FileProblem::none;  // unreadable: why
  int openError = 0;                                          // unreadable: errno on open
  std::optional<FeedThumbnail> thumbnail;                     // problem none: the image
};
ThumbnailLoad loadFeedThumbnailExplained(std::string_view fileName, const store::AppGroup& group);

}  // namespace orvane::views
