#include "store_generator.hpp"

#include <fcntl.h>
#include <plist/plist.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <iterator>
#include <optional>
#include <random>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "records/date.hpp"
#include "records/json_writer.hpp"
#include "records/uuid.hpp"
#include "thumbnail_png.hpp"

namespace orvane::bench {
namespace {

using records::JsonWriter;

constexpr std::array<std::string_view, 64> kWords = {
    "agent",     "pipeline", "summary",   "model",    "research", "daily",      "briefing",
    "report",    "insight",  "dataset",   "review",   "release",  "benchmark",  "prompt",
    "context",   "vector",   "search",    "index",    "planner",  "schedule",   "meeting",
    "notes",     "draft",    "analysis",  "trend",    "market",   "signal",     "update",
    "weekly",    "digest",   "feedback",  "customer", "support",  "ticket",     "deploy",
    "staging",   "latency",  "quality",   "accuracy", "training", "evaluation", "safety",
    "policy",    "Zürich",   "café",      "naïve",    "résumé",   "—",          "overview",
    "highlight", "followup", "research",  "findings", "timeline", "roadmap",    "sprint",
    "backlog",   "priority", "translate", "classify", "extract",  "compose",    "publish",
    "archive"};

constexpr std::array<std::string_view, 8> kPhases = {"running", "Running", "RUNNING", "completed",
                                                     "failed",  "idle",    "queued",  "paused"};
constexpr std::array<std::string_view, 4> kPriorities = {"Low", "Medium", "High", "Urgent"};
constexpr std::array<std::string_view, 5> kProductTypes = {"pipeline", "agent", "newsDigest",
                                                           "research", "chat"};
constexpr std::array<std::string_view, 6> kIcons = {"gearshape.2.fill",   "sparkles",  "newspaper",
                                                    "brain.head.profile", "bolt.fill", "doc.text"};

// 2026-02-01T00:00:00Z as seconds since 1970; record dates fall in the thirty days after it.
constexpr double kFirstDateUnix = 1769904000.0;

class Source {
 public:
  explicit Source(std::uint64_t seed) : engine_(seed) {}

  std::vector<std::string> thumbnails;  // names of the feed thumbnails the records refer to

  std::size_t below(std::size_t n) {
    return std::uniform_int_distribution<std::size_t>(0, n - 1)(engine_);
  }
  bool chance(double p) { return std::uniform_real_distribution<double>(0, 1)(engine_) < p; }
  std::string words(std::size_t least, std::size_t most) {
    std::string out;
    const std::size_t n = least + below(most - least + 1);
    for (std::size_t i = 0; i < n; ++i) {
      if (i) out.push_back(' ');
      out.append(kWords[below(kWords.size())]);
    }
    return out;
  }
  std::string uuid() {
    records::Uuid u;
    for (auto& b : u.bytes) b = static_cast<std::uint8_t>(below(256));
    u.bytes[6] = static_cast<std::uint8_t>((u.bytes[6] & 0x0F) | 0x40);
    u.bytes[8] = static_cast<std::uint8_t>((u.bytes[8] & 0x3F) | 0x80);
    std::string text = u.text();
    // The host application writes either letter case; both must be read.
    if (chance(0.3)) {
      for (char& c : text) c = static_cast<char>(c >= 'A' && c <= 'F' ? c - 'A' + 'a' : c);
    }
    return text;
  }
  std::string hexColor() {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    for (int i = 0; i < 6; ++i) out.push_back(kHex[below(16)]);
    return out;
  }
  // Sentences of words, at least `bytes` long and at most a word longer: the text of notes and
  // bodies. Now and then a paragraph ends with a line break, which JSON writes escaped.
  std::string text(std::size_t bytes) {
    std::string out;
    bool sentenceStart = true;
    while (out.size() < bytes) {
      if (!out.empty() && out.back() != '\n') out.push_back(' ');
      const std::size_t at = out.size();
      out.append(kWords[below(kWords.size())]);
      if (sentenceStart && out[at] >= 'a' && out[at] <= 'z')
        out[at] = static_cast<char>(out[at] - 32);
      sentenceStart = chance(0.1);
      if (sentenceStart) out.append(chance(0.15) ? ".\n" : ".");
    }
    return out;
  }

