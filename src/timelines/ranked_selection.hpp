#pragma once
// A choice by rank among the records of a container directory: each record gives candidates (a
// feed item itself, a project's active tasks), in listing order and then in their own order;
// each candidate has a key; the first `limit` candidates of a stable sort by key are chosen. A
// rule says what records, candidates and keys are:
//
//   struct Rule {
//     using Record = ...;     // one per json file, decoded with ISO 8601 dates
//     using Candidate = ...;  // what is chosen
//     using Key = ...;        // trivially copyable
//     static constexpr std::size_t limit = ...;
//     static constexpr std::size_t heldKeys = ...;  // keys a held file keeps in place
//     static bool ranksHigher(const Key& a, const Key& b);
//     template <class Each> static void candidates(Record&& record, Each&& each);
//   };                          // each(const Key&, Candidate&&) for every candidate, in order
//
// A request without a held store reads every file of the directory and ranks as it goes. A host
// that holds the store (catalogue::HostEnvironment::held) keeps the keys of every file and ranks
// those, with the same StableTopK and the same rule, reading only the files that changed and then
// the few chosen. Where a file made since the last listing stands in the listing is looked up
// only when it can matter: when one of its keys ties with a chosen candidate's.
//
// So that a change costs what it changed and not a pass over every key, the host also keeps the
// first few dozen candidates of the placed files in ranked order (the leaders), brought up to date
// with the files read again where they stand; they are ranked anew from every key only when the
// placed files move (as a listing again does anyway) or too few leaders are left.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "catalogue/host_environment.hpp"
#include "records/date.hpp"
#include "records/parse.hpp"
#include "store/held_listing.hpp"
#include "store/held_store.hpp"
#include "timelines/candidate_keys.hpp"
#include "timelines/record_readers.hpp"
#include "timelines/stable_top_k.hpp"

namespace orvane::timelines {

template <class Rule>
struct RuleRanks {
  bool operator()(const typename Rule::Key& a, const typename Rule::Key& b) const {
    return Rule::ranksHigher(a, b);
  }
};

// The rule of records chosen newest first by their creation date; records of the same date stay
// in the listing order of their files (so with a limit of 1, of several with the latest date the
// first listed is chosen).
template <class T, std::size_t Limit>
struct NewestCreated {
  using Record = T;
  using Candidate = T;
  using Key = records::Date;
  static constexpr std::size_t limit = Limit;
  static constexpr std::size_t heldKeys = 1;
  static bool ranksHigher(Key a, Key b) { return a > b; }
  template <class Each>
  static void candidates(Record&& record, Each&& each) {
    const Key created = record.createdAt;
    each(created, std::move(record));
  }
};

// Every file of the directory read and ranked as it streams by.
template <class Rule>
std::vector<typename Rule::Candidate> selectColdFromDirectory(const store::AppGroup& group,
                                                              std::string_view directory) {
  using Candidate = typename Rule::Candidate;
  StableTopK<typename Rule::Key, Candidate, RuleRanks<Rule>> top(Rule::limit, {});
  forEachJSONRecord<typename Rule::Record>(
      group, directory, kRecordDirectoryDates, [&](typename Rule::Record&& record, std::size_t) {
        Rule::candidates(std::move(record), [&](const typename Rule::Key& key, Candidate&& c) {
          top.offer(key, std::move(c));
        });
      });
  std::vector<Candidate> out;
  for (auto& kept : std::move(top).take()) out.push_back(std::move(kept.value));
  return out;
}

// What a host keeps of one record directory for one rule: the keys of every file, and the
// candidates it chose last, by the stamps of their files.
template <class Rule>
class HeldRanking final : public store::HeldStore::Kept {
 public:
  using Key = typename Rule::Key;
  using Candidate = typename Rule::Candidate;
  using Keys = CandidateKeys<Key, Rule::heldKeys>;
  using Listing = store::HeldListing<Keys>;
  using Where = typename Listing::Where;

  explicit HeldRanking(std::filesystem::path directory) : listing_(std::move(directory)) {}

  // The chosen candidates after `changes`; none when the files kept changing under the reads
  // (the caller reads cold instead).
  std::optional<std::vector<Candidate>> select(const store::DirectoryChanges& changes) {
    const auto read = [this](const std::string* bytes) { return keysOf(bytes); };
    listing_.update(changes, read);
    if (leadersGeneration_ == listing_.placedGeneration()) {
      for (std::size_t file : listing_.refreshedPlaced()) fileChanged(file);
    }
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
      Top top = rank();
      if (const auto through = placing(top)) {
        const bool followed = leadersGeneration_ == listing_.placedGeneration();
        if (listing_.placeThrough(*through, read) && followed) placedAmong();
        top = rank();
      }
      if (undecided(top)) {
        listing_.relist(read);
        top = rank();
      }
      if (auto chosen = take(top)) return chosen;
    }
    return std::nullopt;
  }

  const Listing& listing() const { return listing_; }

 private:
  static constexpr int kAttempts = 4;

