// orvane-bench-store: writes a synthetic app-group store for measuring requests.
//
//   orvane-bench-store --root DIR --count N [--app-group ID] [--seed S]
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <string_view>

#include "store_generator.hpp"

// Exits with 0 on success or help, 2 for a wrong command line and 1 when generating throws.
// Options may come in any order, and a repeated one overrides the earlier.
int main(int argc, char** argv) {
  orvane::bench::StoreShape shape;
  bool haveRoot = false;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    // Looked up before the option is known, and null for the last argument; --help is therefore
    // tested before a missing value is reported.
    const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
    if (arg == "--help" || arg == "-h") {
      std::puts(
          "usage: orvane-bench-store --root DIR --count N [--app-group ID] [--seed S]\n"
          "Writes N record files into each record directory of <DIR>/<ID>/ (about 1 % invalid)\n"
          "and a binary property-list suite with N agent sessions and N pipelines.");
      return 0;
    }
    if (!value) {
      std::fprintf(stderr, "orvane-bench-store: %s needs a value (see --help)\n", argv[i]);
      return 2;
    }
    if (arg == "--root") {
      shape.root = value;
      haveRoot = true;
    } else if (arg == "--count") {
      // strtoull takes the leading digits: "250" gives 250, and text without digits gives 0.
      shape.count = std::strtoull(value, nullptr, 10);
    } else if (arg == "--app-group") {
      shape.appGroup = value;
    } else if (arg == "--seed") {
      shape.seed = std::strtoull(value, nullptr, 10);
    } else {
      std::fprintf(stderr, "orvane-bench-store: unknown option %s (see --help)\n", argv[i]);
      return 2;
    }
    // Steps over the value just used: with --root at 1 and its folder at 2, the loop goes on at 3.
    ++i;
  }
  // Only the root is demanded; options left out keep the defaults of StoreShape.
  if (!haveRoot) {
    std::fputs("orvane-bench-store: --root is required (see --help)\n", stderr);
    return 2;
  }
  try {
    const auto made = orvane::bench::generateStore(shape);
    std::printf("%zu files (%zu invalid), suite %zu bytes\n", made.files, made.invalidFiles,
                made.suiteBytes);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "orvane-bench-store: %s\n", e.what());
    return 1;
  }
  return 0;
}
