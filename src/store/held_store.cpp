/*
 * Decides when something kept may be used again. Changes gather per directory in `pending` until a
 * reader collects them through `directory`, which empties the set as it hands it over.
 */
#include "store/held_store.hpp"

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>

#include "store/files.hpp"

namespace orvane::store {
namespace {

struct FirstEntry final : HeldStore::Kept {
  explicit FirstEntry(const std::filesystem::path&) {}
  std::optional<std::filesystem::path> first;
};

}  // namespace

std::optional<std::filesystem::path> HeldStore::firstJSONFile(std::string_view name,
                                                              const std::filesystem::path& path) {
  auto [kept, changes] = directory<FirstEntry>(name, path);
  // Only a name made, removed or renamed can change which entry lists first.
  const bool relinked = std::any_of(changes.relinked.begin(), changes.relinked.end(),
                                    [](const std::string& n) { return hasJSONExtension(n); });
  // A new slot arrives with `itself` set, so the first call does look. An absent entry is kept as
  // a result too.
  if (changes.itself || relinked) kept.first = store::firstJSONFile(path);
  return kept.first;
}

void HeldStore::noteEntries(std::string_view directory, const DirectoryChanges& changes) {
  const auto found = directories_.find(directory);
  // Nothing kept: whoever reads it first reads it whole anyway.
  if (found == directories_.end() || !found->second.kept) return;
  DirectoryChanges& pending = found->second.pending;
  pending.merge(changes);
  // With more than 4096 names the details give way to the mark that the whole directory changed.
  if (pending.names.size() > kMostNames) pending = DirectoryChanges{{}, {}, true};
}

void HeldStore::forgetAll() {
  directories_.clear();
  files_.clear();
}

std::optional<FileStamp> HeldStore::stampOf(const std::filesystem::path& file, bool& recent) {
  struct stat st;
  // Any failure of stat counts as absence, and `recent` keeps the caller's value.
  if (::stat(file.c_str(), &st) != 0) return std::nullopt;
  recent = isRecent(st);
  return store::stampOf(st);
}

}  // namespace orvane::store