  // An RFC 3339 time in the thirty days from kFirstDateUnix. Equal dates (ties) occur as the host
  // application makes them: records written in one go share a second (one in twenty repeats the
  // date before), one in fifty repeats an earlier one, and one in five hundred falls on the last
  // moment of the thirty days, so that in a large store several of the newest records tie. Some
  // carry milliseconds and some a numeric offset; a repeated instant may be written in the other
  // form.
  std::string date() {
    double unix;
    if (!recent_.empty() && chance(0.05)) {
      unix = last_;
    } else if (!recent_.empty() && chance(0.02)) {
      unix = recent_[below(recent_.size())];
    } else if (chance(0.002)) {
      unix = kFirstDateUnix + 30 * 86400.0;
    } else {
      unix = kFirstDateUnix + static_cast<double>(below(30 * 86400));
      if (chance(0.1)) unix += static_cast<double>(1 + below(999)) / 1000.0;
    }
    last_ = unix;
    if (recent_.size() < 64) {
      recent_.push_back(unix);
    } else {
      recent_[below(recent_.size())] = unix;
    }
    if (chance(0.05)) {
      std::string text = records::formatRFC3339(records::Date::fromUnixSeconds(unix + 3600));
      text.replace(text.size() - 1, 1, "+01:00");
      return text;
    }
    return records::formatRFC3339(records::Date::fromUnixSeconds(unix));
  }

