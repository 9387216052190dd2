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

// The pixels a thumbnail must cover: its 24-point tile at the largest scale a widget is drawn
// at (8 pixels a point). A thumbnail is decoded no larger than that needs.
inline constexpr int kThumbnailPixels = 24 * 8;

struct FeedThumbnail {
  std::string file;  // relative to the container: "FeedThumbnails/<name>"
  std::shared_ptr<const DecodedImage> image;
};

// The decoded image of `fileName` in the thumbnail folder. None when there is no container, the
// name is not one plain file name (empty, ".", "..", or holding a separator), the file cannot be
// read, or its bytes are not an image (image_decoder.hpp, which also refuses images that declare
// too many pixels). Reads the whole file and decodes it, at most to cover kThumbnailPixels, on
// every call.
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
