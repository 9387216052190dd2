#pragma once
// Writes a synthetic app-group store of a chosen size, shaped like the host application's:
// `count` record files in each of the four record directories, about one in a hundred of them
// invalid: feed summaries (1 to 2.5 KB a file) and feed items with their bodies (2 to 8 KB), news
// digests with their findings and sources (1.5 to 5 KB), to-do projects of 5 to 20 tasks with
// notes (3 to 6 KB); with equal dates among the newest records and equal priorities throughout.
// Also the feed thumbnails that the items name, a binary property-list suite holding `count`
// agent sessions and `count` pipelines, and `count` customizable-widget designs with their
// snapshots. The same shape and seed always give the same bytes.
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
