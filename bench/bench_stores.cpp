/*
 * Hands out generated stores by size and keeps the app group of each for the rest of the run.
 * benchStore goes through stores() to one shared object, which looks in its map first. On a miss
 * it settles the base folder if that is still open, fills a subfolder named for the count and
 * records the group. The map has no lock, so calls must come one at a time.
 */
#include "bench_stores.hpp"

#include <stdlib.h>

#include <fstream>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <system_error>

#include "store_generator.hpp"

namespace orvane::bench {
namespace {

class Stores {
 public:
  // Only a folder made by mkdtemp is owned; a kept one stays. The error_code overload keeps a
  // failed removal from throwing out of the destructor.
  ~Stores() {
    if (owned_) {
      std::error_code ec;
      std::filesystem::remove_all(base_, ec);
    }
  }

  const store::AppGroup& of(std::size_t count) {
    auto found = groups_.find(count);
    if (found != groups_.end()) return found->second;
    if (base_.empty()) makeBase();
    StoreShape shape;
    shape.root = base_ / std::to_string(count);
    shape.count = count;
    // A kept store is complete once its marker exists (named for the latest shape of the stores).
    const auto marker = shape.root / ".complete-real-sizes";
    // The marker is written last, so a folder without it may be half filled: it is emptied and
    // generated afresh.
    if (!std::filesystem::exists(marker)) {
      std::filesystem::remove_all(shape.root);
      generateStore(shape);
      std::filesystem::create_directories(shape.root);
      std::ofstream(marker).put('\n');
    }
    store::AppGroup group;
    group.id = shape.appGroup;
    group.location.root = shape.root;
    group.location.standardDefaults = base_ / "no-standard.plist";
    // Map nodes do not move, so references returned earlier stay valid as further sizes are added.
    return groups_.emplace(count, std::move(group)).first->second;
  }

 private:
  void makeBase() {
    if (const char* kept = std::getenv("ORVANE_BENCH_STORES"); kept && *kept) {
      base_ = kept;
      std::filesystem::create_directories(base_);
      return;
    }
    std::string pattern = (std::filesystem::temp_directory_path() / "orvane-bench-XXXXXX").string();
    // mkdtemp replaces the X's in place, so afterwards pattern holds the real folder name.
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    base_ = pattern;
    owned_ = true;
  }

  std::filesystem::path base_;
  bool owned_ = false;
  std::map<std::size_t, store::AppGroup> groups_;
};

Stores& stores() {
  static Stores instance;
  return instance;
}

}  // namespace

const store::AppGroup& benchStore(std::size_t count) {
  return stores().of(count);
}

}  // namespace orvane::bench
