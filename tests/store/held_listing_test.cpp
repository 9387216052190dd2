// A held listing reads a file again only where a change names it (or, listing again, where a
// name now stands for another file), keeps its files in the order the file system lists them,
// and places the files made since in that order when asked.
#include "store/held_listing.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <thread>

#include "support/spill.hpp"
#include "support/temp_store.hpp"

namespace orvane::store {
namespace {

namespace fs = std::filesystem;

using orvane::testing::spill;

// A folder of json files and a listing of it whose payload is each file's text ("-" for one that
// cannot be read), with the reads counted.
class Held : public ::testing::Test {
 protected:
  // Members are built in declaration order, so folder_ can use store_ and listing_ can use
  // folder_. The folder itself is made only in the body, before the first update.
  Held() : folder_(store_.container() / "Records"), listing_(folder_) {
    fs::create_directories(folder_);
    for (const char* name : {"a.json", "b.json", "c.json", "d.json", "e.json"}) {
      spill(folder_ / name, std::string("text of ") + name);
    }
    spill(folder_ / "notes.txt", "not a record");
    // Names no file but sets the flag for the whole folder, which reads all five json files. The
    // count then goes back to zero, so a test sees only the reads it causes itself.
    update({{}, {}, true});
    reads_ = 0;
  }

  // Captures this, so the function must not outlive the fixture. A null pointer stands for a file
  // that could not be read; that call is counted too.
  std::function<std::string(const std::string*)> reader() {
    return [this](const std::string* bytes) {
      ++reads_;
      return bytes ? *bytes : std::string("-");
    };
  }
  void update(const DirectoryChanges& changes) { listing_.update(changes, reader()); }

  // The json files' names in the order the file system lists them now.
  std::vector<std::string> listed() const {
    std::vector<std::string> names;
    DIR* dir = ::opendir(folder_.c_str());
    // Each name is copied at once, because a later readdir may overwrite the entry. A name of five
    // characters or fewer cannot have anything before ".json", and folders are left out while
    // links stay in.
    while (const dirent* e = ::readdir(dir)) {
      const std::string name = e->d_name;
      if (name.size() > 5 && name.ends_with(".json") && e->d_type != DT_DIR) {
        names.push_back(name);
      }
    }
    ::closedir(dir);
    return names;
  }
  std::vector<std::string> placed() const {
    std::vector<std::string> names;
    for (const auto& f : listing_.placed()) names.emplace_back(listing_.name(f));
    return names;
  }
  // Sorted, so a test can write its expectation alphabetically; the order of the waiting files is
  // thereby not checked.
  std::vector<std::string> unplaced() const {
    std::vector<std::string> names;
    for (const auto& f : listing_.unplaced()) names.emplace_back(listing_.name(f));
    std::sort(names.begin(), names.end());
    return names;
  }
  // A file may sit in either list, so both are searched. "(none)" means the listing holds no such
  // name, which differs from "-", a file held but unreadable.
  std::string payloadOf(std::string_view name) const {
    for (const auto* files : {&listing_.placed(), &listing_.unplaced()}) {
      for (const auto& f : *files) {
        if (listing_.name(f) == name) return f.payload;
      }
    }
    return "(none)";
  }

