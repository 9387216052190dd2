// The held store report: its generation moves when what the document says changed and only
// then, verdicts being compared as they are judged; its document is what a cold check prints,
// however it is read; and a document being read keeps saying what it said while the held report
// moves on.
#include "host/held_check.hpp"

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <functional>
#include <set>
#include <string>

#include "host/check_output.hpp"
#include "host/store_check.hpp"
#include "records/json_writer.hpp"
#include "support/temp_store.hpp"
#include "support/tiny_png.hpp"

namespace orvane::host {
namespace {

using orvane::testing::kTinyPNG;
using orvane::testing::PlistString;
using orvane::testing::TempStore;
namespace fs = std::filesystem;

// Edits a temporary store under a HeldCheck and compares the document it holds with the one a
// fresh check of the same store gives. A parameterised change starts from the store fill() makes,
// notes the generation and text after a first update(), edits files, tells the report which names
// were touched, and updates again. The notices must come before update(), and document() is asked
// for after it. The last two tests read the document through a Reader, in parts of several sizes
// and across later edits.
std::string feedItem(const std::string& title, const std::string& thumbnail = "") {
  // The title is put in as it is, without escaping, so it must hold no quote or backslash.
  std::string item = R"({"id":"3f2b8c1a-9d4e-4f6a-8b2c-1e5d7a9c0b11","title":")" + title +
                     R"(","isFavorite":true,"createdAt":"2026-03-01T08:15:00Z")";
  // With no thumbnail the key is left out altogether, not written as an empty string.
  if (!thumbnail.empty()) item += R"(,"thumbnailFileName":")" + thumbnail + "\"";
  return item + "}";
}

// The id is completed by the index as its last digit, so `count` may be at most 10: index 10 would
// add two digits and the id would no longer be a UUID. pipelines(2) gives p0 and p1, with ids
// ending in 10 and 11.
std::string pipelines(int count) {
  std::string list = "[";
  for (int i = 0; i < count; ++i) {
    if (i) list += ",";
    list += R"({"id":"3f2b8c1a-9d4e-4f6a-8b2c-1e5d7a9c0b1)" + std::to_string(i) + R"(","name":"p)" +
            std::to_string(i) + "\"}";
  }
  return list + "]";
}

// What a cold `check --json` prints for the store, without the final newline.
std::string coldDocument(const TempStore& store) {
  // Checks the store from the start and takes nothing from a HeldCheck, so it can serve as the
  // expected text for one.
  records::JsonWriter w;
  writeCheckJSON(w, checkStore(store.group()));
  return w.take();
}

// For the third argument of noteEntries(), which the cases below fill with names that appeared or
// went. A file rewritten in place gives none.
const std::set<std::string> kNone;

// A store of a few records: a used feed item naming a thumbnail that is there, one naming a
// missing thumbnail, a broken record and a used to-do project.
void fill(TempStore& s) {
  s.makeContainer();
  s.write("AIFeedWidgetSummaries/a.json", feedItem("A", "a.png"));
  s.write("AIFeedWidgetSummaries/b.json", feedItem("B", "gone.png"));
  s.write("FeedThumbnails/a.png", kTinyPNG);
  s.write("NewsDigest/broken.json", "{not json");
  s.write("ToDo/home.json",
          R"({"name":"Home","items":[{"id":"3f2b8c1a-9d4e-4f6a-8b2c-1e5d7a9c0b11",)"
          R"("title":"T","priority":"Urgent","status":"Active"}]})");
  s.writeSuite({{"favoritePipelines", PlistString{""}}});
}

// `apply` has to do both halves, the edit and its notice, since the test body only calls update()
// afterwards.
struct Change {
  const char* name;
  std::function<void(TempStore&, HeldCheck&)> apply;  // changes the store, tells the report
  bool moves;                                         // the generation grows
};

void PrintTo(const Change& c, std::ostream* os) {
  *os << c.name;
}

class HeldCheckGeneration : public ::testing::TestWithParam<Change> {};

