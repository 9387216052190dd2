// The layout file: missing means none, an invalid one is refused and left alone, and a save
// replaces it whole or not at all.
#include "live/layout_file.hpp"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

namespace orvane::live {
namespace {

namespace fs = std::filesystem;
using catalogue::WidgetFamily;

// A file that is missing or cannot be read gives an empty string, not an error.
std::string slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Replaces what the file held. The temporary stream closes at the end of the statement, so the
// bytes are in the file before the next line of a test runs.
void spill(const fs::path& p, const std::string& text) {
  std::ofstream(p, std::ios::binary) << text;
}

// Hidden names are listed too, so a temporary left behind under any name shows up. The iterator's
// order is unspecified, hence the sort; a folder that is not there throws.
std::vector<std::string> namesIn(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

class LayoutFile : public ::testing::Test {
 protected:
  LayoutFile() {
    // mkdtemp writes the chosen name over the X's, so it needs a writable string, not a literal.
    std::string pattern = (fs::temp_directory_path() / "orvane-layout-XXXXXX").string();
    dir_ = ::mkdtemp(pattern.data());
  }
  ~LayoutFile() override {
    std::error_code ec;
    // The read-only case leaves the folder at 0555, and without the owner's write bit its files
    // could not be unlinked. Errors go to `ec` because a destructor must not throw.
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
  // Two saves have run by now, so a temporary left by either would be a second name here.
  EXPECT_EQ(namesIn(file.parent_path()), std::vector<std::string>{"layout.json"});
}

TEST_F(LayoutFile, AReplacedFileKeepsItsPermissions) {
  const fs::path file = dir_ / "layout.json";
  spill(file, R"({"widgets": []})");
  ::chmod(file.c_str(), 0640);
  saveLayoutFile(file, two_);
  struct stat st;
  ASSERT_EQ(::stat(file.c_str(), &st), 0);
  // The mask drops the file type bits from st_mode. 0640 is not what a new file gets under the
  // usual umask of 022 (0644), so a match shows the mode was carried over.
  EXPECT_EQ(st.st_mode & 07777, 0640u);
}

TEST_F(LayoutFile, ALinkedFileIsReplacedWhereTheLinkPointsAndStaysALink) {
  // A configuration kept in another folder and linked in, through a relative link to a link.
  fs::create_directories(dir_ / "dotfiles" / "orvane");
  fs::create_directories(dir_ / "config");
  spill(dir_ / "dotfiles" / "orvane" / "layout.json", R"({"widgets": []})");
  // A relative target counts from the folder of the link that holds it: config/layout.json leads
  // to dotfiles/current.json, and that one to dotfiles/orvane/layout.json. Resolving either
  // against the working directory would miss the file.
  fs::create_symlink("orvane/layout.json", dir_ / "dotfiles" / "current.json");
  fs::create_symlink("../dotfiles/current.json", dir_ / "config" / "layout.json");
  const fs::path file = dir_ / "config" / "layout.json";
  saveLayoutFile(file, two_);
  EXPECT_TRUE(fs::is_symlink(file));
  EXPECT_TRUE(fs::is_symlink(dir_ / "dotfiles" / "current.json"));
  EXPECT_EQ(loadLayoutFile(dir_ / "dotfiles" / "orvane" / "layout.json"), two_);
  EXPECT_EQ(loadLayoutFile(file), two_);
  EXPECT_EQ(namesIn(dir_ / "config"), std::vector<std::string>{"layout.json"});
}

TEST_F(LayoutFile, AnInvalidFileIsRefusedNamingItAndIsNotTouched) {
  const fs::path file = dir_ / "layout.json";
  const std::string text = R"({"widgets": [{"kind": "WeatherWidget", "family": "systemSmall"}]})";
  spill(file, text);
  // The time can show a rewrite with the same bytes, which comparing the text cannot.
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
  // The path exists, so this is not the "no layout" case, and unlike removed permissions it cannot
  // be read by root either.
  fs::create_directory(dir_ / "layout.json");
  EXPECT_THROW(loadLayoutFile(dir_ / "layout.json"), LayoutError);
}

// Each failure leaves the old file as it was and no temporary beside it, and names the file
// and the reason.
struct SaveFailure {
  // Becomes part of the test's name, so only letters, digits and underscores fit.
  const char* name;
  // Sets the failure up; returns the layout file's path, or none when it cannot be provoked.
  std::function<std::optional<fs::path>(const fs::path& dir)> arrange;
  // A part of the error's message, matched as a substring.
  std::string reason;
  // Takes back what `arrange` changed for the whole process; cases that only touch the test's
  // folder keep the empty default.
  std::function<void()> undo = [] {};
  friend void PrintTo(const SaveFailure& f, std::ostream* os) { *os << f.name; }
};

class LayoutSaveFailure : public LayoutFile, public ::testing::WithParamInterface<SaveFailure> {};

TEST_P(LayoutSaveFailure, LeavesTheOldFileAndNoTemporary) {
  const auto file = GetParam().arrange(dir_);
  if (!file) GTEST_SKIP() << "cannot be provoked here";
  const fs::path folder = file->parent_path();
  const bool hadFile = fs::exists(*file);
  const std::string before = hadFile ? slurp(*file) : "";
  // In the folder_is_a_file case the parent is a plain file, which a directory iterator would
  // throw on.
  const auto namesBefore = fs::is_directory(folder) ? namesIn(folder) : std::vector<std::string>{};
  try {
    saveLayoutFile(*file, two_);
    // Must come before FAIL, which returns from the test at once and would leave a lowered limit
    // on the tests that follow.
    GetParam().undo();
    FAIL() << "saved";
  } catch (const LayoutSaveError& e) {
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

const char* kOld = R"({"widgets": [{"kind": "ToDoFocusWidget", "family": "systemSmall"}]})";

INSTANTIATE_TEST_SUITE_P(
    Failures, LayoutSaveFailure,
    ::testing::Values(
        SaveFailure{"read_only_folder",
                    [](const fs::path& dir) -> std::optional<fs::path> {
                      if (::geteuid() == 0) return std::nullopt;  // root writes anyway
                      // Written while the folder still allows it; after the chmod no file could be
                      // created.
                      spill(dir / "layout.json", kOld);
                      ::chmod(dir.c_str(), 0555);
                      return dir / "layout.json";
                    },
                    "Permission denied"},
        SaveFailure{"folder_is_a_file",
                    [](const fs::path& dir) -> std::optional<fs::path> {
                      spill(dir / "config", "not a folder");
                      return dir / "config" / "layout.json";
                    },
                    "cannot make the folder"},
        SaveFailure{"file_is_a_folder",
                    [](const fs::path& dir) -> std::optional<fs::path> {
                      // A plain file cannot be renamed over a folder, and the inner folder keeps a
                      // simple remove from clearing the way.
                      fs::create_directories(dir / "layout.json" / "inside");
                      return dir / "layout.json";
                    },
                    "directory"},
        // The disk fills up halfway through the write: the limit lets a few bytes through.
        SaveFailure{"write_cut_short",
                    [](const fs::path& dir) -> std::optional<fs::path> {
                      // Must precede the limit, which would cut this text short as well.
                      spill(dir / "layout.json", kOld);
                      // Writing past the limit raises SIGXFSZ, which ends the process by default.
                      // Once it is ignored, the write fails with EFBIG, "File too large", instead.
                      std::signal(SIGXFSZ, SIG_IGN);
                      rlimit limit{};
                      ::getrlimit(RLIMIT_FSIZE, &limit);
                      // Only the soft limit drops, so that `undo` can raise it again without
                      // privileges. The two kinds in `two_` alone take 17 + 18 = 35 characters, so
                      // the save cannot fit: a first write may store 20 bytes and report success
                      // in part, and only the next one fails.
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

}  // namespace
}  // namespace orvane::live