 private:
  std::mt19937_64 engine_;
  std::vector<double> recent_;  // instants given out lately, for ties
  double last_ = 0;             // the instant given out last
};

// How an invalid file is broken; each reader must skip all of them.
enum class Fault { truncated, missingRequired, wrongType, topLevelArray };

std::string quotedKey(std::string_view key, std::string_view prefix = {}) {
  std::string out;
  out.push_back('"');
  out.append(prefix).append(key);
  out.push_back('"');
  return out;
}

std::string broken(std::string valid, Fault fault, std::string_view requiredKey) {
  switch (fault) {
    case Fault::truncated:
      valid.resize(valid.size() / 2);
      return valid;
    case Fault::missingRequired: {
      // Renaming the key keeps the text well-formed JSON but loses the required field.
      const std::string key = quotedKey(requiredKey);
      const auto at = valid.find(key);
      if (at != std::string::npos) valid.replace(at, key.size(), quotedKey(requiredKey, "_"));
      return valid;
    }
    case Fault::wrongType: {
      const std::string key = quotedKey(requiredKey) + ":";
      const auto at = valid.find(key);
      if (at != std::string::npos) valid.insert(at + key.size(), "[1],\"_x\":");
      return valid;
    }
    case Fault::topLevelArray:
      valid.insert(valid.begin(), '[');
      valid.push_back(']');
      return valid;
  }
  return valid;
}

// A link to where a record's text came from.
std::string sourceURL(Source& s) {
  std::string path = s.words(2, 5);
  for (char& c : path) c = c == ' ' ? '-' : c;
  return "https://news.example.com/" + path;
}

// A feed item as the host application writes it: the fields the widget reads, and keys it does
// not know (tags, a link, the time of the last change). A summary for the widget carries a short
// excerpt (about 1 to 2.5 KB a file); an item of the full feed its whole body (2 to 8 KB).
std::string feedItem(Source& s, bool full) {
  JsonWriter w;
  w.beginObject();
  w.key("id").string(s.uuid());
  w.key("title").string(s.words(4, 12));
  if (s.chance(0.85)) w.key("subtitle").string(s.words(8, 30));
  w.key("isFavorite").boolean(s.chance(0.25));
  w.key("createdAt").string(s.date());
  if (s.chance(0.6)) w.key("productType").string(kProductTypes[s.below(kProductTypes.size())]);
  if (s.chance(0.4)) {
    std::string name = s.uuid() + ".png";
    w.key("thumbnailFileName").string(name);
    s.thumbnails.push_back(std::move(name));
  }
  if (s.chance(0.5)) w.key("richCardFallback").string(s.text(150 + s.below(550)));
  if (s.chance(0.7)) w.key("contentIcon").string(kIcons[s.below(kIcons.size())]);
  if (s.chance(0.6)) w.key("contentColor").string(s.hexColor());
  if (s.chance(0.5)) w.key("sourceURL").string(sourceURL(s));
  w.key("tags").beginArray();
  for (std::size_t i = 1 + s.below(5); i > 0; --i) w.string(s.words(1, 2));
  w.endArray();
  w.key("updatedAt").string(s.date());
  if (full) {
    w.key("body").string(s.text(1500 + s.below(4500)));
  } else {
    w.key("excerpt").string(s.text(250 + s.below(600)));
  }
  w.endObject();
  return w.take();
}

std::string feedSummary(Source& s) {
  return feedItem(s, false);
}
std::string fullFeedItem(Source& s) {
  return feedItem(s, true);
}

// A digest with its summary, its findings and the sources behind it (about 1.5 to 5 KB a file).
std::string newsDigest(Source& s) {
  JsonWriter w;
  w.beginObject();
  w.key("id").string(s.uuid());
  w.key("headline").string(s.words(5, 14));
  if (s.chance(0.9)) w.key("summary").string(s.text(300 + s.below(600)));
  const std::size_t sources = 2 + s.below(29);
  w.key("sourceCount").integer(static_cast<std::int64_t>(sources));
  if (s.chance(0.5)) w.key("thumbnailFileName").string(s.uuid() + ".png");
  if (s.chance(0.05)) {
    w.key("keyFindings").null();
  } else if (s.chance(0.85)) {
    w.key("keyFindings").beginArray();
    for (std::size_t i = 3 + s.below(5); i > 0; --i) w.string(s.text(60 + s.below(120)));
    w.endArray();
  }
  w.key("createdAt").string(s.date());
  w.key("sources").beginArray();
  for (std::size_t i = 0; i < sources; ++i) {
    w.beginObject();
    w.key("title").string(s.words(3, 9));
    w.key("url").string(sourceURL(s));
    w.endObject();
  }
  w.endArray();
  w.key("readingMinutes").integer(static_cast<std::int64_t>(2 + s.below(12)));
  w.endObject();
  return w.take();
}

// Priorities as people give them: few urgent tasks, so that equal priorities (ties) abound.
std::string_view priority(Source& s) {
  const std::size_t p = s.below(100);
  return kPriorities[p < 30 ? 0 : p < 70 ? 1 : p < 92 ? 2 : 3];
}

struct Task {
  std::string id, title, status, created;
  std::string_view priority;
  std::string notes;
  std::optional<std::string> due;
};

std::string toDoProjectText(const std::string& name, const std::string& color,
                            const std::vector<Task>& tasks) {
  JsonWriter w;
  w.beginObject();
  w.key("name").string(name);
  w.key("color").string(color);
  w.key("items").beginArray();
  for (const Task& t : tasks) {
    w.beginObject();
    w.key("id").string(t.id);
    w.key("title").string(t.title);
    w.key("priority").string(t.priority);
    w.key("status").string(t.status);
    w.key("createdAt").string(t.created);
    if (t.due) w.key("dueDate").string(*t.due);
    if (!t.notes.empty()) w.key("notes").string(t.notes);
    w.endObject();
  }
  w.endArray();
  w.endObject();
  return w.take();
}

// A project of 5 to 20 tasks with notes, 3 to 6 KB a file: the notes fill what the tasks leave of
// a size drawn first.
std::string todoProject(Source& s) {
  const std::string name = s.words(1, 4), color = s.hexColor();
  std::vector<Task> tasks(5 + s.below(16));
  for (Task& t : tasks) {
    t.id = s.uuid();
    t.title = s.words(3, 9);
    t.priority = priority(s);
    const std::size_t status = s.below(100);
    t.status = status < 55 ? "Active" : status < 85 ? "Completed" : "Cancelled";
    t.created = s.date();
    if (s.chance(0.3)) t.due = s.date();
  }
  constexpr std::size_t kLeast = 3 * 1024 + 128, kMost = 6 * 1024 - 256;
  const std::size_t bare = toDoProjectText(name, color, tasks).size();
  const std::size_t size = std::max(kLeast, bare + 40 * tasks.size());
  const std::size_t target = size + (size < kMost ? s.below(kMost - size) : 0);
  // Each task's notes take a share of what is left, some more and some less; the last the rest.
  constexpr std::size_t kNotesKey = 11;  // ,"notes":""
  std::size_t left = target > bare ? target - bare : 0;
  for (std::size_t i = 0; i < tasks.size(); ++i) {
    const std::size_t remaining = tasks.size() - i;
    std::size_t share =
        remaining == 1 ? left : left / remaining / 2 + s.below(left / remaining + 1);
    share = std::min(share, left);
    left -= share;
    if (share > kNotesKey + 2) tasks[i].notes = s.text(share - kNotesKey - 2);
  }
  return toDoProjectText(name, color, tasks);
}

std::string sessionList(Source& s, std::size_t count) {
  JsonWriter w;
  w.beginArray();
  for (std::size_t i = 0; i < count; ++i) {
    w.beginObject();
    w.key("id").string(s.chance(0.5) ? s.uuid() : "session-" + std::to_string(i));
    // About a fifth of the sessions run, in three spellings.
    const std::size_t phase = s.below(100);
    w.key("phase").string(phase < 14   ? kPhases[0]
                          : phase < 19 ? kPhases[1]
                          : phase < 21 ? kPhases[2]
                                       : kPhases[3 + s.below(5)]);
    w.key("goal").string(s.words(4, 14));
    if (s.chance(0.3)) w.key("startedAt").number(static_cast<double>(s.below(1u << 30)));
    w.endObject();
  }
  w.endArray();
  return w.take();
}

std::string pipelineList(Source& s, std::size_t count) {
  JsonWriter w;
  w.beginArray();
  for (std::size_t i = 0; i < count; ++i) {
    w.beginObject();
    w.key("id").string(s.uuid());
    w.key("name").string(s.words(2, 5));
    if (s.chance(0.8)) w.key("description").string(s.words(6, 18));
    if (s.chance(0.7)) w.key("isFavorite").boolean(s.chance(0.6));
    w.endObject();
  }
  w.endArray();
  return w.take();
}

// A customizable widget's design: one section of each kind, dates as seconds since 2001.
std::string design(Source& s, const std::string& id) {
  static constexpr std::string_view kKinds[] = {"metric", "bulletList", "progress",
                                                "quote",  "countdown",  "chart"};
  JsonWriter w;
  w.beginObject();
  w.key("id").string(id);
  w.key("name").string(s.words(2, 4));
  w.key("family").string(s.chance(0.5) ? "systemLarge" : "systemMedium");
  w.key("sections").beginArray();
  for (std::size_t i = 0; i < std::size(kKinds); ++i) {
    std::string section = "s";
    section += std::to_string(i);
    w.beginObject();
    w.key("id").string(section);
    w.key("type").string(kKinds[i]);
    w.key("dataSourceId").string(section);
    if (s.chance(0.7)) w.key("label").string(s.words(1, 3));
    if (kKinds[i] == "bulletList") w.key("maxItems").integer(3);
    w.endObject();
  }
  w.endArray();
  w.key("colorScheme").beginObject();
  std::string background = "#", accent = "#";  // the "#" prefix is optional; some designs use it
  background += s.hexColor();
  accent += s.hexColor();
  w.key("background").string(background);
  w.key("primary").string(s.hexColor());
  w.key("secondary").string(s.hexColor());
  w.key("accent").string(accent);
  w.key("style").string("solid");
  w.endObject();
  w.key("refreshCadence").integer(900);
  w.endObject();
  return w.take();
}

// The design's latest data, one value set per section.
std::string designSnapshot(Source& s, const std::string& id) {
  JsonWriter w;
  w.beginObject();
  w.key("configId").string(id);
  w.key("lastRefreshed").integer(794038500);
  w.key("sections").beginObject();
  w.key("s0").beginObject().key("metricValue").string("$12.4k");
  w.key("metricLabel").string(s.words(1, 3)).key("metricDelta").string("+8%").endObject();
  w.key("s1").beginObject().key("listItems").beginArray();
  for (int i = 0; i < 4; ++i) w.string(s.words(3, 7));
  w.endArray().endObject();
  w.key("s2").beginObject().key("progressValue").number(0.425);
  w.key("progressLabel").string(s.words(1, 2)).endObject();
  w.key("s3").beginObject().key("quoteText").string(s.words(6, 14));
  w.key("quoteAttribution").string(s.words(2, 3)).endObject();
  w.key("s4").beginObject().key("countdownTarget").integer(796608000);
  w.key("countdownLabel").string(s.words(2, 4)).endObject();
  w.key("s5").beginObject().key("chartValues").beginArray();
  for (int i = 0; i < 7; ++i) w.integer(static_cast<std::int64_t>(s.below(20)));
  w.endArray().endObject();
  w.endObject();
  w.endObject();
  return w.take();
}

void writeFile(const std::filesystem::path& path, std::string_view bytes) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) throw std::runtime_error("cannot create " + path.string());
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n <= 0) {
      ::close(fd);
      throw std::runtime_error("cannot write " + path.string());
    }
    done += static_cast<std::size_t>(n);
  }
  ::close(fd);
}