  struct Position {
    Where file;
    std::uint32_t candidate = 0;
  };
  using Top = StableTopK<Key, Position, RuleRanks<Rule>>;
  // A placed candidate among the leaders.
  struct Leader {
    Key key;
    std::uint32_t file = 0;  // placed index
    std::uint32_t candidate = 0;
  };
  // Leaders kept beyond the limit, so that a few that go leave enough.
  static constexpr std::size_t kSpareLeaders = 32;
  static constexpr std::size_t kMostLeaders = Rule::limit + kSpareLeaders;
  struct Chosen {
    std::string file;
    store::FileStamp stamp;
    std::uint16_t reads = 0;
    std::uint32_t candidate = 0;
    Candidate value;
  };

  static bool same(const Key& a, const Key& b) {
    return !Rule::ranksHigher(a, b) && !Rule::ranksHigher(b, a);
  }

  // The keys of a file's candidates; none for a file that cannot be read or decoded.
  Keys keysOf(const std::string* bytes) {
    if (bytes == nullptr) return {};
    auto record = reader_.template decode<typename Rule::Record>(*bytes, kRecordDirectoryDates);
    if (!record) return {};
    keys_.clear();
    Rule::candidates(std::move(*record),
                     [&](const Key& key, Candidate&&) { keys_.push_back(key); });
    return Keys::of(keys_);
  }

  // The files in listing order, the unplaced ones after them. The first `limit` candidates of the
  // placed files are the first leaders, so the placed files are offered through those.
  Top rank() {
    followListing();
    Top top(Rule::limit, {});
    for (const Leader& l : leaders_) {
      if (!top.admits(l.key)) break;
      top.offer(l.key, Position{Where{false, l.file}, l.candidate});
    }
    const auto& unplaced = listing_.unplaced();
    for (std::size_t i = 0; i < unplaced.size(); ++i) {
      std::uint32_t c = 0;
      for (const Key& key : unplaced[i].payload) {
        if (top.admits(key)) top.offer(key, Position{Where{true, i}, c});
        ++c;
      }
    }
    return top;
  }

  // Whether leader a comes before b in the stable order: by key, then listing order.
  static bool before(const Leader& a, const Leader& b) {
    if (Rule::ranksHigher(a.key, b.key)) return true;
    if (Rule::ranksHigher(b.key, a.key)) return false;
    return a.file != b.file ? a.file < b.file : a.candidate < b.candidate;
  }

  // The leaders ranked anew from every placed key.
  void rankLeaders() {
    StableTopK<Key, Leader, RuleRanks<Rule>> top(kMostLeaders, {});
    std::size_t candidates = 0;
    const auto& placed = listing_.placed();
    for (std::size_t i = 0; i < placed.size(); ++i) {
      std::uint32_t c = 0;
      for (const Key& key : placed[i].payload) {
        if (top.admits(key)) top.offer(key, Leader{key, static_cast<std::uint32_t>(i), c});
        ++c;
      }
      candidates += c;
    }
    leaders_.clear();
    for (const auto& kept : top.kept()) leaders_.push_back(kept.value);
    allLeaders_ = candidates <= kMostLeaders;
    leadersGeneration_ = listing_.placedGeneration();
  }

  // The placed file `file` was read again: its old candidates leave the leaders, and its new ones
  // join them where they rank ahead of the last leader (or anywhere, while every candidate leads).
  // The leaders stay the first ones of the placed candidates in the stable order.
  void fileChanged(std::size_t file) {
    std::erase_if(leaders_, [&](const Leader& l) { return l.file == file; });
    join(file);
  }

  // The candidates of the placed file `file` join the leaders where they rank ahead of the last.
  void join(std::size_t file) {
    std::uint32_t c = 0;
    for (const Key& key : listing_.placed()[file].payload) {
      const Leader l{key, static_cast<std::uint32_t>(file), c++};
      if (!allLeaders_ && (leaders_.empty() || !before(l, leaders_.back()))) continue;
      leaders_.insert(std::upper_bound(leaders_.begin(), leaders_.end(), l, before), l);
      if (leaders_.size() > kMostLeaders) {
        leaders_.pop_back();
        allLeaders_ = false;
      }
    }
  }

  // Unplaced files were placed among the placed ones (listing_.newlyPlaced()): the leaders move
  // along with the files they are of, and the files placed join them.
  void placedAmong() {
    const auto& placed = listing_.newlyPlaced();
    if (placed.empty()) return;
    // The k-th file placed stands before the placed files from placed[k] - k on.
    for (Leader& l : leaders_) {
      std::size_t shift = 0;
      while (shift < placed.size() && placed[shift] - shift <= l.file) ++shift;
      l.file += static_cast<std::uint32_t>(shift);
    }
    for (std::size_t file : placed) join(file);
    leadersGeneration_ = listing_.placedGeneration();
  }

  // The leaders ranked anew when the placed files moved or too few are left.
  void followListing() {
    if (leadersGeneration_ != listing_.placedGeneration() ||
        (!allLeaders_ && leaders_.size() < Rule::limit)) {
      rankLeaders();
    }
  }

