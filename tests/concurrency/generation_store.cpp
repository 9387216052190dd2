/*
 * Produces the bytes of the store's files for a numbered generation and puts them on disk over the
 * previous ones. Record contents follow from generation and position alone, and the checks call
 * the same generation functions, so neither side has to pass data to the other. The constructor
 * makes the folders, prepare builds the preferences, and write takes paths and contents from
 * filesOf. prepare must cover a generation before write reaches it, because its preferences are
 * looked up by number.
 */
#include "concurrency/generation_store.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <stdexcept>

#include "support/temp_store.hpp"
#include "support/tiny_png.hpp"

namespace orvane::testing {

namespace fs = std::filesystem;

namespace generation {

// Neighbouring generations differ in count: 1, 2, 3 and 4 give 2, 3, 1 and 2. A name paired with
// the next generation's count is therefore noticed.
int runningAgents(int gen) {
  return 1 + gen % 3;
}
int pipelineCount(int gen) {
  return 1 + gen % 5;
}

records::Uuid id(int gen, int position) {
  char text[40];
  // Generation 42, position 3 gives 00000042-0000-4000-8000-000000000003, 36 characters plus the
  // terminator. A generation of more than eight digits would lengthen the first group, and the
  // text would no longer be a UUID.
  std::snprintf(text, sizeof text, "%08d-0000-4000-8000-%012d", gen, position);
  return *records::Uuid::parse(text);
}

records::Date itemDate(int gen, int position) {
  // Generations lie 100 seconds apart, so with positions below 100 a later generation's record is
  // newer than an earlier one's: generation 3, position 2 is 800000302.
  return records::Date{800000000.0 + gen * 100.0 + position};
}

int64_t sourceCount(int gen, int position) {
  return int64_t{gen} * 10 + position;
}

}  // namespace generation

namespace {

std::string name(const char* what, int gen, int position) {
  return "gen-" + std::to_string(gen) + "-" + what + "-" + std::to_string(position);
}

// Nothing is escaped, so the text must hold no quotes, backslashes or control characters.
std::string quoted(const std::string& s) {
  return "\"" + s + "\"";
}

std::string feedItem(int gen, int k) {
  std::string item = R"({"id":)" + quoted(generation::id(gen, k).text()) + R"(,"title":)" +
                     quoted(name("item", gen, k)) + R"(,"isFavorite":)" +
                     (k % 2 ? "true" : "false") + R"(,"createdAt":)" +
                     quoted(records::formatRFC3339(generation::itemDate(gen, k))) +
                     R"(,"contentIcon":)" + quoted(name("icon", gen, k));
  if (k == 0) item += R"(,"thumbnailFileName":"thumb.png")";
  return item + "}";
}

std::string digest(int gen, int k) {
  return R"({"id":)" + quoted(generation::id(gen, k).text()) + R"(,"headline":)" +
         quoted(name("digest", gen, k)) + R"(,"summary":)" + quoted(name("summary", gen, k)) +
         R"(,"sourceCount":)" + std::to_string(generation::sourceCount(gen, k)) +
         R"(,"keyFindings":[)" + quoted(name("finding", gen, k)) + R"(],"createdAt":)" +
         quoted(records::formatRFC3339(generation::itemDate(gen, k))) + "}";
}

std::string project(int gen, int k) {
  static const char* kPriorities[] = {"Low", "Medium", "High", "Urgent"};
  std::string tasks;
  for (int j = 0; j < generation::kTasksPerProject; ++j) {
    // Numbered across the projects so that titles and ids do not repeat: project 2, task 3 is
    // position 11.
    const int position = k * generation::kTasksPerProject + j;
    if (!tasks.empty()) tasks += ",";
    tasks += R"({"id":)" + quoted(generation::id(gen, position).text()) + R"(,"title":)" +
             quoted(name("task", gen, position)) + R"(,"priority":")" + kPriorities[j % 4] +
             R"(","status":"Active"})";
  }
  // A completed task too, which no entry may show.
  tasks += R"(,{"id":)" + quoted(generation::id(gen, 99).text()) + R"(,"title":"done",)" +
           R"("priority":"Urgent","status":"Completed"})";
  return R"({"items":[)" + tasks + "]}";
}

// Each running session ends in a comma because two fixed entries follow. Agent 0 comes first, and
// the check accepts only that name as the top one.
std::string sessions(int gen) {
  std::string list;
  for (int k = 0; k < generation::runningAgents(gen); ++k) {
    list += R"({"id":"a)" + std::to_string(k) + R"(","phase":"Running","goal":)" +
            quoted(name("agent", gen, k)) + "},";
  }
  // A phase that is not ASCII, so that every request maps case through ICU too.
  return "[" + list + R"({"id":"z","phase":"completed","goal":"done"},)" +
         R"({"id":"u","phase":"RÜNNING","goal":"not running"}])";
}

