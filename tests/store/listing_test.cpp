/*
 * Checks how a directory's json files are found and then read, each test that touches the disk
 * using a temporary store of its own. Listing goes by name alone, so a folder called d.json is
 * listed; reading is stricter and passes over whatever does not lead to a regular file. The order
 * belongs to the file system, so expectations are either sorted or taken from a second listing of
 * the same unchanged directory. Absent or unusable paths give an empty result.
 */
#include <dirent.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include "store/store.hpp"
#include "support/temp_store.hpp"

namespace orvane::store {
namespace {

// Reduces paths to sorted file names, so a comparison depends neither on the store's location nor
// on listing order.
std::vector<std::string> names(const std::vector<std::filesystem::path>& paths) {
  std::vector<std::string> out;
  for (const auto& p : paths) out.push_back(p.filename().string());
  std::sort(out.begin(), out.end());
  return out;
}

TEST(JSONExtension, IsTheTextAfterTheLastDotExactly) {
  struct Case {
    const char* name;
    bool json;
  };
  // A dot that opens the name starts no extension, so ".json" fails while ".hidden.json" passes on
  // its second dot. "a.json." ends in an empty extension, and case counts.
  const Case cases[] = {{"a.json", true},  {".hidden.json", true}, {"a.b.json", true},
                        {"a.JSON", false}, {"a.jsonx", false},     {"a.json.txt", false},
                        {"json", false},   {".json", false},       {"a.json.", false},
                        {"a..json", true}};
  for (const auto& c : cases) EXPECT_EQ(hasJSONExtension(c.name), c.json) << c.name;
}

// A link's target is not known from its entry, and some file systems report DT_UNKNOWN for
// everything, so both must be opened to find out. The other types can be skipped unopened.
TEST(EntryType, OnlyTypesThatMayLeadToARegularFileAreOpened) {
  struct Case {
    unsigned char type;
    bool never;
  };
  const Case cases[] = {{DT_REG, false}, {DT_LNK, false}, {DT_UNKNOWN, false}, {DT_DIR, true},
                        {DT_FIFO, true}, {DT_SOCK, true}, {DT_CHR, true},      {DT_BLK, true}};
  // The cast prints the type as a number; an unsigned char would print as a character.
  for (const auto& c : cases) EXPECT_EQ(cannotBeRegularFile(c.type), c.never) << int{c.type};
}

TEST(ListJSONFiles, DirectEntriesWithTheJsonExtensionOnly) {
  testing::TempStore s;
  s.write("Feed/a.json", "{}");
  s.write("Feed/b.JSON", "{}");
  s.write("Feed/c.txt", "{}");
  s.write("Feed/.hidden.json", "{}");
  s.write("Feed/d.json/inner.json", "{}");  // a subdirectory named like a record file
  const auto listed = listJSONFiles(s.container() / "Feed");
  EXPECT_EQ(names(listed), (std::vector<std::string>{".hidden.json", "a.json", "d.json"}));
  EXPECT_TRUE(listJSONFiles(s.container() / "Missing").empty());
  EXPECT_TRUE(listJSONFiles(s.container() / "Feed" / "a.json").empty());  // not a directory
}

// The first json entry is the listing's first, whatever kind of entry it is and whatever comes
// before it that is not json.
TEST(FirstJSONFile, IsTheFirstJsonEntryOfTheListing) {
  testing::TempStore s;
  for (int i = 0; i < 40; ++i) s.write("Designs/note" + std::to_string(i) + ".txt", "x");
  for (int i = 0; i < 40; ++i) s.write("Designs/d" + std::to_string(i) + ".json", "{}");
  s.write("Designs/sub.json/inner.json", "{}");
  const auto listed = listJSONFiles(s.container() / "Designs");
  ASSERT_FALSE(listed.empty());
  // Which of the 81 entries comes first is up to the file system, so the full listing supplies the
  // answer. It may even be the folder sub.json, since the type plays no part.
  EXPECT_EQ(firstJSONFile(s.container() / "Designs"), listed.front());
  s.write("Empty/a.txt", "x");
  EXPECT_FALSE(firstJSONFile(s.container() / "Empty"));
  EXPECT_FALSE(firstJSONFile(s.container() / "Missing"));
}

TEST(ForEachJSONFile, ReadsRegularFilesInListingOrderAndSkipsTheRest) {
  testing::TempStore s;
  s.write("Feed/a.json", "A");
  s.write("Feed/b.json", "B");
  s.write("Feed/sub.json/deep.json", "no");
  // Opening a pipe for reading normally blocks until a writer comes, so a reader that did not pass
  // over this entry could hang the test.
  ASSERT_EQ(::mkfifo((s.container() / "Feed" / "pipe.json").c_str(), 0600), 0);
  // The link points to itself, so opening it fails. Link targets are relative to the link's own
  // folder, which is why link.json below reaches a.json.
  std::filesystem::create_symlink("loop.json", s.container() / "Feed" / "loop.json");
  std::filesystem::create_symlink("a.json", s.container() / "Feed" / "link.json");

  std::vector<std::string> seen;
  forEachJSONFile(s.container() / "Feed", [&](std::string_view name, const std::string& bytes) {
    seen.push_back(std::string(name) + "=" + bytes);
  });
  // Listing order is the file system's: compare with what the listing says.
  std::vector<std::string> expected;
  for (const auto& p : listJSONFiles(s.container() / "Feed")) {
    const auto n = p.filename().string();
    // A link is visited under its own name with its target's bytes, so "A" is expected twice.
    if (n == "a.json" || n == "link.json") expected.push_back(n + "=A");
    if (n == "b.json") expected.push_back(n + "=B");
  }
  EXPECT_EQ(seen, expected);
}

TEST(ReadFileData, WholeRegularFilesOnly) {
  testing::TempStore s;
  // The length is given because a string built from the bare literal would end at the zero byte.
  const auto file = s.write("x/a.json", std::string("a\0b", 3));
  EXPECT_EQ(readFileData(file), std::string("a\0b", 3));
  // An empty file is a successful read of no bytes, distinct from the empty optional of a failed
  // one.
  EXPECT_EQ(readFileData(s.write("x/empty.json", "")), "");
  EXPECT_FALSE(readFileData(s.container() / "x" / "missing.json"));
  EXPECT_FALSE(readFileData(s.container() / "x"));  // a directory
  const auto fifo = s.container() / "x" / "fifo.json";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  EXPECT_FALSE(readFileData(fifo));  // refused without waiting for a writer
  const auto unreadable = s.write("x/locked.json", "{}");
  std::filesystem::permissions(unreadable, std::filesystem::perms::none);
  // Root may read a file whatever its permission bits say, so the refusal is expected only of
  // other users.
  if (::geteuid() != 0) {
    EXPECT_FALSE(readFileData(unreadable));
  }
}

TEST(ReadFileData, AFileOverTheSizeLimitIsUnreadable) {
  testing::TempStore s;
  const auto big = s.write("x/big.json", "");
  std::filesystem::resize_file(big, kMaxFileBytes + 1);  // sparse: costs no disk
  EXPECT_FALSE(readFileData(big));
  const auto atLimit = s.write("x/limit.json", "");
  std::filesystem::resize_file(atLimit, 1024);
  EXPECT_EQ(readFileData(atLimit)->size(), 1024u);
}

TEST(ReadFileData, KeepsSpareCapacityForTheParser) {
  testing::TempStore s;
  std::string buffer;
  ASSERT_TRUE(readFileInto(s.write("x/a.json", std::string(1000, 'x')), buffer));
  // The spare room lies beyond size() and is no part of the contents: for these 1000 bytes the
  // capacity must be at least 1000 + kReadSlack.
  EXPECT_GE(buffer.capacity() - buffer.size(), kReadSlack);
}

}  // namespace
}  // namespace orvane::store
