// Thumbnails whose headers declare far more pixels than their few bytes hold, beside real large
// ones: `view` and `render` of the feed must stay within a bounded memory whatever a header says
// (the peak resident set of the whole program, read by this process when it ends), an image over
// the pixel limit is no thumbnail (the row falls back), and a real large photo still shows.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include "support/image_bombs.hpp"
#include "support/run_host.hpp"
#include "support/temp_store.hpp"
#include "support/tiny_png.hpp"
#include "views/image_decoder.hpp"

namespace orvane::testing {
namespace {

namespace fs = std::filesystem;

constexpr const char* kNow = "2026-03-01T09:00:00Z";
// What a thumbnail may add to a program's peak: the tile's pixels, the decoder's rows, and one
// whole image of the largest size the system's loaders may build (64 MiB).
constexpr long kAllowanceKiB = 96 * 1024;

struct BombCase {
  const char* name;
  const char* file;
  std::function<std::string()> bytes;
  bool shows;            // the row keeps its thumbnail
  bool magenta = false;  // and its pixels are drawn magenta
};

std::ostream& operator<<(std::ostream& os, const BombCase& c) {
  return os << c.name;
}

void writeStore(TempStore& store, const std::string& file, const std::string& bytes) {
  store.makeContainer();
  store.write("AIFeed/a.json",
              R"({"id":"00000000-0000-4000-8000-000000000001","title":"Paper","isFavorite":false,)"
              R"("createdAt":"2026-02-28T12:00:00Z","contentIcon":"doc","thumbnailFileName":")" +
                  file + "\"}");
  store.write(fs::path("FeedThumbnails") / file, bytes);
}

std::string slurp(const fs::path& path) {
  std::string bytes;
  if (std::FILE* f = std::fopen(path.c_str(), "rb")) {
    char buffer[65536];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, f)) > 0;) bytes.append(buffer, n);
    std::fclose(f);
  }
  return bytes;
}

struct Measured {
  HostRun run;
  long peakKiB = 0;  // the program's peak resident set
};

// The program run through peak-rss (support/peak_rss.cpp), which tells the program's own peak.
Measured runMeasured(const TempStore& store, const std::vector<std::string>& command) {
  const fs::path dir = store.root() / "run";
  fs::create_directories(dir / "home");
  std::vector<std::string> args{(dir / "peak").string(), ORVANE_WIDGETS_BIN};
  for (std::string& a : hostArguments(store, kNow, command)) args.push_back(std::move(a));
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, (dir / "out").c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0600);
  posix_spawn_file_actions_addopen(&actions, 2, (dir / "err").c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0600);
  Measured m;
  if (const pid_t pid = spawnHostProgram(args, {}, dir / "home", &actions, ORVANE_PEAK_RSS_BIN);
      pid > 0) {
    int status = 0;
    waitpid(pid, &status, 0);
    m.run.exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }
  posix_spawn_file_actions_destroy(&actions);
  m.run.out = slurp(dir / "out");
  m.run.err = slurp(dir / "err");
  m.peakKiB = std::atol(slurp(dir / "peak").c_str());
  fs::remove_all(dir);
  return m;
}

struct Runs {
  Measured view, render;
  std::string picture;
};

Runs runFeed(const std::string& file, const std::string& bytes) {
  TempStore store;
  writeStore(store, file, bytes);
  const fs::path out = store.root() / "feed.png";
  Runs runs;
  runs.view = runMeasured(store, {"view", "FeedHighlightsWidget", "--family", "systemLarge"});
  runs.render = runMeasured(
      store, {"render", "FeedHighlightsWidget", "--family", "systemLarge", "-o", out.string()});
  runs.picture = slurp(out);
  return runs;
}

// The same commands with a tiny thumbnail: what the program takes without a large one.
const Runs& baseline() {
  static const Runs runs = runFeed("t.png", std::string(kTinyPNG));
  return runs;
}

int magentaPixels(const std::string& png) {
  const auto image = views::decodeImage(png);
  if (!image) return -1;
  int count = 0;
  for (std::size_t at = 0; at + 3 < image->rgba.size(); at += 4) {
    const auto near = [&](std::size_t i, int v) { return std::abs(image->rgba[at + i] - v) <= 12; };
    if (near(0, 255) && near(1, 0) && near(2, 255)) ++count;
  }
  return count;
}

class ThumbnailBomb : public ::testing::TestWithParam<BombCase> {};

TEST_P(ThumbnailBomb, StaysWithinBoundedMemoryAndShowsOnlyRealImages) {
  const BombCase& c = GetParam();
  const Runs& base = baseline();
  const Runs runs = runFeed(c.file, c.bytes());
  ASSERT_EQ(runs.view.run.exitStatus, 0) << runs.view.run.err;
  ASSERT_EQ(runs.render.run.exitStatus, 0) << runs.render.run.err;
  EXPECT_LT(runs.view.peakKiB - base.view.peakKiB, kAllowanceKiB)
      << "view: " << runs.view.peakKiB << " KiB at peak, " << base.view.peakKiB
      << " KiB with a tiny thumbnail";
  EXPECT_LT(runs.render.peakKiB - base.render.peakKiB, kAllowanceKiB)
      << "render: " << runs.render.peakKiB << " KiB at peak, " << base.render.peakKiB
      << " KiB with a tiny thumbnail";
  const bool shown =
      runs.view.run.out.find("FeedThumbnails/" + std::string(c.file) + "\"") != std::string::npos;
  EXPECT_EQ(shown, c.shows) << runs.view.run.out.substr(0, 400);
  if (c.magenta) {
    EXPECT_GT(magentaPixels(runs.picture), 1000);
  }
  if (!c.shows) {
    EXPECT_EQ(magentaPixels(runs.picture), 0);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Thumbnails, ThumbnailBomb,
    ::testing::Values(BombCase{"PngDeclaring16000Square", "bomb.png",
                               [] { return pngDeclaring(16000, 16000); }, false},
                      BombCase{"PngDeclaringAWideStrip", "strip.png",
                               [] { return pngDeclaring(65535, 800); }, false},
                      BombCase{"JpegDeclaring16000Square", "bomb.jpg",
                               [] { return declaring("jpeg", 16000, 16000); }, false},
                      BombCase{"GifDeclaring16000Square", "bomb.gif",
                               [] { return declaring("gif", 16000, 16000); }, false},
                      BombCase{"GifImageDeclaring16000SquareOnAScreenAtTheLimit", "image.gif",
                               [] { return declaring("gif-image", 16000, 16000); }, false},
                      BombCase{"WebPDeclaring16000Square", "bomb.webp",
                               [] { return declaring("webp", 16000, 16000); }, false},
                      BombCase{"PngJustUnderThePixelLimit", "under.png",
                               [] { return wholePng(7000, 7000, 255, 0, 255); }, true, true},
                      BombCase{"GifCanvasAtTheLoadersLimit", "canvas.gif",
                               [] { return declaring("gif-canvas", 4096, 4096); }, true},
                      BombCase{"WebPAtTheLoadersLimit", "limit.webp",
                               [] { return encoded("webp", 4096, 4096, 255, 0, 255); }, true, true},
                      BombCase{"Photo4000x3000Png", "photo.png",
                               [] { return wholePng(4000, 3000, 255, 0, 255); }, true, true},
                      BombCase{"Photo4000x3000Jpeg", "photo.jpg",
                               [] { return encoded("jpeg", 4000, 3000, 255, 0, 255); }, true,
                               true}),
    [](const auto& c) { return std::string(c.param.name); });

}  // namespace
}  // namespace orvane::testing
