// An entry's text is kept whole when short and compressed when long, and reads back as written
// either way.
#include "live/entry_text.hpp"

#include <gtest/gtest.h>

namespace orvane::live {
namespace {

// A list like the pipelines widget's entry, of `count` records.
void writeList(records::JsonWriter& w, int count) {
  w.beginObject().key("pipelines").beginArray();
  for (int i = 0; i < count; ++i) {
    w.beginObject().key("id").string("pipeline-" + std::to_string(i));
    w.key("name").string("weekly research digest number " + std::to_string(i * 7919 % 1000));
    w.endObject();
  }
  w.endArray().endObject();
}

// The list of `count` records as an entry text, as the live host makes one.
EntryText entryOf(int count) {
  EntryText::Writer writer;
  records::JsonWriter streamed(writer.sink());
  writeList(streamed, count);
  streamed.flush();
  return writer.finish();
}

TEST(EntryText, ReadsBackAsWrittenShortOrLong) {
  for (const int count : {0, 3, 20000}) {
    SCOPED_TRACE(count);
    records::JsonWriter whole;
    writeList(whole, count);
    const EntryText text = entryOf(count);
    EXPECT_EQ(text.text(), whole.text());
    EXPECT_EQ(text.size(), whole.text().size());
    std::string after = "prefix:";
    text.appendTo(after);
    EXPECT_EQ(after, "prefix:" + whole.text());
    if (whole.text().size() > EntryText::kLongText) {
      EXPECT_LT(text.keptBytes(), whole.text().size() / 3) << "a long text is kept compressed";
    } else {
      EXPECT_EQ(text.keptBytes(), whole.text().size());
    }
  }
}

// Read a part at a time, short or long, in parts small and large: the same text, no part over
// what was asked, and nothing after the end.
TEST(EntryText, ReadsInPartsAsWritten) {
  for (const int count : {0, 3, 20000}) {
    records::JsonWriter whole;
    writeList(whole, count);
    const EntryText text = entryOf(count);
    for (const std::size_t most :
         {std::size_t{1}, std::size_t{7}, std::size_t{65536}, std::size_t{1} << 24}) {
      if (most == 1 && count > 3) continue;  // a byte at a time is shown on the short texts
      SCOPED_TRACE(testing::Message() << count << " records, parts of " << most);
      EntryText::Reader reader(text);
      std::string read = "prefix:";
      std::size_t before = read.size();
      bool more = true;
      int parts = 0;
      while (more) {
        more = reader.next(read, most);
        EXPECT_LE(read.size() - before, most);
        before = read.size();
        ASSERT_LT(++parts, 1 << 22);
      }
      EXPECT_EQ(read, "prefix:" + whole.text());
      EXPECT_FALSE(reader.next(read, most));
      EXPECT_EQ(read, "prefix:" + whole.text());
    }
  }
}

}  // namespace
}  // namespace orvane::live