  // Whether an unplaced file's place can change what is chosen among the placed files: through
  // which placed file the listing must be read to tell, or none. The keys chosen do not depend on
  // where anything stands; only ties do. An unplaced key ranking below the last chosen key is
  // never chosen; one at or above it may be, and where it goes among the chosen candidates of
  // its key in placed files depends on where it lies among their files.
  std::optional<std::size_t> placing(const Top& top) const {
    const auto& kept = top.kept();
    std::optional<std::size_t> through;
    for (const auto& k : kept) {
      if (k.value.file.unplaced) continue;
      if (through && *through >= k.value.file.index) continue;
      for (const auto& file : listing_.unplaced()) {
        if (std::any_of(file.payload.begin(), file.payload.end(),
                        [&](const Key& key) { return same(key, k.key); })) {
          through = k.value.file.index;
          break;
        }
      }
    }
    return through;
  }

  // Whether a candidate chosen from an unplaced file ties with a candidate of another unplaced
  // one: then only where the two lie in the listing decides. (Once placing's files are placed,
  // every unplaced file lies after the chosen placed ones of its keys.)
  bool undecided(const Top& top) const {
    const auto& unplaced = listing_.unplaced();
    for (const auto& k : top.kept()) {
      if (!k.value.file.unplaced) continue;
      for (std::size_t u = 0; u < unplaced.size(); ++u) {
        if (u == k.value.file.index) continue;
        if (std::any_of(unplaced[u].payload.begin(), unplaced[u].payload.end(),
                        [&](const Key& key) { return same(key, k.key); })) {
          return true;
        }
      }
    }
    return false;
  }

  // The chosen candidates, read from their files (or taken from the last choice when their files
  // have not changed); none when a file no longer gives the keys it was ranked by, which are
  // then kept as they are now.
  std::optional<std::vector<Candidate>> take(const Top& top) {
    std::vector<Candidate> out;
    std::vector<Chosen> chosen;
    std::vector<std::pair<Where, std::vector<Candidate>>> read;  // files read for this choice
    std::string bytes;
    for (const auto& kept : top.kept()) {
      const auto& file = listing_.at(kept.value.file);
      const std::string name = listing_.name(file);
      const auto cached = std::find_if(chosen_.begin(), chosen_.end(), [&](const Chosen& c) {
        return c.file == name && c.stamp == file.stamp && c.reads == file.reads &&
               c.candidate == kept.value.candidate;
      });
      if (cached != chosen_.end()) {
        out.push_back(cached->value);
        chosen.push_back(*cached);
        continue;
      }
      auto found = std::find_if(read.begin(), read.end(),
                                [&](const auto& r) { return r.first == kept.value.file; });
      if (found == read.end()) {
        store::FileStamp stamp = file.stamp;
        bool recent = true;
        std::vector<Candidate> candidates;
        keys_.clear();
        if (listing_.readNow(file, bytes, stamp, recent)) {
          if (auto record =
                  reader_.template decode<typename Rule::Record>(bytes, kRecordDirectoryDates)) {
            Rule::candidates(std::move(*record), [&](const Key& key, Candidate&& c) {
              keys_.push_back(key);
              candidates.push_back(std::move(c));
            });
          }
        }
        const bool asRanked =
            std::equal(keys_.begin(), keys_.end(), file.payload.begin(), file.payload.end(), same);
        // What was read is what the choice holds from now on.
        listing_.replace(kept.value.file, stamp, recent, Keys::of(keys_));
        if (!kept.value.file.unplaced && leadersGeneration_ == listing_.placedGeneration()) {
          fileChanged(kept.value.file.index);
        }
        if (!asRanked) return std::nullopt;
        read.emplace_back(kept.value.file, std::move(candidates));
        found = std::prev(read.end());
      }
      Candidate value = found->second[kept.value.candidate];
      const auto& now = listing_.at(kept.value.file);
      chosen.push_back(
          Chosen{std::string(name), now.stamp, now.reads, kept.value.candidate, value});
      out.push_back(std::move(value));
    }
    chosen_ = std::move(chosen);
    return out;
  }

  Listing listing_;
  records::JsonReader reader_;
  std::vector<Key> keys_;  // scratch
  std::vector<Chosen> chosen_;
  // The first placed candidates in the stable order, for the placed files of one generation; all
  // of them when allLeaders_.
  std::vector<Leader> leaders_;
  bool allLeaders_ = false;
  std::uint64_t leadersGeneration_ = ~std::uint64_t{0};
};

// The chosen candidates of `<container>/<directory>`: from what the host holds when it holds the
// store, else read cold. Without a container, none.
template <class Rule>
std::vector<typename Rule::Candidate> selectFromDirectory(const catalogue::HostEnvironment& env,
                                                          std::string_view directory) {
  if (env.held != nullptr) {
    const auto container = store::sharedContainerURL(env.appGroup);
    if (!container) return {};
    const std::filesystem::path path = *container / directory;
    auto [held, changes] = env.held->directory<HeldRanking<Rule>>(directory, path);
    if (auto chosen = held.select(changes)) return std::move(*chosen);
  }
  return selectColdFromDirectory<Rule>(env.appGroup, directory);
}

}  // namespace orvane::timelines
