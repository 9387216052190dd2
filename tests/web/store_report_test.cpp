// GET /api/store, held to `check --json` on the same store: seeded random sequences of changes
// (record files made, replaced by rename, written in place, removed, renamed; valid and invalid
// records, an entry that is a folder, a link; thumbnails named, written, broken and removed; the
// preferences and the designs, made, rewritten and removed; the container taken away and brought
// back), and after every step the served report is what a cold `check --json` prints, once the host
// has seen the change.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "http_client.hpp"
#include "live_server.hpp"
#include "serve_process.hpp"
#include "serve_store.hpp"
#include "support/run_host.hpp"
#include "support/tiny_png.hpp"

namespace orvane::testing {
namespace {

namespace fs = std::filesystem;

constexpr const char* kFolders[] = {"AIFeedWidgetSummaries", "AIFeed", "NewsDigest", "ToDo"};

class StoreChanges {
 public:
  StoreChanges(TempStore& store, unsigned seed) : store_(store), random_(seed) {}

  std::size_t below(std::size_t n) {
    return std::uniform_int_distribution<std::size_t>(0, n - 1)(random_);
  }
  bool chance(double p) { return std::bernoulli_distribution(p)(random_); }

  // One change to the store; what it was, for the failure message.
  std::string change() {
    const fs::path container = store_.container();
    if (!fs::exists(container)) {
      fs::rename(aside(), container);
      return "the container brought back";
    }
    const std::string folder = kFolders[below(4)];
    const fs::path dir = container / folder;
    const std::string name = "r" + std::to_string(below(6)) + ".json";
    switch (below(12)) {
      case 0:
      case 1:
        writeNew(dir / name, record(folder));
        return "made " + folder + "/" + name;
      case 2:
        writeNew(dir / ".tmp", record(folder));
        if (fs::is_directory(dir / name)) fs::remove_all(dir / name);
        fs::rename(dir / ".tmp", dir / name);
        return "replaced by rename " + folder + "/" + name;
      case 3:
        writeNew(dir / name, chance(0.5) ? "{not json" : R"({"id": 7})");
        return "invalid " + folder + "/" + name;
      case 4: {
        std::error_code ec;
        fs::remove_all(dir / name, ec);
        return "removed " + folder + "/" + name;
      }
      case 5: {
        const std::string other = "r" + std::to_string(below(6)) + ".json";
        std::error_code ec;
        if (fs::is_regular_file(dir / name)) fs::rename(dir / name, dir / other, ec);
        return "renamed " + folder + "/" + name + " to " + other;
      }
      case 6: {
        std::error_code ec;
        fs::remove_all(dir / name, ec);
        fs::create_directories(dir / name);
        return "a folder named " + folder + "/" + name;
      }
      case 7: {
        const std::string thumbnail = "t" + std::to_string(below(3)) + ".png";
        const fs::path file = container / "FeedThumbnails" / thumbnail;
        switch (below(3)) {
          case 0:
            writeNew(file, kTinyPNG);
            return "thumbnail " + thumbnail + " written";
          case 1:
            writeNew(file, "not a picture");
            return "thumbnail " + thumbnail + " broken";
          default:
            fs::remove(file);
            return "thumbnail " + thumbnail + " removed";
        }
      }
      case 8:
        store_.writeSuite(
            {{"favoritePipelines",
              chance(0.7) ? R"([{"id":"F3BFD172-AEC0-42E3-8B8F-3A5C7E91F366","name":"One"}])"
                          : "[{]"},
             {"agentSessionHistory", R"([{"id":"s1","phase":"running","goal":"Research"}])"}});
        return "the suite rewritten";
      case 9: {
        // One of a few designs: which is read, and which are unused, follows the listing.
        const std::string design = "design" + std::to_string(below(3)) + ".json";
        if (chance(0.25)) {
          std::error_code ec;
          fs::remove(container / "WidgetConfigs" / design, ec);
          return "the design " + design + " removed";
        }
        writeNew(container / "WidgetConfigs" / design,
                 chance(0.5) ? R"({"id": "d1", "title": "Mine", "sections": []})" : "{");
        return "the design " + design + " written";
      }
      case 10:
        if (chance(0.3)) {
          fs::rename(container, aside());
          return "the container taken away";
        }
        [[fallthrough]];
      default: {
        // Written in place, keeping the file.
        std::error_code ec;
        if (!fs::is_regular_file(dir / name)) return "nothing";
        std::ofstream(dir / name, std::ios::trunc) << record(folder);
        return "written in place " + folder + "/" + name;
      }
    }
  }

 private:
  fs::path aside() const { return store_.root() / "aside"; }

  static void writeNew(const fs::path& file, std::string_view bytes) {
    fs::create_directories(file.parent_path());
    std::error_code ec;
    if (fs::is_directory(file)) fs::remove_all(file, ec);
    std::ofstream(file, std::ios::binary | std::ios::trunc)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }

  std::string record(const std::string& folder) {
    const std::string uuid = "00000000-0000-4000-8000-00000000000" + std::to_string(below(10));
    if (folder == "NewsDigest") {
      return R"({"id":")" + uuid +
             R"(","title":"Digest","summary":"S","createdAt":"2026-03-01T08:00:00Z"})";
    }
    if (folder == "ToDo") {
      return R"({"name":"P","items":[{"id":")" + uuid +
             R"(","title":"T","priority":"high","status":"todo"}]})";
    }
    std::string item = R"({"id":")" + uuid +
                       R"(","title":"Item","isFavorite":false,"createdAt":"2026-03-01T08:00:00Z")";
    if (chance(0.6)) item += R"(,"thumbnailFileName":"t)" + std::to_string(below(4)) + R"(.png")";
    return item + "}";
  }

  TempStore& store_;
  std::mt19937 random_;
};

