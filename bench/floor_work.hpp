#pragma once
// The least work a correct request must do on a store, with nothing of the records' meaning:
// the yardstick that requests are measured against.
#include <cstddef>

namespace orvane::bench {

// Lists the directory, keeps the entries named *.json and reads each whole (open, fstat, read,
// close). Returns the bytes read.
std::size_t floorReadDirectory(const char* directory);

// As floorReadDirectory, and parses each file with simdjson's DOM parser (one parser for all,
// each text parsed where it was read), looking at nothing of what it parsed: what a request must
// do that takes its result from every byte of every file. Returns the bytes of the files that
// parsed as JSON.
std::size_t floorParseDirectory(const char* directory);

// Reads the property list, takes the key's data value and parses it once as JSON. Returns the
// number of elements of the array, 0 when there is none.
std::size_t floorParsePreferences(const char* plistFile, const char* key);

// Lists the directory up to its first entry named *.json, reads it whole, parses it as JSON and
// reads the file that its "id" names in `snapshots` (`<id>.json`). Returns the bytes read.
std::size_t floorReadFirstDesign(const char* designs, const char* snapshots);

}  // namespace orvane::bench
