// The two ways of reading a record directory, io_uring batches and plain reads, must be one
// behaviour: the same files, in the same (listing) order, with the same bytes, whatever the
// directory holds; and where the kernel refuses io_uring, the plain reads take over.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "store/store.hpp"
#include "support/temp_store.hpp"

namespace orvane::store {
namespace {

using Visits = std::vector<std::string>;

Visits visits(const std::filesystem::path& directory, FileReads how, FileReads* used = nullptr) {
  Visits out;
  const FileReads u = forEachJSONFile(
      directory,
      [&](std::string_view name, const std::string& bytes) {
        out.push_back(std::string(name) + "=" + bytes);
      },
      how);
  if (used) *used = u;
  return out;
}

// A directory of several batches of files, with everything the reads must pass over or refuse.
std::filesystem::path awkwardDirectory(testing::TempStore& s) {
  const auto dir = s.container() / "Feed";
  for (int i = 0; i < 300; ++i) {
    // Many files share their contents (equal records tie); sizes range from empty to 20 KB.
    const std::string body = i % 7 == 0 ? "same"
                                        : std::string(static_cast<std::size_t>(i * 67 % 20000),
                                                      'a' + static_cast<char>(i % 26));
    s.write("Feed/f" + std::to_string(i) + ".json", body);
  }
  s.write("Feed/.hidden.json", "hidden");
  s.write("Feed/upper.JSON", "no");
  s.write("Feed/other.txt", "no");
  s.write("Feed/sub.json/deep.json", "no");
  const auto big = s.write("Feed/big.json", "");
  std::filesystem::resize_file(big, kMaxFileBytes + 1);  // sparse: costs no disk
  const auto atLimit = s.write("Feed/limit.json", "");
  std::filesystem::resize_file(atLimit, 3 << 20);
  EXPECT_EQ(::mkfifo((dir / "pipe.json").c_str(), 0600), 0);
  std::filesystem::create_symlink("loop.json", dir / "loop.json");
  std::filesystem::create_symlink("f1.json", dir / "link.json");
  std::filesystem::create_symlink("pipe.json", dir / "to-pipe.json");
  std::filesystem::create_symlink("sub.json", dir / "to-dir.json");
  // Listed as links, so opened; fstat then refuses them before any read.
  std::filesystem::create_symlink("/dev/zero", dir / "to-device.json");
  return dir;
}

bool kernelOffersIoUring(const std::filesystem::path& directory) {
  FileReads used = FileReads::plain;
  visits(directory, FileReads::batched, &used);
  return used == FileReads::batched;
}

TEST(UringReads, GiveWhatPlainReadsGiveInListingOrder) {
  testing::TempStore s;
  const auto dir = awkwardDirectory(s);
  if (!kernelOffersIoUring(dir)) GTEST_SKIP() << "this kernel refuses io_uring";

  const Visits plain = visits(dir, FileReads::plain);
  FileReads used = FileReads::plain;
  const Visits batched = visits(dir, FileReads::batched, &used);
  EXPECT_EQ(used, FileReads::batched);
  EXPECT_EQ(batched, plain);

  // The order is the listing's, ties (equal contents) included; every regular json file within
  // the limit is there and nothing else is.
  Visits expected;
  for (const auto& path : listJSONFiles(dir)) {
    const std::string name = path.filename().string();
    if (auto bytes = readFileData(path)) expected.push_back(name + "=" + *bytes);
  }
  EXPECT_EQ(batched, expected);
  EXPECT_EQ(batched.size(), 300u + 3u);  // f0..f299, .hidden.json, link.json, limit.json
}

TEST(UringReads, AutomaticReadsTheSameFilesAndBatchesNoSmallDirectory) {
  testing::TempStore s;
  const auto dir = awkwardDirectory(s);
  EXPECT_EQ(visits(dir, FileReads::automatic), visits(dir, FileReads::plain));

  s.write("Small/a.json", "A");
  s.write("Small/b.json", "B");
  FileReads used = FileReads::batched;
  EXPECT_EQ(visits(s.container() / "Small", FileReads::automatic, &used).size(), 2u);
  EXPECT_EQ(used, FileReads::plain);
  EXPECT_TRUE(visits(s.container() / "Missing", FileReads::batched, &used).empty());
  EXPECT_EQ(used, FileReads::plain);
}

TEST(UringReads, BothWaysReadAFileOfExactlyTheLimitAndNotOneByteMore) {
  testing::TempStore s;
  const auto dir = s.container() / "Limit";
  // Sparse: cost no disk. The small file makes sure the directory is read at all.
  std::filesystem::resize_file(s.write("Limit/at-limit.json", ""), kMaxFileBytes);
  std::filesystem::resize_file(s.write("Limit/over-limit.json", ""), kMaxFileBytes + 1);
  s.write("Limit/small.json", "{}");
  const bool uring = kernelOffersIoUring(dir);
  for (FileReads how : {FileReads::plain, FileReads::batched}) {
    SCOPED_TRACE(how == FileReads::plain ? "plain" : "batched");
    if (how == FileReads::batched && !uring) continue;  // this kernel refuses io_uring
    std::map<std::string, std::size_t> sizes;
    FileReads used = FileReads::automatic;
    used = forEachJSONFile(
        dir,
        [&](std::string_view name, const std::string& bytes) {
          sizes[std::string(name)] = bytes.size();
        },
        how);
    EXPECT_EQ(used, how);
    EXPECT_EQ(sizes, (std::map<std::string, std::size_t>{{"at-limit.json", kMaxFileBytes},
                                                         {"small.json", 2}}));
  }
  const auto atLimit = readFileData(dir / "at-limit.json");
  ASSERT_TRUE(atLimit);
  EXPECT_EQ(atLimit->size(), kMaxFileBytes);
  EXPECT_FALSE(readFileData(dir / "over-limit.json"));
}

// Makes io_uring_setup fail in this process, as a kernel or container that forbids io_uring
// does.
bool refuseIoUring() {
  sock_filter filter[] = {
      BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
      BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_io_uring_setup, 0, 1),
      BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | (EPERM & SECCOMP_RET_DATA)),
      BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
  };
  sock_fprog program{static_cast<unsigned short>(sizeof filter / sizeof filter[0]), filter};
  return ::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 &&
         ::prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) == 0;
}

