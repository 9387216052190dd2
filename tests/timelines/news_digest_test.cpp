/*
 * Checks that the news digest entry is taken from the latest valid file in the "NewsDigest"
 * folder. The tests write digest files into a temporary store and load the entry, covering ties,
 * optional fields and an empty container. The last one also pins the placeholder and the half-hour
 * reload.
 */
#include "timelines/news_digest.hpp"

#include <gtest/gtest.h>

#include "fixture.hpp"
#include "store/files.hpp"

namespace orvane::timelines {
namespace {

using orvane::testing::TempStore;

// Wednesday's digest is the latest that parses, so its optional fields must come through along
// with its headline. Thursday's is newer but lacks a required field, and it is passed over without
// spoiling the others.
TEST(NewsDigest, TheLatestValidDigestWins) {
  TempStore s;
  s.write("NewsDigest/mon.json", fixture::digest(1, "2026-02-23T08:00:00Z"));
  s.write("NewsDigest/wed.json",
          fixture::digest(3, "2026-02-25T08:00:00Z",
                          R"(,"summary":"S","keyFindings":["a","b"],"thumbnailFileName":"t.png")"));
  s.write("NewsDigest/tue.json", fixture::digest(2, "2026-02-24T08:00:00+05:00"));
  // Later still, but invalid: lacks sourceCount.
  s.write("NewsDigest/thu.json", R"({"id":")" + fixture::uuid(4) +
                                     R"(","headline":"x","createdAt":"2026-02-26T08:00:00Z"})");
  const auto e = loadNewsDigestEntry(fixture::environment(s));
  EXPECT_EQ(e.headline, "digest 3");
  EXPECT_EQ(e.summary, "S");
  EXPECT_EQ(e.sourceCount, 3);
  EXPECT_EQ(e.thumbnailFileName, "t.png");
  EXPECT_EQ(e.keyFindings, (std::vector<std::string>{"a", "b"}));
}

// The expected headline follows the store's own listing, since directory order need not be name
// order: the stem "d2" gives "digest 2".
TEST(NewsDigest, EqualDatesTheFirstInListingOrderWins) {
  TempStore s;
  for (int i = 1; i <= 5; ++i) {
    s.write("NewsDigest/d" + std::to_string(i) + ".json",
            fixture::digest(i, "2026-02-23T08:00:00Z"));
  }
  const auto first = store::listJSONFiles(s.container() / "NewsDigest").front().stem().string();
  EXPECT_EQ(loadNewsDigestEntry(fixture::environment(s)).headline, "digest " + first.substr(1));
}

TEST(NewsDigest, AbsentFindingsAndSummary) {
  // A missing key, an explicit null and an empty array must all read as no findings, and the
  // digest itself stays valid.
  for (const char* extra : {"", R"(,"keyFindings":null)", R"(,"keyFindings":[])"}) {
    TempStore s;
    s.write("NewsDigest/a.json", fixture::digest(1, "2026-02-23T08:00:00Z", extra));
    const auto e = loadNewsDigestEntry(fixture::environment(s));
    EXPECT_EQ(e.headline, "digest 1");
    EXPECT_FALSE(e.summary);
    EXPECT_TRUE(e.keyFindings.empty());
  }
}

TEST(NewsDigest, NoDigestGivesTheEmptyEntry) {
  TempStore s;
  // The container exists but has no digest folder, which must give empty fields instead of the
  // placeholder's sample text.
  s.makeContainer();
  const auto env = fixture::environment(s);
  const auto e = loadNewsDigestEntry(env);
  EXPECT_FALSE(e.headline || e.summary || e.thumbnailFileName);
  EXPECT_EQ(e.sourceCount, 0);
  EXPECT_TRUE(e.keyFindings.empty());
  const auto p = NewsDigestProvider{}.placeholder({}, env);
  EXPECT_EQ(p.headline, "Morning AI Briefing");
  EXPECT_EQ(p.sourceCount, 5);
  EXPECT_EQ(p.keyFindings.size(), 3u);
  EXPECT_EQ(NewsDigestProvider{}.timeline({}, {}, env).policy.after, env.clock.now().adding(1800));
}

}  // namespace
}  // namespace orvane::timelines
