#pragma once
// The app group a view fuzz target runs against: a container made once per process in a fresh
// temporary directory (removed at exit), holding in "FeedThumbnails" a decodable PNG named
// "thumb.png" and a text file named "text.png", and a PNG beside the folder ("outside.png") that a
// name climbing out of the folder would reach.
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <string_view>

#include "store/app_group.hpp"
#include "tests/support/tiny_png.hpp"

namespace orvane::fuzzing {

using orvane::testing::kTinyPNG;

inline const store::AppGroup& fixtureAppGroup() {
  static const store::AppGroup group = [] {
    std::string pattern = (std::filesystem::temp_directory_path() / "orvane-fuzz-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    static const std::filesystem::path root = pattern;
    std::atexit([] {
      std::error_code ec;
      std::filesystem::remove_all(root, ec);
    });
    store::AppGroup g;
    g.id = "group.fuzz.orvane";
    g.location.root = root;
    g.location.standardDefaults = root / "standard.plist";
    const auto container = root / g.id;
    std::filesystem::create_directories(container / "FeedThumbnails");
    const auto write = [](const std::filesystem::path& p, std::string_view bytes) {
      std::ofstream(p, std::ios::binary).write(bytes.data(), static_cast<long>(bytes.size()));
    };
    write(container / "FeedThumbnails" / "thumb.png", kTinyPNG);
    write(container / "FeedThumbnails" / "text.png", "not an image");
    write(container / "outside.png", kTinyPNG);
    return g;
  }();
  return group;
}

}  // namespace orvane::fuzzing
