/*
 * Checks how loadFeedThumbnail turns a file name from a feed item into a decoded image. A name
 * must denote a readable image directly inside the FeedThumbnails folder of the container, and
 * anything else gives an empty optional instead of an error. Each test builds its own store and
 * passes its group to the loader.
 */
#include "views/feed_thumbnail.hpp"

#include <gtest/gtest.h>

#include <string>

#include "image_fixtures.hpp"
#include "support/temp_store.hpp"

namespace orvane::views {
namespace {

using orvane::testing::TempStore;

TEST(LoadFeedThumbnail, DecodesTheNamedFileOfTheThumbnailFolder) {
  TempStore store;
  store.makeContainer();
  store.write("FeedThumbnails/a.png", testing::encodedImage("png"));
  store.write("FeedThumbnails/b.webp", testing::kTinyWebP);

  const auto png = loadFeedThumbnail("a.png", store.group());
  ASSERT_TRUE(png.has_value());
  // The reported file is relative to the container and includes the folder, although the caller
  // passed the bare name.
  EXPECT_EQ(png->file, "FeedThumbnails/a.png");
  // The pointer is checked with ASSERT because the next lines read through it.
  ASSERT_NE(png->image, nullptr);
  EXPECT_EQ(png->image->pixelWidth, 2);
  EXPECT_EQ(png->image->pixelHeight, 1);

  const auto webp = loadFeedThumbnail("b.webp", store.group());
  ASSERT_TRUE(webp.has_value());
  EXPECT_EQ(webp->file, "FeedThumbnails/b.webp");
}

// A miss is not remembered: the same name with the same group succeeds as soon as the file exists.
TEST(LoadFeedThumbnail, PicksUpAFileAddedAfterAnEarlierMiss) {
  TempStore store;
  store.makeContainer();
  EXPECT_FALSE(loadFeedThumbnail("late.png", store.group()).has_value());
  store.write("FeedThumbnails/late.png", testing::encodedImage("png"));
  EXPECT_TRUE(loadFeedThumbnail("late.png", store.group()).has_value());
}

TEST(LoadFeedThumbnail, NoContainerGivesNone) {
  TempStore store;  // the container directory is never made
  EXPECT_FALSE(loadFeedThumbnail("a.png", store.group()).has_value());
}

// The file name is a std::string because one case holds a NUL byte, at which a C string would end.
// The other field only labels the test.
struct BadFileCase {
  const char* name;
  std::string fileName;
};

class LoadFeedThumbnailBadFile : public ::testing::TestWithParam<BadFileCase> {};

// Every name below would find a valid image if it were followed: in the container itself, in a
// folder below the thumbnails, or as the thumbnail folder's own path.
TEST_P(LoadFeedThumbnailBadFile, GivesNone) {
  TempStore store;
  store.makeContainer();
  const std::string png = testing::encodedImage("png");
  store.write("x.png", png);                   // beside the thumbnail folder
  store.write("FeedThumbnails/a/b.png", png);  // in a folder below it
  store.write("FeedThumbnails/text.png", "this is text, not an image\n");
  // The first half still begins like a PNG, so this fails in decoding and not in recognising the
  // format.
  store.write("FeedThumbnails/cut.png", png.substr(0, png.size() / 2));
  store.write("FeedThumbnails/folder.png/inner.png", png);  // a directory with an image's name
  // The same files exist for each case, so the name alone decides the result.
  EXPECT_FALSE(loadFeedThumbnail(GetParam().fileName, store.group()).has_value());
}

// The length of 10 is needed to keep the NUL: five characters, the NUL, then four more. A system
// call given that name would see just "x.png". The labels are separate from the file names because
// test names cannot hold dots or slashes.
INSTANTIATE_TEST_SUITE_P(
    Names, LoadFeedThumbnailBadFile,
    ::testing::Values(BadFileCase{"Missing", "missing.png"}, BadFileCase{"Text", "text.png"},
                      BadFileCase{"Truncated", "cut.png"}, BadFileCase{"Directory", "folder.png"},
                      BadFileCase{"ClimbsToParent", "../x.png"},
                      BadFileCase{"ClimbsAndComesBack", "../FeedThumbnails/a/b.png"},
                      BadFileCase{"HoldsASeparator", "a/b.png"},
                      BadFileCase{"Absolute", "/etc/hostname"}, BadFileCase{"Empty", ""},
                      BadFileCase{"Dot", "."}, BadFileCase{"DotDot", ".."},
                      BadFileCase{"HoldsNUL", std::string("x.png\0.png", 10)}),
    [](const auto& c) { return std::string(c.param.name); });

}  // namespace
}  // namespace orvane::views
