// orvane-bench-serve: measures a whole `serve` process on a store: how long after one feed file is
// written the event stream announces the medium feed placement's new version (and the large
// one's), the CPU time it takes while nothing changes, and its peak resident memory.
//
//   orvane-bench-serve --host PROGRAM --store ROOT [--app-group ID] [--changes N]
//                      [--write replaced|made|written] [--idle SECONDS] [--pause MS]
//                      [--ask-store]
//
// Every widget in each of its families is placed (13 placements, written to a layout file). Each
// change writes one feed item newer than every other into AIFeedWidgetSummaries, by default to a
// temporary file renamed over `bench-serve.json` (as the host application writes), or as a new file
// each time, or in place; the files written are removed at the end. The time runs from just before
// the write to the event. Prints one line of `name=value` pairs: changes, p50_ms, p95_ms, max_ms
// (the medium feed placement), both_p95_ms (until both feed placements had theirs), idle_s,
// idle_cpu_pct, ready_s, peak_rss_kib. With --ask-store the store report is read as the page reads
// it: whole once serve is ready, then after every change with the tag it holds (store_reads,
// store_unchanged: how many were answered 304, store_bytes: the largest body).
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

double seconds() {
  timespec t;
  ::clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

[[noreturn]] void fail(const std::string& what) {
  throw std::runtime_error(what);
}

// The serve process, its standard output read for the line that names its port.
class Serve {
 public:
  Serve(const std::string& host, const std::string& store, const std::string& group,
        const fs::path& layout) {
    int out[2];
    if (::pipe2(out, O_CLOEXEC) != 0) fail("pipe failed");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    std::vector<std::string> args = {
        host,    "--store", store, "--app-group", group,          "--now", "2026-03-01T00:00:00Z",
        "serve", "--port",  "0",   "--layout",    layout.string()};
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    if (::posix_spawn(&pid_, host.c_str(), &actions, nullptr, argv.data(), environ) != 0) {
      fail("cannot start " + host);
    }
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    std::string line;
    char c;
    while (::read(out[0], &c, 1) == 1 && c != '\n') line.push_back(c);
    ::close(out[0]);
    const auto colon = line.rfind(':');
    if (line.rfind("serving http://127.0.0.1:", 0) != 0 || colon == std::string::npos) {
      fail("serve did not start: " + line);
    }
    port_ = std::atoi(line.c_str() + colon + 1);
  }
  ~Serve() {
    ::kill(pid_, SIGTERM);
    int status = 0;
    ::waitpid(pid_, &status, 0);
  }
  pid_t pid() const { return pid_; }
  int port() const { return port_; }

  // Seconds of CPU (user and system) the process has used.
  double cpuSeconds() const {
    std::ifstream in("/proc/" + std::to_string(pid_) + "/stat");
    std::string text((std::istreambuf_iterator<char>(in)), {});
    // The fields after the command's name, which ends at the last ')'.
    std::istringstream fields(text.substr(text.rfind(')') + 2));
    std::string field;
    unsigned long long utime = 0, stime = 0;
    for (int i = 3; fields >> field; ++i) {
      if (i == 14) utime = std::stoull(field);
      if (i == 15) {
        stime = std::stoull(field);
        break;
      }
    }
    return static_cast<double>(utime + stime) / static_cast<double>(::sysconf(_SC_CLK_TCK));
  }
  long peakKiB() const {
    std::ifstream in("/proc/" + std::to_string(pid_) + "/status");
    std::string line;
    while (std::getline(in, line)) {
      if (line.rfind("VmHWM:", 0) == 0) return std::atol(line.c_str() + 6);
    }
    return 0;
  }

 private:
  pid_t pid_ = -1;
  int port_ = 0;
};

// The event stream, read as it comes: each placement's newest version.
class Events {
 public:
  explicit Events(int port) {
    fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
      fail("cannot connect to serve");
    }
    const std::string request = "GET /events HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(port) +
                                "\r\nAccept: text/event-stream\r\n\r\n";
    if (::write(fd_, request.data(), request.size()) != static_cast<ssize_t>(request.size())) {
      fail("cannot ask for the events");
    }
  }
  ~Events() { ::close(fd_); }

  // Reads until `done()` holds or `limit` seconds pass; whether it holds.
  template <class Done>
  bool until(Done done, double limit) {
    const double end = seconds() + limit;
    while (!done()) {
      const double left = end - seconds();
      if (left <= 0) return false;
      pollfd p{fd_, POLLIN, 0};
      if (::poll(&p, 1, static_cast<int>(left * 1000) + 1) <= 0) continue;
      char buffer[65536];
      const ssize_t n = ::read(fd_, buffer, sizeof buffer);
      if (n <= 0) fail("the event stream ended");
      text_.append(buffer, static_cast<std::size_t>(n));
      parse();
    }
    return true;
  }

  std::map<std::string, unsigned long> versions;

 private:
  // `data: {"id": "...", "version": N}` lines of widget events.
  void parse() {
    std::size_t end;
    while ((end = text_.find('\n')) != std::string::npos) {
      const std::string line = text_.substr(0, end);
      text_.erase(0, end + 1);
      if (line.rfind("data: ", 0) != 0) continue;
      const auto id = line.find("\"id\"");
      const auto version = line.find("\"version\"");
      if (id == std::string::npos || version == std::string::npos) continue;
      const auto open = line.find('"', line.find(':', id) + 1);
      const auto close = line.find('"', open + 1);
      versions[line.substr(open + 1, close - open - 1)] =
          std::strtoul(line.c_str() + line.find(':', version) + 1, nullptr, 10);
    }
  }

  int fd_ = -1;
  std::string text_;
};

