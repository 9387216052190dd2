// orvane-bench-floor: only the work that no correct request can avoid, as a whole process.
//
//   orvane-bench-floor directory DIR          list DIR, keep the json names, read each whole
//   orvane-bench-floor parse DIR              as directory, and parse each file as JSON
//   orvane-bench-floor preferences FILE KEY   read the property list, parse KEY's value once
//   orvane-bench-floor design DIR SNAPSHOTS   read DIR's first json file and the snapshot it names
//
// Prints the bytes read or the number of array elements, so that nothing is left undone.
#include <cstdio>
#include <cstring>

#include "floor_work.hpp"

int main(int argc, char** argv) {
  if (argc == 3 && std::strcmp(argv[1], "directory") == 0) {
    std::printf("%zu\n", orvane::bench::floorReadDirectory(argv[2]));
    return 0;
  }
  if (argc == 3 && std::strcmp(argv[1], "parse") == 0) {
    std::printf("%zu\n", orvane::bench::floorParseDirectory(argv[2]));
    return 0;
  }
  if (argc == 4 && std::strcmp(argv[1], "preferences") == 0) {
    std::printf("%zu\n", orvane::bench::floorParsePreferences(argv[2], argv[3]));
    return 0;
  }
  if (argc == 4 && std::strcmp(argv[1], "design") == 0) {
    std::printf("%zu\n", orvane::bench::floorReadFirstDesign(argv[2], argv[3]));
    return 0;
  }
  std::fputs(
      "usage: orvane-bench-floor directory DIR\n"
      "       orvane-bench-floor parse DIR\n"
      "       orvane-bench-floor preferences FILE KEY\n"
      "       orvane-bench-floor design DIR SNAPSHOTS\n",
      stderr);
  return 2;
}