TEST_P(HeldCheckGeneration, MovesOnlyWhenTheDocumentChanges) {
  TempStore store;
  fill(store);
  HeldCheck held(store.group());
  const std::uint64_t before = held.update();
  // Kept as a string of its own, so that it can be compared after the report has moved on.
  const std::string was = held.document()->whole();
  ASSERT_EQ(was, coldDocument(store));

  GetParam().apply(store, held);
  const std::uint64_t after = held.update();
  const std::string now = held.document()->whole();
  // Checked for changes that should not move the generation too: a report that missed an edit
  // would keep its number and still be wrong.
  EXPECT_EQ(now, coldDocument(store));
  if (GetParam().moves) {
    // Only growth is asked for, not a step of exactly one.
    EXPECT_GT(after, before);
    EXPECT_NE(now, was);
  } else {
    EXPECT_EQ(after, before);
    EXPECT_EQ(now, was);
  }
  // Asked again with nothing changed, it stays.
  EXPECT_EQ(held.update(), after);
}

INSTANTIATE_TEST_SUITE_P(
    Changes, HeldCheckGeneration,
    ::testing::Values(
        Change{"nothing", [](TempStore&, HeldCheck&) {}, false},
        Change{"a used record written again the same",
               [](TempStore& s, HeldCheck& h) {
                 s.write("AIFeedWidgetSummaries/a.json", feedItem("A", "a.png"));
                 h.noteEntries("AIFeedWidgetSummaries", {"a.json"}, kNone, false);
               },
               false},
        Change{"a used record written with other values it still reads",
               [](TempStore& s, HeldCheck& h) {
                 // The title differs but the record is still used, and the report tells verdicts,
                 // not values, so the document stays the same.
                 s.write("AIFeedWidgetSummaries/a.json", feedItem("Another title", "a.png"));
                 h.noteEntries("AIFeedWidgetSummaries", {"a.json"}, kNone, false);
               },
               false},
        Change{"a broken record written again as broken",
               [](TempStore& s, HeldCheck& h) {
                 s.write("NewsDigest/broken.json", "{not json");
                 h.noteEntries("NewsDigest", {"broken.json"}, kNone, false);
               },
               false},
        Change{"a thumbnail written again the same",
               [](TempStore& s, HeldCheck& h) {
                 s.write("FeedThumbnails/a.png", kTinyPNG);
                 h.noteThumbnails({"a.png"}, false);
               },
               false},
        Change{"everything forgotten, nothing changed",
               [](TempStore&, HeldCheck& h) { h.forgetAll(); }, false},
        Change{"a used record broken",
               [](TempStore& s, HeldCheck& h) {
                 s.write("AIFeedWidgetSummaries/a.json", "{\"title\": 3}");
                 h.noteEntries("AIFeedWidgetSummaries", {"a.json"}, kNone, false);
               },
               true},
        Change{"a broken record mended",
               [](TempStore& s, HeldCheck& h) {
                 s.write("NewsDigest/broken.json",
                         R"({"id":"3f2b8c1a-9d4e-4f6a-8b2c-1e5d7a9c0b11","headline":"H",)"
                         R"("createdAt":"2026-03-01T08:15:00Z","summary":"S"})");
                 h.noteEntries("NewsDigest", {"broken.json"}, kNone, false);
               },
               true},
        Change{"a broken record broken another way",
               [](TempStore& s, HeldCheck& h) {
                 // Broken before and after, but for another reason; the document gives the reason,
                 // so it changes.
                 s.write("NewsDigest/broken.json", R"({"id": 7})");
                 h.noteEntries("NewsDigest", {"broken.json"}, kNone, false);
               },
               true},
        Change{"a record made",
               [](TempStore& s, HeldCheck& h) {
                 // A new file is named in both sets: as touched, and as one that was not there
                 // before.
                 s.write("ToDo/work.json", R"({"name":"Work","items":[]})");
                 h.noteEntries("ToDo", {"work.json"}, {"work.json"}, false);
               },
               true},
        Change{"a record removed",
               [](TempStore& s, HeldCheck& h) {
                 fs::remove(s.container() / "ToDo" / "home.json");
                 h.noteEntries("ToDo", {"home.json"}, {"home.json"}, false);
               },
               true},
        Change{"a record renamed",
               [](TempStore& s, HeldCheck& h) {
                 // A rename is told as one notice with the old and the new name, one having gone
                 // and the other having come.
                 fs::rename(s.container() / "ToDo" / "home.json",
                            s.container() / "ToDo" / "house.json");
                 h.noteEntries("ToDo", {"home.json", "house.json"}, {"home.json", "house.json"},
                               false);
               },
               true},
        Change{"an item names another thumbnail",
               [](TempStore& s, HeldCheck& h) {
                 // The record stays readable; what changes is that its thumbnail is now one that
                 // does not exist.
                 s.write("AIFeedWidgetSummaries/a.json", feedItem("A", "gone.png"));
                 h.noteEntries("AIFeedWidgetSummaries", {"a.json"}, kNone, false);
               },
               true},
        Change{"a missing thumbnail made",
               [](TempStore& s, HeldCheck& h) {
                 // The reverse, with no record touched: b.json has named gone.png since fill(), so
                 // the thumbnail's notice alone must change what is said.
                 s.write("FeedThumbnails/gone.png", kTinyPNG);
                 h.noteThumbnails({"gone.png"}, false);
               },
               true},
        Change{"a thumbnail broken",
               [](TempStore& s, HeldCheck& h) {
                 s.write("FeedThumbnails/a.png", "not an image");
                 h.noteThumbnails({"a.png"}, false);
               },
               true},
        Change{"the preferences changed",
               [](TempStore& s, HeldCheck&) {
                 // No notice is given here, so update() has to find the new preferences by itself.
                 s.writeSuite({{"favoritePipelines", pipelines(2)}});
               },
               true},
        Change{"a design made",
               [](TempStore& s, HeldCheck& h) {
                 s.write("WidgetConfigs/d.json", "{}");
                 h.noteDesigns({"d.json"}, false);
               },
               true},
        Change{"the container gone",
               [](TempStore& s, HeldCheck& h) {
                 fs::remove_all(s.container());
                 // With the whole container removed there are no single names to tell, so
                 // everything held is dropped.
                 h.forgetAll();
               },
               true}),
    [](const ::testing::TestParamInfo<Change>& param) {
      // GoogleTest takes only letters, digits and underscores in these names, so "a record made"
      // becomes a_record_made. Two names that differ only in punctuation would clash.
      std::string name;
      for (const char c : std::string(param.param.name)) {
        // The cast matters because isalnum() is undefined for a negative char.
        name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
      }
      return name;
    });

