// The preferences suite's bytes, binary or XML property list, written as the suite: for both keys,
// the value openDefaultsData hands out piece by piece (a binary suite's straight from the file)
// is exactly the data value that the whole-file parse finds in the same bytes, or both find none;
// the pieces are no larger than a piece may be, each with the parser's spare bytes after it.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "fuzz/fixture_store.hpp"
#include "fuzz/property_check.hpp"
#include "store/defaults_data.hpp"
#include "store/files.hpp"
#include "store/preferences.hpp"

namespace {

using namespace orvane;

std::string describe(const std::optional<std::string>& value) {
  return value ? "data of " + std::to_string(value->size()) + " bytes" : std::string("none");
}

// The value as the pieces give it; none when there is no value.
std::optional<std::string> readInPieces(const store::AppGroup& group, const char* key,
                                        bool binary) {
  const auto value = store::openDefaultsData(group, key);
  if (!value) return std::nullopt;
  std::string out;
  const bool complete = value->forEachPiece([&](std::string_view piece) {
    if (binary && piece.size() > store::kDefaultsPieceBytes) {
      fuzzing::fail("a piece from a binary suite is larger than a piece", key);
    }
    volatile char spare = piece.data()[piece.size() + store::kReadSlack - 1];
    (void)spare;
    out += piece;
    return true;
  });
  if (!complete) fuzzing::fail("a value of an unchanged suite could not be read to its end", key);
  if (out.size() != value->size()) {
    fuzzing::fail("the pieces do not add up to the value's size",
                  std::string(key) + ": " + std::to_string(out.size()) + " of " +
                      std::to_string(value->size()));
  }
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const store::AppGroup& group = fuzzing::fixtureAppGroup();
  static const std::filesystem::path suite = [&] {
    const auto path = store::preferencesFile(group);
    std::filesystem::create_directories(path.parent_path());
    return path;
  }();
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  std::ofstream(suite, std::ios::binary | std::ios::trunc)
      .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  const bool binary = bytes.starts_with("bplist00");
  for (const char* key : {"agentSessionHistory", "favoritePipelines"}) {
    const auto expected = store::dataValueInPropertyList(bytes, key);
    const auto got = readInPieces(group, key, binary);
    if (got != expected) {
      fuzzing::fail("the value read in pieces is not the one the whole parse finds",
                    std::string(key) + ": pieces give " + describe(got) + ", the parse " +
                        describe(expected));
    }
  }
  return 0;
}
