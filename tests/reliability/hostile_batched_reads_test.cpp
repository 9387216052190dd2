// Both ways of reading a record directory, one file after another and in io_uring batches, take
// from a hostile directory exactly its regular json files within the size limit, whole, and pass
// over the rest (a directory, a FIFO, link loops, a file over the limit) without blocking.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "reliability/hostile_files.hpp"
#include "store/files.hpp"
#include "support/temp_store.hpp"

namespace orvane::store {
namespace {

namespace fs = std::filesystem;

std::map<std::string, std::string> filesRead(const fs::path& directory, FileReads how,
                                             FileReads& used) {
  std::map<std::string, std::string> out;
  used = forEachJSONFile(
      directory,
      [&](std::string_view name, const std::string& contents) {
        out.emplace(std::string(name), contents);
      },
      how);
  return out;
}

TEST(HostileBatchedReads, PlainAndBatchedReadsTakeTheSameWholeFiles) {
  testing::TempStore store;
  store.makeContainer();
  const fs::path dir = store.container() / "Records";
  testing::writeHostileEntries(dir, [](std::string_view title, std::string_view extra) {
    return "{\"title\":\"" + std::string(title) + "\"" + std::string(extra) + "}";
  });
  // More than one batch of files, so that batches follow one another.
  std::map<std::string, std::string> expected;
  for (int i = 0; i < 100; ++i) {
    const std::string name = "record-" + std::to_string(i) + ".json";
    expected[name] = "{\"n\":" + std::to_string(i) + "}";
    testing::writeFile(dir / name, expected[name]);
  }
  for (const auto& e : fs::directory_iterator(dir)) {
    const std::string name = e.path().filename().string();
    if (e.symlink_status().type() == fs::file_type::regular &&
        fs::file_size(e.path()) <= kMaxFileBytes && !expected.count(name)) {
      expected[name] = *readFileData(e.path());
    }
  }
  ASSERT_EQ(expected.size(), 107u);  // the records and the seven readable hostile files

  FileReads plainUsed{}, batchedUsed{};
  EXPECT_EQ(filesRead(dir, FileReads::plain, plainUsed), expected);
  EXPECT_EQ(plainUsed, FileReads::plain);
  EXPECT_EQ(filesRead(dir, FileReads::batched, batchedUsed), expected);
  if (batchedUsed != FileReads::batched) {
    std::cout
        << "[ NOTE     ] the kernel refused io_uring here; batched reads fell back to plain\n";
  }
}

}  // namespace
}  // namespace orvane::store