// Read in parts of any size, the document is the one read whole.
TEST(HeldCheckDocument, ReadInPartsIsTheWholeDocument) {
  TempStore store;
  fill(store);
  for (int i = 0; i < 50; ++i) {
    // Every seventh file, eight of the fifty (0, 7, up to 49), holds an array where a project
    // should be an object, so the document mixes both kinds of record.
    store.write("ToDo/p" + std::to_string(i) + ".json",
                i % 7 ? R"({"name":"P","items":[]})" : "[]");
  }
  HeldCheck held(store.group());
  held.update();
  const std::string whole = held.document()->whole();
  ASSERT_EQ(whole, coldDocument(store));
  // `about` is a rough size for a part, not an exact one, so the test joins the parts and does not
  // measure them.
  for (const std::size_t about : {std::size_t{1}, std::size_t{17}, std::size_t{4096}}) {
    StoreDocument::Reader reader(held.document());
    std::string read;
    std::size_t parts = 0;
    while (reader.next(read, about)) ++parts;
    EXPECT_EQ(read, whole) << "parts of " << about;
    if (about == 1) {
      // Shows that the reader really divides the document and does not hand it over in one piece.
      EXPECT_GT(parts, 50u);
    }
  }
}

// A document being read keeps what it said when it was given, whatever the held report does
// meanwhile: the folder it shares is copied, not changed.
TEST(HeldCheckDocument, ADocumentBeingReadKeepsItsMoment) {
  TempStore store;
  fill(store);
  HeldCheck held(store.group());
  held.update();
  const std::string was = held.document()->whole();
  StoreDocument::Reader reader(held.document());
  std::string read;
  // One part is taken before the edits, so that they fall in the middle of the reading.
  ASSERT_TRUE(reader.next(read, 1));

  store.write("AIFeedWidgetSummaries/a.json", "{\"title\": 3}");
  held.noteEntries("AIFeedWidgetSummaries", {"a.json"}, kNone, false);
  // A second kind of edit, a file added to another folder, beside the used record broken in place
  // above.
  store.write("NewsDigest/more.json", "[]");
  held.noteEntries("NewsDigest", {"more.json"}, {"more.json"}, false);
  held.update();
  while (reader.next(read, 1)) {
  }
  // The text joined from before and after the edits must be the old document in full, while the
  // two checks below show that the report itself has moved on.
  EXPECT_EQ(read, was);
  EXPECT_EQ(held.document()->whole(), coldDocument(store));
  EXPECT_NE(held.document()->whole(), was);
}

}  // namespace
}  // namespace orvane::host