std::string pipelines(int gen) {
  std::string list;
  for (int k = 0; k < generation::pipelineCount(gen); ++k) {
    if (!list.empty()) list += ",";
    list += R"({"id":)" + quoted(generation::id(gen, k).text()) + R"(,"name":)" +
            quoted(name("pipeline", gen, k)) + "}";
  }
  return "[" + list + "]";
}

// The two sections name the data sources "m" and "l", the keys that snapshot fills, so change them
// together. The cadence is one above the generation, which ties it to the name and keeps it above
// zero.
std::string design(int gen) {
  const std::string g = "gen-" + std::to_string(gen);
  return R"({"id":"stress","name":)" + quoted(g) +
         R"(,"family":"systemLarge","sections":[)"
         R"({"id":"a","type":"metric","dataSourceId":"m","label":)" +
         quoted(g) + "}," +
         R"({"id":"b","type":"bulletList","dataSourceId":"l","maxItems":2}],)"
         R"("colorScheme":{"background":"1C1C1E","primary":"FFFFFF","secondary":"8E8E93",)"
         R"("accent":"0A84FF","style":"solid"},"refreshCadence":)" +
         std::to_string(gen + 1) + "}";
}

std::string snapshot(int gen) {
  const std::string g = "gen-" + std::to_string(gen);
  // lastRefreshed is a bare number equal to the generation, not RFC 3339 text as in the feed
  // items; the check compares it as seconds since the reference date.
  return R"({"configId":)" + quoted(g) + R"(,"sections":{"m":{"metricValue":)" + quoted(g) +
         R"(},"l":{"listItems":[)" + quoted(g) + "," + quoted(g) + R"(]}},"lastRefreshed":)" +
         std::to_string(gen) + "}";
}

void writeWhole(int fd, const std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    // write may take fewer bytes than asked, so the loop goes on from where it stopped.
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) throw std::runtime_error("write failed");
    done += static_cast<std::size_t>(n);
  }
}

}  // namespace

GenerationStore::GenerationStore(fs::path container, fs::path suite)
    : container_(std::move(container)), suite_(std::move(suite)) {
  for (const char* folder : {"AIFeedWidgetSummaries", "NewsDigest", "ToDo", "WidgetConfigs",
                             "WidgetSnapshots", "FeedThumbnails"}) {
    fs::create_directories(container_ / folder);
  }
  fs::create_directories(suite_.parent_path());
}

std::vector<GenerationStore::File> GenerationStore::filesOf(int gen) const {
  std::vector<File> files;
  for (int k = 0; k < generation::kFeedFiles; ++k) {
    files.push_back({container_ / "AIFeedWidgetSummaries" / ("item-" + std::to_string(k) + ".json"),
                     feedItem(gen, k)});
  }
  for (int k = 0; k < generation::kDigestFiles; ++k) {
    files.push_back(
        {container_ / "NewsDigest" / ("digest-" + std::to_string(k) + ".json"), digest(gen, k)});
  }
  for (int k = 0; k < generation::kProjectFiles; ++k) {
    files.push_back(
        {container_ / "ToDo" / ("project-" + std::to_string(k) + ".json"), project(gen, k)});
  }
  files.push_back({container_ / "WidgetConfigs" / "design.json", design(gen)});
  files.push_back({container_ / "WidgetSnapshots" / "stress.json", snapshot(gen)});
  files.push_back({container_ / "FeedThumbnails" / "thumb.png", std::string(kTinyPNG)});
  // Throws for a generation that prepare has not built.
  files.push_back({suite_, suites_.at(static_cast<std::size_t>(gen))});
  return files;
}

void GenerationStore::prepare(int last) {
  // Fills index 0, so that a generation's number is its index.
  suites_.assign(1, "");
  for (int gen = 1; gen <= last; ++gen) {
    suites_.push_back(propertyList(
        {{"agentSessionHistory", sessions(gen)}, {"favoritePipelines", pipelines(gen)}}));
  }
}

void GenerationStore::write(int gen) {
  for (const File& f : filesOf(gen)) {
    if (gen % 2 == 0) {
      const fs::path beside = f.path.string() + ".tmp";  // not a json file: never read
      const int fd = ::open(beside.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
      if (fd < 0) throw std::runtime_error("open failed");
      writeWhole(fd, f.bytes);
      ::close(fd);
      // The name moves to the finished file in one step, and a reader holding the old file open
      // goes on reading the old contents. Both paths share a folder, since rename does not cross
      // file systems.
      fs::rename(beside, f.path);
    } else {
      // Truncating the live file lets a reader find it empty or cut short, which is the case the
      // readers have to survive.
      const int fd = ::open(f.path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
      if (fd < 0) throw std::runtime_error("open failed");
      writeWhole(fd, f.bytes);
      ::close(fd);
    }
  }
}

}  // namespace orvane::testing