// GET /api/store (HTTP/1.0, so the close ends the body) with the tag `held`, read to its end.
struct StoreRead {
  int status = 0;
  std::string tag;
  std::size_t bytes = 0;  // of the body
};
StoreRead readStore(int port, const std::string& held) {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<std::uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    ::close(fd);
    fail("cannot connect to serve");
  }
  std::string request =
      "GET /api/store HTTP/1.0\r\nHost: 127.0.0.1:" + std::to_string(port) + "\r\n";
  if (!held.empty()) request += "If-None-Match: " + held + "\r\n";
  request += "\r\n";
  if (::write(fd, request.data(), request.size()) != static_cast<ssize_t>(request.size())) {
    ::close(fd);
    fail("cannot ask for the store report");
  }
  std::string head;
  std::size_t total = 0;
  char buffer[65536];
  for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;) {
    if (head.size() < 16384)
      head.append(buffer, std::min<std::size_t>(static_cast<std::size_t>(n), 16384));
    total += static_cast<std::size_t>(n);
  }
  ::close(fd);
  StoreRead read;
  const auto end = head.find("\r\n\r\n");
  if (head.rfind("HTTP/1.", 0) != 0 || end == std::string::npos)
    fail("no answer for the store report");
  read.status = std::atoi(head.c_str() + 9);
  read.bytes = total - (end + 4);
  const auto at = head.find("\r\nETag: ");
  if (at != std::string::npos && at < end) {
    const auto from = at + 8;
    read.tag = head.substr(from, head.find("\r\n", from) - from);
  }
  return read;
}

// Every widget in each family it supports.
constexpr const char* kEveryFamily = R"({"widgets": [
  {"kind": "AgentStatusWidget", "family": "systemSmall"},
  {"kind": "AgentStatusWidget", "family": "systemMedium"},
  {"kind": "FeedHighlightsWidget", "family": "systemMedium"},
  {"kind": "FeedHighlightsWidget", "family": "systemLarge"},
  {"kind": "NewsDigestWidget", "family": "systemMedium"},
  {"kind": "NewsDigestWidget", "family": "systemLarge"},
  {"kind": "PipelineTriggerWidget", "family": "systemSmall"},
  {"kind": "PipelineTriggerWidget", "family": "systemMedium"},
  {"kind": "ToDoFocusWidget", "family": "systemSmall"},
  {"kind": "ToDoFocusWidget", "family": "systemMedium"},
  {"kind": "CustomizableWidget", "family": "systemSmall"},
  {"kind": "CustomizableWidget", "family": "systemMedium"},
  {"kind": "CustomizableWidget", "family": "systemLarge"}]})";

// A feed item newer than every generated one, at the size of a real summary.
std::string feedItem(int round) {
  std::string excerpt;
  while (excerpt.size() < 900) excerpt += "summary of the agent's weekly research findings. ";
  char date[64];
  const time_t when = 1772323200 + 100000000 + round;  // 2026-03-01 plus about three years
  std::strftime(date, sizeof date, "%Y-%m-%dT%H:%M:%SZ", std::gmtime(&when));
  return std::string(R"({"id": "3F2B8C1A-9D4E-4F6A-8B2C-1E5D7A9C0B11", "title": "Round )") +
         std::to_string(round) + R"(", "isFavorite": false, "createdAt": ")" + date +
         R"(", "excerpt": ")" + excerpt + R"("})";
}

void writeFile(const fs::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary);
  out << bytes;
  if (!out.flush()) fail("cannot write " + path.string());
}

double percentile(std::vector<double> v, double p) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[std::min(v.size() - 1, static_cast<std::size_t>(p * static_cast<double>(v.size())))];
}

}  // namespace

