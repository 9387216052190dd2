// The layout file: missing means none, an invalid one is refused and left alone, and a save
// replaces it whole or not at all.
#include "live/layout_file.hpp"

#include <gtest/gtest.h>
#include <linux/capability.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "live/other_user.hpp"

namespace orvane::live {
namespace {

namespace fs = std::filesystem;
using catalogue::WidgetFamily;
using fixtures::SharedFolder;

// Reads the bytes as they stand. A file that cannot be opened gives an empty string instead of an
// error, so a lost file shows up as a failed comparison with the expected text.
std::string slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Replaces whatever the file held. The stream is a temporary that closes at the end of the
// statement, so the bytes are on file before the caller's next step, such as a chmod or a load.
void spill(const fs::path& p, const std::string& text) {
  std::ofstream(p, std::ios::binary) << text;
}

// Lists files, folders and links alike, names with a leading dot included, which is how a
// forgotten temporary comes to light. The names are sorted because a directory is listed in no set
// order and callers compare whole vectors.
std::vector<std::string> namesIn(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

// A valid layout that differs from `two_`, so a save that went through where it should have failed
// changes the text.
const char* kOldLayout = R"({"widgets": [{"kind": "ToDoFocusWidget", "family": "systemSmall"}]})";

// Gives each test a fresh folder of its own and removes it afterwards, so that a listing of the
// folder holds only what the test and the code under test put there.
class LayoutFile : public ::testing::Test {
 protected:
  LayoutFile() {
    // mkdtemp writes the name it chose over the six X's in place, so it needs a string of its own
    // that it may change.
    std::string pattern = (fs::temp_directory_path() / "orvane-layout-XXXXXX").string();
    dir_ = ::mkdtemp(pattern.data());
  }
  ~LayoutFile() override {
    std::error_code ec;
    // The read_only_folder case leaves the folder at 0555, and entries cannot be removed from a
    // folder without write permission. Errors go to `ec` because a destructor must not throw.
    fs::permissions(dir_, fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(dir_, ec);
  }
  fs::path dir_;
  const Layout two_{{{"AgentStatusWidget", WidgetFamily::systemSmall},
                     {"CustomizableWidget", WidgetFamily::systemLarge}}};
};

TEST_F(LayoutFile, NoFileIsNoLayout) {
  EXPECT_EQ(loadLayoutFile(dir_ / "layout.json"), std::nullopt);
}

TEST_F(LayoutFile, ASavedLayoutLoadsAgainAndFoldersAreMadeOnTheWay) {
  const fs::path file = dir_ / "config" / "orvane-widgets" / "layout.json";
  saveLayoutFile(file, two_);
  EXPECT_EQ(loadLayoutFile(file), two_);
  const Layout one{{{"ToDoFocusWidget", WidgetFamily::systemMedium}}};
  saveLayoutFile(file, one);
  EXPECT_EQ(loadLayoutFile(file), one);
  // Two saves have run by now, one making the file and one replacing it. The single name shows
  // that neither left a temporary behind.
  EXPECT_EQ(namesIn(file.parent_path()), std::vector<std::string>{"layout.json"});
}

TEST_F(LayoutFile, ANewFileAndTheFoldersMadeForItAreTheOwnersOnly) {
  // With the mask at 0 the modes found below are the ones the save itself chose. Under a mask of
  // 077, a file opened with 0666 would come out as 0600 and pass by accident. The old mask is put
  // back before the first assertion can end the test.
  const mode_t umask = ::umask(0);  // what the program is started with does not widen them
  const fs::path file = dir_ / "config" / "orvane-widgets" / "layout.json";
  saveLayoutFile(file, two_);
  ::umask(umask);
  struct stat st;
  for (const auto& [path, mode] :
       {std::pair{file, 0600u}, {file.parent_path(), 0700u}, {dir_ / "config", 0700u}}) {
    ASSERT_EQ(::stat(path.c_str(), &st), 0) << path;
    // The mask 07777 drops the file type bits from st_mode and keeps the permissions with the
    // setuid, setgid and sticky bits, so a stray special bit fails too.
    EXPECT_EQ(st.st_mode & 07777, mode) << path;
  }
}

TEST_F(LayoutFile, AReplacedFileKeepsItsPermissions) {
  const fs::path file = dir_ / "layout.json";
  // The mode set next, 0640, is not the 0600 a new file gets, so a replacement that took the mode
  // of a new file would be noticed.
  spill(file, R"({"widgets": []})");
  ::chmod(file.c_str(), 0640);
  saveLayoutFile(file, two_);
  struct stat st;
  ASSERT_EQ(::stat(file.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0640u);
}

TEST_F(LayoutFile, ALinkedFileIsReplacedWhereTheLinkPointsAndStaysALink) {
  // A configuration kept in another folder and linked in, through a relative link to a link.
  fs::create_directories(dir_ / "dotfiles" / "orvane");
  fs::create_directories(dir_ / "config");
  spill(dir_ / "dotfiles" / "orvane" / "layout.json", R"({"widgets": []})");
  fs::create_symlink("orvane/layout.json", dir_ / "dotfiles" / "current.json");
  // A relative link is resolved from the folder it stands in. From config this one leads to
  // dotfiles/current.json, and that one leads from dotfiles to dotfiles/orvane/layout.json, the
  // file the save has to replace.
  fs::create_symlink("../dotfiles/current.json", dir_ / "config" / "layout.json");
  const fs::path file = dir_ / "config" / "layout.json";
  saveLayoutFile(file, two_);
  EXPECT_TRUE(fs::is_symlink(file));
  EXPECT_TRUE(fs::is_symlink(dir_ / "dotfiles" / "current.json"));
  EXPECT_EQ(loadLayoutFile(dir_ / "dotfiles" / "orvane" / "layout.json"), two_);
  EXPECT_EQ(loadLayoutFile(file), two_);
  EXPECT_EQ(namesIn(dir_ / "config"), std::vector<std::string>{"layout.json"});
}

// What saves of earlier runs killed on the way left, beside a layout file linked in from
// another folder: only the temporaries a save makes there go, nothing that merely looks alike.
TEST_F(LayoutFile, TemporariesThatKilledSavesLeftAreRemovedAndNothingElse) {
  fs::create_directories(dir_ / "dotfiles");
  fs::create_directories(dir_ / "config");
  spill(dir_ / "dotfiles" / "layout.json", kOldLayout);
  fs::create_symlink("../dotfiles/layout.json", dir_ / "config" / "layout.json");
  // The form that is removed: a dot, the layout file's name, a dot and six letters or digits. Six
  // X's fit it as well.
  const std::vector<std::string> left{".layout.json.a9Zq0X", ".layout.json.XXXXXX"};
  // Each name misses the form by one thing: five characters at the end, seven, a dash among the
  // six, another file's name, no leading dot.
  std::vector<std::string> kept{".layout.json.a9Zq0", ".layout.json.a9Zq0X1", ".layout.json.a9-q0X",
                                ".other.json.a9Zq0X", "layout.json.a9Zq0X"};
  for (const auto& name : left) spill(dir_ / "dotfiles" / name, "{\"widgets\": [");
  for (const auto& name : kept) spill(dir_ / "dotfiles" / name, "x");
  // This folder and the link after it have fitting names and must stay all the same, since only
  // regular files are removed.
  fs::create_directory(dir_ / "dotfiles" / ".layout.json.Dir123");
  fs::create_symlink("layout.json", dir_ / "dotfiles" / ".layout.json.Lnk123");
  kept.insert(kept.end(), {".layout.json.Dir123", ".layout.json.Lnk123", "layout.json"});
  if (fixtures::canActAsAnotherUser()) {
    spill(dir_ / "dotfiles" / ".layout.json.Nob123", "theirs");
    // A fitting regular file that belongs to another user stays too. Giving a file away takes
    // root, so without it this part is left out.
    ASSERT_EQ(::chown((dir_ / "dotfiles" / ".layout.json.Nob123").c_str(), 65534, 65534), 0);
    kept.push_back(".layout.json.Nob123");
  }
  // The layout path is a link into dotfiles, so the cleanup looks there. The same name beside the
  // link is left standing.
  spill(dir_ / "config" / ".layout.json.a9Zq0X", "not where saves write");

  removeLayoutLeftovers(dir_ / "config" / "layout.json");
  std::sort(kept.begin(), kept.end());
  EXPECT_EQ(namesIn(dir_ / "dotfiles"), kept);
  EXPECT_EQ(namesIn(dir_ / "config"),
            (std::vector<std::string>{".layout.json.a9Zq0X", "layout.json"}));
  EXPECT_EQ(slurp(dir_ / "dotfiles" / "layout.json"), kOldLayout);
}

TEST_F(LayoutFile, AnInvalidFileIsRefusedNamingItAndIsNotTouched) {
  const fs::path file = dir_ / "layout.json";
  const std::string text = R"({"widgets": [{"kind": "WeatherWidget", "family": "systemSmall"}]})";
  spill(file, text);
  // Comparing the text alone would miss a rewrite with the same bytes; the time of the last write
  // shows that as well.
  const auto before = fs::last_write_time(file);
  try {
    loadLayoutFile(file);
    FAIL() << "accepted";
  } catch (const LayoutError& e) {
    EXPECT_NE(std::string(e.what()).find(file.string()), std::string::npos) << e.what();
    EXPECT_NE(std::string(e.what()).find("WeatherWidget"), std::string::npos) << e.what();
  }
  EXPECT_EQ(slurp(file), text);
  EXPECT_EQ(fs::last_write_time(file), before);
  EXPECT_EQ(namesIn(dir_), std::vector<std::string>{"layout.json"});
}

TEST_F(LayoutFile, AFileThatCannotBeReadIsRefused) {
  // Something stands at the path but cannot be read as a file. That must be an error, as an empty
  // result would mean that there is no layout.
  fs::create_directory(dir_ / "layout.json");
  EXPECT_THROW(loadLayoutFile(dir_ / "layout.json"), LayoutError);
}

// Each failure leaves the old file as it was and no temporary beside it, and names the file
// and the reason.
struct SaveFailure {
  // Also the last part of the test's name, so it may hold only letters, digits and underscores.
  const char* name;
  // Sets the failure up; returns the layout file's path, or none when it cannot be provoked.
  std::function<std::optional<fs::path>(const fs::path& dir)> arrange;
  // A piece of text the error must contain, besides the path of the file.
  std::string reason;
  // Takes back what `arrange` changed for the thread or the whole process. Cases that only touch
  // files under the test's folder keep the empty default.
  std::function<void()> undo = [] {};
  friend void PrintTo(const SaveFailure& f, std::ostream* os) { *os << f.name; }
};

class LayoutSaveFailure : public LayoutFile, public ::testing::WithParamInterface<SaveFailure> {};

// Arranges the failure, notes the file's text and the folder's names, saves, undoes the
// arrangement and compares. A save that succeeds fails the test.
TEST_P(LayoutSaveFailure, LeavesTheOldFileAndNoTemporary) {
  const auto file = GetParam().arrange(dir_);
  if (!file) GTEST_SKIP() << "cannot be provoked here";
  const fs::path folder = file->parent_path();
  const bool hadFile = fs::exists(*file);
  const std::string before = hadFile ? slurp(*file) : "";
  // When the parent is itself a file, as in folder_is_a_file, there is nothing to list, and a
  // directory iterator would throw.
  const auto namesBefore = fs::is_directory(folder) ? namesIn(folder) : std::vector<std::string>{};
  try {
    saveLayoutFile(*file, two_);
    GetParam().undo();
    FAIL() << "saved";
  } catch (const LayoutSaveError& e) {
    // Undone before the checks, as on the path above, because the limit on file size and the
    // missing capability would otherwise last into later tests.
    GetParam().undo();
    EXPECT_NE(std::string(e.what()).find(file->string()), std::string::npos) << e.what();
    EXPECT_NE(std::string(e.what()).find(GetParam().reason), std::string::npos) << e.what();
  }
  if (hadFile) {
    EXPECT_EQ(slurp(*file), before);
  }
  if (fs::is_directory(folder)) {
    EXPECT_EQ(namesIn(folder), namesBefore);
  }
}

const char* kOld = kOldLayout;

// Root writes into any folder whatever its permissions say: the calling thread goes without that
// power (CAP_DAC_OVERRIDE), as any other user is, until it is given back.
bool overridePermissions(bool on) {
  // The 0 is the process id and means the calling thread.
  __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
  // Version 3 holds 64 capability bits as two 32-bit halves, so the kernel fills two elements.
  // CAP_DAC_OVERRIDE lies in the first.
  __user_cap_data_struct data[2]{};
  if (::syscall(SYS_capget, &header, data) != 0) return false;
  const auto bit = 1u << CAP_DAC_OVERRIDE;
  // Only the effective set changes, and the other bits keep the values just read. The capability
  // stays in the permitted set, which is what lets a later call with `on` raise it again.
  data[0].effective = on ? data[0].effective | bit : data[0].effective & ~bit;
  return ::syscall(SYS_capset, &header, data) == 0;
}

INSTANTIATE_TEST_SUITE_P(
    Failures, LayoutSaveFailure,
    ::testing::Values(
        SaveFailure{"read_only_folder",
                    [](const fs::path& dir) -> std::optional<fs::path> {
                      // The file has to be written before the folder becomes read-only.
                      spill(dir / "layout.json", kOld);
                      ::chmod(dir.c_str(), 0555);
                      // If root cannot give the capability up, the save would succeed, so the case
                      // reports that it cannot be provoked and the test is skipped.
                      if (::geteuid() == 0 && !overridePermissions(false)) return std::nullopt;
                      return dir / "layout.json";
                    },
                    "Permission denied",
                    [] {
                      if (::geteuid() == 0) overridePermissions(true);
                    }},
        SaveFailure{"folder_is_a_file",
                    [](const fs::path& dir) -> std::optional<fs::path> {
                      spill(dir / "config", "not a folder");
                      return dir / "config" / "layout.json";
                    },
                    "cannot make the folder"},
        SaveFailure{"file_is_a_folder",
                    [](const fs::path& dir) -> std::optional<fs::path> {
                      // The inner folder keeps layout.json from being empty, so neither a rename
                      // nor a plain remove could make way for a file there.
                      fs::create_directories(dir / "layout.json" / "inside");
                      return dir / "layout.json";
                    },
                    "directory"},
        // The disk fills up halfway through the write: the limit lets a few bytes through.
        SaveFailure{"write_cut_short",
                    [](const fs::path& dir) -> std::optional<fs::path> {
                      spill(dir / "layout.json", kOld);
                      // By default the signal for crossing the size limit ends the process. Once
                      // it is ignored, the write fails with EFBIG instead, whose text is the "too
                      // large" expected below.
                      std::signal(SIGXFSZ, SIG_IGN);
                      rlimit limit{};
                      ::getrlimit(RLIMIT_FSIZE, &limit);
                      // Twenty bytes are fewer than the names of the two widgets alone, so the new
                      // text cannot fit. Only the soft limit is lowered, as a process without
                      // privileges may raise that again, up to the hard one.
                      limit.rlim_cur = 20;
                      ::setrlimit(RLIMIT_FSIZE, &limit);
                      return dir / "layout.json";
                    },
                    "too large",
                    [] {
                      rlimit limit{};
                      ::getrlimit(RLIMIT_FSIZE, &limit);
                      limit.rlim_cur = limit.rlim_max;
                      ::setrlimit(RLIMIT_FSIZE, &limit);
                    }}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

// A layout file in a folder every user may write, as /tmp is, where a link stands at the file
// or on the way to it. A link another user made there is neither read nor written through, and
// a save never makes a folder a link points into; the user's own links, and the folder owner's,
// are followed as anywhere else.
enum class Outcome { saved, refused, noFolderMade };
struct LinkCase {
  const char* name;
  const char* layout;  // in the shared folder
  const char* link;    // in the shared folder, pointing to `target` in the user's own folder
  // Relative to the user's own folder. It need not exist: a dangling link is a case of its own.
  const char* target;
  bool byAnotherUser;
  bool folderIsTheirs;  // the shared folder belongs to the other user
  // `saved` means the new layout loads through the link and from its target. `refused` means that
  // saving and loading both throw. `noFolderMade` means that the save throws because folders are
  // missing, with no claim that the link was not followed.
  Outcome outcome;
  friend void PrintTo(const LinkCase& c, std::ostream* os) { *os << c.name; }
};

class LayoutThroughALink : public LayoutFile, public ::testing::WithParamInterface<LinkCase> {
 protected:
  SharedFolder shared_;
};

TEST_P(LayoutThroughALink, IsFollowedOnlyWhenTheUserOrTheFolderOwnerMadeIt) {
  const LinkCase& c = GetParam();
  if ((c.byAnotherUser || c.folderIsTheirs) && !fixtures::canActAsAnotherUser()) {
    GTEST_SKIP() << fixtures::kNeedsRoot;
  }
  // The file a wrongly followed link would overwrite. Its text and its unusual mode are both
  // checked after a refusal.
  spill(dir_ / "precious.json", kOldLayout);
  ::chmod((dir_ / "precious.json").c_str(), 0640);
  fs::create_directory(dir_ / "victim");
  if (c.folderIsTheirs) {
    ASSERT_EQ(::chown(shared_.path().c_str(), 65534, 65534), 0);
  }
  if (c.byAnotherUser) {
    fixtures::plantLink(dir_ / c.target, shared_.path() / c.link);
  } else {
    fs::create_symlink(dir_ / c.target, shared_.path() / c.link);
  }
  const fs::path file = shared_.path() / c.layout;
  // Listed once the link is in place, so an equal listing afterwards means that the save added
  // nothing to the shared folder and took nothing away.
  const auto sharedBefore = namesIn(shared_.path());

  std::optional<std::string> refusal;
  try {
    saveLayoutFile(file, two_);
  } catch (const LayoutSaveError& e) {
    refusal = e.what();
  }
  EXPECT_EQ(namesIn(shared_.path()), sharedBefore);
  EXPECT_TRUE(fs::is_symlink(shared_.path() / c.link));
  if (c.outcome == Outcome::saved) {
    ASSERT_EQ(refusal, std::nullopt);
    EXPECT_EQ(loadLayoutFile(file), two_);
    // Loading from the target directly shows that the text went to the user's own folder and did
    // not replace the link.
    EXPECT_EQ(loadLayoutFile(dir_ / c.target), two_);
    return;
  }
  ASSERT_NE(refusal, std::nullopt) << "saved through the link";
  EXPECT_NE(refusal->find(file.string()), std::string::npos) << *refusal;
  EXPECT_EQ(slurp(dir_ / "precious.json"), kOldLayout);
  struct stat st;
  ASSERT_EQ(::stat((dir_ / "precious.json").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0640u);
  // No new name may appear here. A save that made folders for made/on/the/way/layout.json would
  // add "made", and one that went through the link `sub` would put a file into victim.
  EXPECT_EQ(namesIn(dir_), (std::vector<std::string>{"precious.json", "victim"}));
  EXPECT_TRUE(fs::is_empty(dir_ / "victim"));
  if (c.outcome == Outcome::refused) {
    EXPECT_NE(refusal->find("not followed"), std::string::npos) << *refusal;
    EXPECT_THROW(loadLayoutFile(file), LayoutError) << "read through the link";
  }
}

// Several rows differ only in who made the link or owns the folder. precious.json is refused
// through another user's link, but saved through the user's own link, or through the other user's
// when the shared folder is theirs.
INSTANTIATE_TEST_SUITE_P(
    SharedFolder, LayoutThroughALink,
    ::testing::Values(LinkCase{"planted_link_to_a_file_of_the_users", "layout.json", "layout.json",
                               "precious.json", true, false, Outcome::refused},
                      LinkCase{"planted_dangling_link", "layout.json", "layout.json",
                               "made/on/the/way/layout.json", true, false, Outcome::refused},
                      LinkCase{"planted_link_on_the_way", "sub/layout.json", "sub", "victim", true,
                               false, Outcome::refused},
                      LinkCase{"the_users_own_link", "layout.json", "layout.json", "precious.json",
                               false, false, Outcome::saved},
                      LinkCase{"the_users_own_dangling_link", "layout.json", "layout.json",
                               "new.json", false, false, Outcome::saved},
                      LinkCase{"the_users_own_link_into_missing_folders", "layout.json",
                               "layout.json", "made/on/the/way/layout.json", false, false,
                               Outcome::noFolderMade},
                      LinkCase{"a_link_of_the_folders_owner", "layout.json", "layout.json",
                               "precious.json", true, true, Outcome::saved}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

}  // namespace
}  // namespace orvane::live