  orvane::testing::TempStore store_;
  fs::path folder_;
  HeldListing<std::string> listing_;
  int reads_ = 0;
};

TEST_F(Held, AtFirstEveryJsonFileIsReadInListingOrder) {
  EXPECT_EQ(placed(), listed());
  EXPECT_EQ(payloadOf("c.json"), "text of c.json");
  EXPECT_EQ(payloadOf("notes.txt"), "(none)");
}

struct Case {
  const char* name;
  std::function<void(const fs::path&)> act;
  // The first list holds names whose contents may differ, the second those whose directory entry
  // came, went or was exchanged. A write in place therefore names its file only in the first, a
  // rename both of its names in both, and the flag stands for a change of the whole folder.
  DirectoryChanges told;
  int reads;                          // files read to take the change in
  std::vector<std::string> unplaced;  // waiting for their places
  std::string file;                   // whose payload is then
  std::string payload;
  // GoogleTest finds this by argument lookup and prints the case's name where it would otherwise
  // dump the object's bytes.
  friend void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }
};

class HeldChanges : public Held, public ::testing::WithParamInterface<Case> {};

// Changes the disk first and tells the listing second, since update looks at the files as they are
// when it is called.
TEST_P(HeldChanges, OnlyTheFilesNamedAreRead) {
  const Case& c = GetParam();
  c.act(folder_);
  update(c.told);
  EXPECT_EQ(reads_, c.reads);
  EXPECT_EQ(unplaced(), c.unplaced);
  EXPECT_EQ(payloadOf(c.file), c.payload);
  // The placed files stand as the file system lists them, the unplaced ones left out.
  std::vector<std::string> expected;
  // Built from a fresh listing rather than written out, because the file system chooses the order.
  // With f.json made and still waiting, the five older names remain, in whatever order they now
  // list.
  for (const std::string& n : listed()) {
    if (std::find(c.unplaced.begin(), c.unplaced.end(), n) == c.unplaced.end()) {
      expected.push_back(n);
    }
  }
  EXPECT_EQ(placed(), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Store, HeldChanges,
    ::testing::Values(Case{"written_in_place",
                           [](const fs::path& d) { spill(d / "b.json", "new b"); },
                           DirectoryChanges{{"b.json"}, {}, false},
                           1,
                           {},
                           "b.json",
                           "new b"},
                      Case{"made",
                           [](const fs::path& d) { spill(d / "f.json", "f"); },
                           DirectoryChanges{{"f.json"}, {"f.json"}, false},
                           1,
                           {"f.json"},
                           "f.json",
                           "f"},
                      Case{"removed",
                           [](const fs::path& d) { fs::remove(d / "c.json"); },
                           DirectoryChanges{{"c.json"}, {"c.json"}, false},
                           0,
                           {},
                           "c.json",
                           "(none)"},
                      Case{"replaced_by_rename",
                           [](const fs::path& d) {
                             spill(d / ".a.tmp", "new a");
                             fs::rename(d / ".a.tmp", d / "a.json");
                           },
                           DirectoryChanges{{".a.tmp", "a.json"}, {".a.tmp", "a.json"}, false},
                           1,
                           {"a.json"},
                           "a.json",
                           "new a"},
                      Case{"renamed",
                           [](const fs::path& d) { fs::rename(d / "d.json", d / "z.json"); },
                           DirectoryChanges{{"d.json", "z.json"}, {"d.json", "z.json"}, false},
                           1,
                           {"z.json"},
                           "z.json",
                           "text of d.json"},
                      Case{"made_unreadable_as_a_folder",
                           [](const fs::path& d) {
                             fs::remove(d / "e.json");
                             fs::create_directory(d / "e.json");
                           },
                           DirectoryChanges{{"e.json"}, {"e.json"}, false},
                           0,
                           {},
                           "e.json",
                           "(none)"},
                      // Read just after it was written: another write in the same tick
                      // could have left the stamp it was read under.
                      Case{"told_of_unchanged_right_after_its_write",
                           [](const fs::path&) {},
                           DirectoryChanges{{"a.json"}, {}, false},
                           1,
                           {},
                           "a.json",
                           "text of a.json"},
                      Case{"nothing_read",
                           [](const fs::path& d) { spill(d / "notes.txt", "more notes"); },
                           DirectoryChanges{{"notes.txt"}, {}, false},
                           0,
                           {},
                           "a.json",
                           "text of a.json"},
                      Case{"the_folder_replaced",
                           [](const fs::path& d) {
                             fs::create_directories(d.string() + ".new");
                             spill(d.string() + ".new/only.json", "only");
                             fs::rename(d, d.string() + ".old");
                             fs::rename(d.string() + ".new", d);
                           },
                           DirectoryChanges{{}, {}, true},
                           1,
                           {},
                           "only.json",
                           "only"}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

TEST_F(Held, AFileWhoseStampStandsStillIsNotReadAgain) {
  // Long enough after the last write for the stamp to be trusted.
  std::this_thread::sleep_for(std::chrono::milliseconds(1100));
  update({{}, {}, true});  // read anew: nothing is recent now
  reads_ = 0;
  // Both names are reported although neither file was touched, so the unchanged stamp alone must
  // spare the reads.
  update({{"a.json", "b.json"}, {}, false});
  EXPECT_EQ(reads_, 0);
  // The new text has 9 bytes where the old had 14, so the size differs as well as the time.
  spill(folder_ / "a.json", "changed a");
  update({{"a.json"}, {}, false});
  EXPECT_EQ(reads_, 1);
  EXPECT_EQ(payloadOf("a.json"), "changed a");
}

TEST_F(Held, PlacingReadsNothingAndPutsFilesWhereTheyList) {
  // Taken before the new files exist; it marks how far the later placing has to reach.
  const std::string last = placed().back();
  for (const char* name : {"m.json", "n.json", "o.json", "p.json"}) spill(folder_ / name, name);
  update(
      {{"m.json", "n.json", "o.json", "p.json"}, {"m.json", "n.json", "o.json", "p.json"}, false});
  reads_ = 0;
  // The argument is an index into the placed files, here 4, the last of five. The new files'
  // payloads are already held from the update, so placing them needs no reader call.
  listing_.placeThrough(listing_.placed().size() - 1, reader());
  EXPECT_EQ(reads_, 0);
  // Those listed up to the last placed file are placed where they list; the rest lie after it.
  const auto all = listed();
  // One past the old last file. If the folder lists a, m, b, c, d, n, e, o, p and e was last, then
  // a to e with m and n among them are placed, while o and p stay unplaced.
  const auto end = std::find(all.begin(), all.end(), last) + 1;
  EXPECT_EQ(placed(), std::vector<std::string>(all.begin(), end));
  std::vector<std::string> after(end, all.end());
  std::sort(after.begin(), after.end());
  EXPECT_EQ(unplaced(), after);
}

TEST_F(Held, ListingAgainReadsOnlyNamesThatNowStandForAnotherFile) {
  // Changed without a word: one replaced by rename (another inode), one written in place.
  spill(folder_ / ".b.tmp", "new b");
  fs::rename(folder_ / ".b.tmp", folder_ / "b.json");
  spill(folder_ / "g.json", "g");
  // Takes no list of changes, so it must find them by comparing the folder with what it holds. The
  // two reads are b.json, now another inode, and g.json, a new name; the other four files keep
  // their payloads.
  listing_.relist(reader());
  EXPECT_EQ(reads_, 2);
  EXPECT_EQ(payloadOf("b.json"), "new b");
  EXPECT_EQ(payloadOf("g.json"), "g");
  // Unlike an update that names a new file, listing again leaves nothing waiting: g.json has its
  // place at once.
  EXPECT_EQ(placed(), listed());
}

TEST_F(Held, ALinkIsReadAgainAtEveryUpdate) {
  // A second store keeps the target outside the listed folder, so writing to it changes no entry
  // there.
  orvane::testing::TempStore elsewhere;
  elsewhere.makeContainer();
  const fs::path target = elsewhere.container() / "target.json";
  spill(target, "first");
  fs::create_symlink(target, folder_ / "link.json");
  update({{"link.json"}, {"link.json"}, false});
  spill(target, "second");
  // Names no file at all. The link's own entry did not change when its target was rewritten, so
  // the new text can only arrive if links are read without being named.
  update({});
  EXPECT_EQ(payloadOf("link.json"), "second");
}

}  // namespace
}  // namespace orvane::store