int main(int argc, char** argv) {
  std::string host, store, group = "group.app.orvane", write = "replaced";
  int changes = 60, pauseMs = 300;
  double idle = 0;
  bool askStore = false;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--ask-store") {
      askStore = true;
      continue;
    }
    if (arg == "--help" || arg == "-h") {
      std::puts(
          "usage: orvane-bench-serve --host PROGRAM --store ROOT [--app-group ID] [--changes N]\n"
          "       [--write replaced|made|written] [--idle SECONDS] [--pause MS] [--ask-store]");
      return 0;
    }
    if (i + 1 >= argc) {
      std::fprintf(stderr, "orvane-bench-serve: %s needs a value\n", argv[i]);
      return 2;
    }
    const std::string value = argv[++i];
    if (arg == "--host")
      host = value;
    else if (arg == "--store")
      store = value;
    else if (arg == "--app-group")
      group = value;
    else if (arg == "--changes")
      changes = std::atoi(value.c_str());
    else if (arg == "--write")
      write = value;
    else if (arg == "--idle")
      idle = std::atof(value.c_str());
    else if (arg == "--pause")
      pauseMs = std::atoi(value.c_str());
    else {
      std::fprintf(stderr, "orvane-bench-serve: unknown option %s\n", argv[i - 1]);
      return 2;
    }
  }
  if (host.empty() || store.empty() ||
      (write != "replaced" && write != "made" && write != "written")) {
    std::fputs("orvane-bench-serve: --host and --store are required (see --help)\n", stderr);
    return 2;
  }
  const fs::path folder = fs::path(store) / group / "AIFeedWidgetSummaries";
  const fs::path file = folder / "bench-serve.json";
  std::vector<fs::path> written;
  const fs::path layout =
      fs::temp_directory_path() / ("orvane-bench-serve-" + std::to_string(::getpid()) + ".json");
  int status = 0;
  try {
    writeFile(layout, kEveryFamily);
    const double started = seconds();
    Serve serve(host, store, group, layout);
    Events events(serve.port());
    const std::vector<std::string> feed = {"FeedHighlightsWidget-systemMedium",
                                           "FeedHighlightsWidget-systemLarge"};
    // Ready: every placement announced.
    if (!events.until([&] { return events.versions.size() >= 13; }, 600))
      fail("serve never got ready");
    const double ready = seconds() - started;
    std::string storeTag;
    std::size_t storeReads = 0, storeUnchanged = 0, storeBytes = 0;
    const auto askForStore = [&] {
      const StoreRead read = readStore(serve.port(), storeTag);
      if (read.status != 200 && read.status != 304)
        fail("the store report was answered " + std::to_string(read.status));
      ++storeReads;
      storeUnchanged += read.status == 304 ? 1 : 0;
      storeBytes = std::max(storeBytes, read.bytes);
      if (read.status == 200) storeTag = read.tag;
    };
    if (askStore) askForStore();
    double idleCpu = 0;
    if (idle > 0) {
      const double cpu = serve.cpuSeconds(), wall = seconds();
      events.until([] { return false; }, idle);
      idleCpu = 100 * (serve.cpuSeconds() - cpu) / (seconds() - wall);
    }
    std::vector<double> latencies, both;
    for (int round = 1; round <= changes; ++round) {
      const std::map<std::string, unsigned long> before = events.versions;
      const double t0 = seconds();
      if (write == "replaced") {
        writeFile(folder / ".bench-serve.json.tmp", feedItem(round));
        fs::rename(folder / ".bench-serve.json.tmp", file);
        written.push_back(file);
      } else if (write == "made") {
        const fs::path made = folder / ("bench-serve-" + std::to_string(round) + ".json");
        writeFile(made, feedItem(round));
        written.push_back(made);
      } else {
        writeFile(file, feedItem(round));
        written.push_back(file);
      }
      const auto isNew = [&](const std::string& id) { return events.versions[id] > before.at(id); };
      if (!events.until([&] { return isNew(feed[0]); }, 30)) {
        fail("no new version within 30 s of a change");
      }
      latencies.push_back(seconds() - t0);
      if (!events.until([&] { return std::all_of(feed.begin(), feed.end(), isNew); }, 30)) {
        fail("no new version within 30 s of a change");
      }
      both.push_back(seconds() - t0);
      if (askStore) askForStore();
      events.until([] { return false; }, pauseMs / 1000.0);
    }
    std::printf(
        "changes=%zu p50_ms=%.1f p95_ms=%.1f max_ms=%.1f both_p95_ms=%.1f idle_s=%.0f "
        "idle_cpu_pct=%.3f ready_s=%.2f peak_rss_kib=%ld store_reads=%zu store_unchanged=%zu "
        "store_bytes=%zu\n",
        latencies.size(), percentile(latencies, 0.5) * 1e3, percentile(latencies, 0.95) * 1e3,
        percentile(latencies, 1.0) * 1e3, percentile(both, 0.95) * 1e3, idle, idleCpu, ready,
        serve.peakKiB(), storeReads, storeUnchanged, storeBytes);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "orvane-bench-serve: %s\n", e.what());
    status = 1;
  }
  std::error_code ec;
  for (const fs::path& p : written) fs::remove(p, ec);
  fs::remove(layout, ec);
  return status;
}
