#pragma once
// A store that one writer keeps replacing while requests read it. Every file the six widgets read
// is written anew for each generation N, with records that say which generation and which
// position they are ("gen-N-item-K") and whose other fields follow from those two numbers, so a
// reader can tell a whole record of some generation from anything else. Even generations replace
// each file atomically (written beside it, then renamed over it); odd ones write into it in place.
#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "records/date.hpp"
#include "records/uuid.hpp"

namespace orvane::testing {

// What generation `gen` holds, as the checks need it.
namespace generation {
inline constexpr int kFeedFiles = 6;
inline constexpr int kDigestFiles = 3;
inline constexpr int kProjectFiles = 3;
inline constexpr int kTasksPerProject = 4;  // task J has priority J % 4, all active
int runningAgents(int gen);                 // 1 to 3; the first's goal is "gen-N-agent-0"
int pipelineCount(int gen);                 // 1 to 5, named "gen-N-pipeline-K"
records::Uuid id(int gen, int position);
records::Date itemDate(int gen, int position);  // feed items and digests
int64_t sourceCount(int gen, int position);
}  // namespace generation

class GenerationStore {
 public:
  // The group's container (made, with its folders) and its preferences suite.
  GenerationStore(std::filesystem::path container, std::filesystem::path suite);

  // Makes the preferences of generations 1 to `last` beforehand, so that the property-list
  // library is not used while requests run.
  void prepare(int last);
  // Writes generation `gen` (at most `last`) over whatever is there, the thumbnail included.
  void write(int gen);

 private:
  struct File {
    std::filesystem::path path;
    std::string bytes;
  };
  std::vector<File> filesOf(int gen) const;
  std::filesystem::path container_, suite_;
  std::vector<std::string> suites_;  // by generation
};

}  // namespace orvane::testing