// The served report, polled until it is the cold one or `patience` has passed; what was served
// last.
std::string servedUntil(std::uint16_t port, const std::string& cold,
                        std::chrono::seconds patience = std::chrono::seconds(5)) {
  std::string served;
  for (const auto deadline = std::chrono::steady_clock::now() + patience;;) {
    const auto reply = httpRequest(port, "GET", "/api/store");
    EXPECT_EQ(reply.status, 200);
    EXPECT_EQ(reply.header("content-type"), "application/json");
    served = reply.body + "\n";
    if (served == cold || std::chrono::steady_clock::now() > deadline) return served;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
}

class StoreReport : public ::testing::TestWithParam<unsigned> {};

TEST_P(StoreReport, IsWhatCheckPrintsAfterEveryChange) {
  TempStore store;
  fillServeStore(store);
  store.write(
      "AIFeedWidgetSummaries/thumbed.json",
      R"({"id":"00000000-0000-4000-8000-000000000009","title":"Pictured","isFavorite":false,"createdAt":"2026-03-01T08:00:00Z","thumbnailFileName":"t1.png"})");
  store.write("NewsDigest/broken.json", "{");
  std::error_code ec;
  fs::create_directory_symlink(".", store.container() / "ToDo" / "loop.json", ec);
  LiveServer server(store);
  StoreChanges changes(store, GetParam());
  const auto cold = [&] {
    const auto run = runHostProgram(hostArguments(store, kServeStart, {"check", "--json"}));
    EXPECT_LE(run.exitStatus, 1) << run.err;
    return run.out;
  };
  std::string expected = cold();
  ASSERT_EQ(servedUntil(server.port(), expected), expected) << "at the start";
  std::string said;
  for (int step = 0; step < 40; ++step) {
    const std::string what = changes.change();
    said += (said.empty() ? "" : "; ") + what;
    expected = cold();
    ASSERT_EQ(servedUntil(server.port(), expected), expected) << "after: " << said;
  }
}

INSTANTIATE_TEST_SUITE_P(Seeds, StoreReport, ::testing::Values(1u, 2u, 3u));

// Through the program itself: the report's tag holds while what it says holds, a record written
// again with the same verdict beside a change the widgets show included; the tag a page holds
// then gets 304 and no body; a verdict that changes gives a new tag and the new document. HTTP/1.0
// gets the same document, ended by the close.
TEST(StoreReportTag, HoldsUntilAVerdictChanges) {
  using namespace std::chrono_literals;
  TempStore store;
  fillServeStore(store);
  ServeProcess serve(hostArguments(store, kServeStart, {"serve", "--port", "0"}));
  const auto line = serve.firstLine();
  ASSERT_TRUE(line) << serve.errors();
  const auto port = static_cast<std::uint16_t>(std::stoi(line->substr(line->rfind(':') + 1)));
  const auto cold = [&] {
    return runHostProgram(hostArguments(store, kServeStart, {"check", "--json"})).out;
  };

  const auto first = httpRequest(port, "GET", "/api/store");
  ASSERT_EQ(first.status, 200);
  EXPECT_EQ(first.body + "\n", cold());
  const std::string tag = first.header("etag");
  ASSERT_TRUE(tag.size() > 2 && tag.front() == '"' && tag.back() == '"') << tag;
  EXPECT_EQ(first.header("cache-control"), "no-cache");

  const auto same = httpRequest(port, "GET", "/api/store", {{"If-None-Match", tag}});
  EXPECT_EQ(same.status, 304);
  EXPECT_EQ(same.body, "");
  EXPECT_EQ(same.header("etag"), tag);

  // One item written again as it was, another retitled: the widget moves, the report does not.
  const std::string feed = "/api/widgets/FeedHighlightsWidget-systemMedium";
  const std::string version = jsonAt(httpRequest(port, "GET", feed).body, "/version");
  store.write("AIFeedWidgetSummaries/one.json", feedItemJson(1, "First item"));
  store.write("AIFeedWidgetSummaries/two.json", feedItemJson(2, "Second item, retitled"));
  std::string now = version;
  for (int i = 0; i < 500 && now == version; ++i) {
    std::this_thread::sleep_for(20ms);
    now = jsonAt(httpRequest(port, "GET", feed).body, "/version");
  }
  ASSERT_NE(now, version) << "the writes were not seen";
  const auto still = httpRequest(port, "GET", "/api/store", {{"If-None-Match", tag}});
  EXPECT_EQ(still.status, 304);
  EXPECT_EQ(still.header("etag"), tag);

  store.write("AIFeedWidgetSummaries/two.json", "{\"title\": 2}");
  HttpReply changed;
  for (int i = 0; i < 250; ++i) {
    changed = httpRequest(port, "GET", "/api/store", {{"If-None-Match", tag}});
    if (changed.status != 304) break;
    std::this_thread::sleep_for(20ms);
  }
  ASSERT_EQ(changed.status, 200);
  EXPECT_NE(changed.header("etag"), tag);
  EXPECT_EQ(changed.body + "\n", cold());

  const auto old = rawRequest(
      port, "GET /api/store HTTP/1.0\r\nHost: 127.0.0.1:" + std::to_string(port) + "\r\n\r\n");
  ASSERT_TRUE(old);
  EXPECT_EQ(old->status, 200);
  EXPECT_EQ(old->body + "\n", cold());
  EXPECT_EQ(old->header("etag"), changed.header("etag"));
  EXPECT_EQ(serve.end(SIGTERM), 0);
}

}  // namespace
}  // namespace orvane::testing