TEST(UringReads, FallBackToPlainReadsWhereTheKernelRefusesIoUring) {
  testing::TempStore s;
  const auto dir = awkwardDirectory(s);
  const Visits plain = visits(dir, FileReads::plain);

  // In a child process, so that the refusal stays there. Exit status: 0 all well, 1 the reads
  // differ, 2 they claim io_uring, 3 the refusal could not be set up.
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    if (!refuseIoUring()) ::_exit(3);
    FileReads used = FileReads::batched;
    const Visits got = visits(dir, FileReads::batched, &used);
    const Visits automatic = visits(dir, FileReads::automatic);
    ::_exit(got != plain || automatic != plain ? 1 : used != FileReads::plain ? 2 : 0);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST(UringReads, ReadEveryFileWhenFewDescriptorsAreLeft) {
  // A batch holds its files open until its end; with only a few descriptors to spare, both ways
  // let go of the batch's and try again rather than skip a file.
  testing::TempStore s;
  const auto dir = awkwardDirectory(s);
  const Visits plain = visits(dir, FileReads::plain);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    const int lowestFree = ::dup(0);
    ::close(lowestFree);
    const rlimit few{static_cast<rlim_t>(lowestFree + 10), static_cast<rlim_t>(lowestFree + 10)};
    if (::setrlimit(RLIMIT_NOFILE, &few) != 0) ::_exit(3);
    const bool same = visits(dir, FileReads::plain) == plain &&
                      visits(dir, FileReads::batched) == plain &&
                      visits(dir, FileReads::automatic) == plain;
    ::_exit(same ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace
}  // namespace orvane::store
