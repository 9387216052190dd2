#pragma once
// Writes a synthetic app-group store of a chosen size: `count` record files in each of the four
// record directories (feed summaries, feed, news digests, to-do projects), about one in a hundred
// of them invalid, the feed thumbnails that the items name, and a binary property-list suite
// holding `count` agent sessions and `count` pipelines, and `count` customizable-widget designs
// with their snapshots. The same shape and seed always give the same bytes.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

namespace orvane::bench {

struct StoreShape {
  std::filesystem::path root;  // the folder that holds the group containers
  std::string appGroup = "group.app.orvane";
  std::size_t count = 1000;  // files per record directory, records per list
  std::uint64_t seed = 20260301;
};

struct GeneratedStore {
  std::size_t files = 0;         // record files written, over all the record directories
  std::size_t invalidFiles = 0;  // of those, how many no reader accepts
  std::size_t suiteBytes = 0;    // size of the property list
};

// Creates `<root>/<appGroup>/` and everything below it; existing files of the same names are
// replaced. Throws std::runtime_error when a file cannot be written.
GeneratedStore generateStore(const StoreShape& shape);

}  // namespace orvane::bench
