// The picture folder: it and its pictures are the user's only, and a link another user planted
// in a folder every user may write is not written through.
#include "live/png_folder.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "live/live_fixture.hpp"
#include "live/other_user.hpp"

namespace orvane::live {
namespace {

using namespace fixtures;

// Gives the permission bits with setuid, setgid and sticky, following links; a path that cannot be
// read gives 0, which matches none of the modes expected below.
mode_t modeOf(const fs::path& path) {
  struct stat st;
  if (::stat(path.c_str(), &st) != 0) return 0;
  return st.st_mode & 07777;
}

TEST(PngFolder, TheFolderMadeAndItsPicturesAreTheUsersOnly) {
  TempFolder home;
  const fs::path folder = home.path() / "cache" / "pictures";
  writePngFile(folder, "AgentStatusWidget-systemSmall", "png");
  // The second write finds the folder and the picture already there, so the checks below cover
  // replacing as well as making.
  writePngFile(folder, "AgentStatusWidget-systemSmall", "png again");
  EXPECT_EQ(slurp(folder / "AgentStatusWidget-systemSmall.png"), "png again");
  EXPECT_EQ(modeOf(folder / "AgentStatusWidget-systemSmall.png"), 0600u);
  EXPECT_EQ(modeOf(folder), 0700u);
  EXPECT_EQ(modeOf(home.path() / "cache"), 0700u);
  removePngFile(folder, "AgentStatusWidget-systemSmall");
  // Empty also means that neither write left a temporary file behind.
  EXPECT_TRUE(fs::is_empty(folder));
}

TEST(PngFolder, APlantedLinkIsNotWrittenThrough) {
  if (!canActAsAnotherUser()) GTEST_SKIP() << kNeedsRoot;
  TempFolder mine;
  SharedFolder shared;
  fs::create_directory(mine.path() / "victim");
  spill(mine.path() / "victim" / "ToDoFocusWidget-systemSmall.png", "mine");
  plantLink(mine.path() / "victim", shared.path() / "pictures");
  EXPECT_THROW(writePngFile(shared.path() / "pictures", "AgentStatusWidget-systemSmall", "png"),
               std::runtime_error);
  // This name exists in the folder the link points to, so a removal that followed the link would
  // delete the file checked next.
  removePngFile(shared.path() / "pictures", "ToDoFocusWidget-systemSmall");
  EXPECT_EQ(slurp(mine.path() / "victim" / "ToDoFocusWidget-systemSmall.png"), "mine");
  // One entry means the refused write left nothing beside the file, not even a partial picture.
  EXPECT_EQ(std::distance(fs::directory_iterator(mine.path() / "victim"), fs::directory_iterator()),
            1);
  EXPECT_TRUE(fs::is_symlink(shared.path() / "pictures"));
}

}  // namespace
}  // namespace orvane::live