std::string binaryPropertyList(const std::string& sessions, const std::string& pipelines) {
  plist_t dict = plist_new_dict();
  plist_dict_set_item(dict, "agentSessionHistory",
                      plist_new_data(sessions.data(), sessions.size()));
  plist_dict_set_item(dict, "favoritePipelines",
                      plist_new_data(pipelines.data(), pipelines.size()));
  plist_dict_set_item(dict, "lastLaunchVersion", plist_new_string("4.2.0"));
  char* bytes = nullptr;
  uint32_t length = 0;
  plist_to_bin(dict, &bytes, &length);
  plist_free(dict);
  if (!bytes) throw std::runtime_error("cannot encode the property list");
  std::string out(bytes, length);
  plist_to_bin_free(bytes);
  return out;
}

struct RecordDirectory {
  std::string_view name;
  std::string (*make)(Source&);
  std::string_view requiredKey;  // what a fault breaks
};

}  // namespace

GeneratedStore generateStore(const StoreShape& shape) {
  const std::filesystem::path container = shape.root / shape.appGroup;
  Source source(shape.seed);
  GeneratedStore result;
  const RecordDirectory directories[] = {{"AIFeedWidgetSummaries", &feedSummary, "isFavorite"},
                                         {"AIFeed", &fullFeedItem, "createdAt"},
                                         {"NewsDigest", &newsDigest, "sourceCount"},
                                         {"ToDo", &todoProject, "items"}};
  for (const RecordDirectory& d : directories) {
    const auto dir = container / d.name;
    std::filesystem::create_directories(dir);
    for (std::size_t i = 0; i < shape.count; ++i) {
      std::string text = d.make(source);
      if (source.chance(0.01)) {
        text = broken(std::move(text), static_cast<Fault>(source.below(4)), d.requiredKey);
        ++result.invalidFiles;
      }
      writeFile(dir / (source.uuid() + ".json"), text);
      ++result.files;
      // Now and then an editor's or a writer's leftover that the listing must pass over.
      if (source.chance(0.002)) writeFile(dir / (source.uuid() + ".json.tmp"), text);
    }
  }
  // Every thumbnail that a feed item names exists, as the host application writes them.
  const auto thumbnails = container / "FeedThumbnails";
  std::filesystem::create_directories(thumbnails);
  const std::string_view png(reinterpret_cast<const char*>(kThumbnailPng.data()),
                             kThumbnailPng.size());
  for (const std::string& name : source.thumbnails) writeFile(thumbnails / name, png);

  const auto preferences = container / "Library" / "Preferences";
  std::filesystem::create_directories(preferences);
  const std::string plist =
      binaryPropertyList(sessionList(source, shape.count), pipelineList(source, shape.count));
  writeFile(preferences / (shape.appGroup + ".plist"), plist);
  result.suiteBytes = plist.size();

  // The customizable widget's designs, each with its snapshot; only the first listed one counts.
  const auto designs = container / "WidgetConfigs";
  const auto snapshots = container / "WidgetSnapshots";
  std::filesystem::create_directories(designs);
  std::filesystem::create_directories(snapshots);
  for (std::size_t i = 0; i < shape.count; ++i) {
    const std::string id = source.uuid();
    writeFile(designs / (id + ".json"), design(source, id));
    writeFile(snapshots / (id + ".json"), designSnapshot(source, id));
    result.files += 2;
  }
  return result;
}

}  // namespace orvane::bench
