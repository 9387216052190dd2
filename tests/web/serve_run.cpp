/*
 * Starts a serving host for a test and checks what it serves against separate runs of the host
 * program on the same store. ServeRun launches the process and takes the port from its first
 * output line and the token from its page. settlesToCold then polls the placements until their
 * versions stand still, and compares each one with cold commands run for the moment it was
 * refreshed. An empty result means agreement; otherwise the text lists the differences.
 */
#include "serve_run.hpp"

#include <simdjson.h>

#include <map>
#include <stdexcept>
#include <thread>

#include "http_client.hpp"
#include "live_server.hpp"
#include "serve_store.hpp"
#include "support/run_host.hpp"

namespace orvane::testing {
namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// Copies the string out, since the element points into its parser's memory. A missing key or a
// value that is no string throws.
std::string text(simdjson::dom::element e, const char* key) {
  return std::string(e[key].get_string().value());
}

// What a cold command prints for one placement at its refreshedAt, kept while the store stands.
using ColdRuns = std::map<std::vector<std::string>, HostRun>;

// The time is part of the key, so a placement refreshed again gets a new run, while an unchanged
// one costs nothing in later rounds. The reference stays good when more runs are added, because a
// map does not move its elements.
const HostRun& cold(const TempStore& store, ColdRuns& runs, const std::string& at,
                    const std::vector<std::string>& command) {
  auto key = command;
  key.push_back(at);
  auto found = runs.find(key);
  if (found == runs.end()) {
    found = runs.emplace(key, runHostProgram(hostArguments(store, at, command))).first;
  }
  return found->second;
}

std::string differences(const TempStore& store, std::uint16_t port,
                        const std::vector<PlacedWidget>& widgets, bool views, ColdRuns& runs) {
  std::string found;
  for (const PlacedWidget& w : widgets) {
    const auto& timeline =
        cold(store, runs, w.refreshedAt, {"timeline", w.kind, "--family", w.family});
    if (timeline.exitStatus != 0) {
      found += w.id + ": timeline failed: " + timeline.err + "\n";
      continue;
    }
    if (jsonAt(timeline.out, "/entries/0") != w.entry) {
      found +=
          w.id + ": entry " + w.entry + "\n  cold " + jsonAt(timeline.out, "/entries/0") + "\n";
    }
    // jsonAt leaves a JSON string in its quotes, so they are added to the plain reloadAt before
    // comparing.
    if (jsonAt(timeline.out, "/policy/after") != "\"" + w.reloadAt + "\"") {
      found += w.id + ": reloadAt " + w.reloadAt + ", cold " +
               jsonAt(timeline.out, "/policy/after") + "\n";
    }
    if (!views) continue;
    // The view is fetched before the widget's state: if refreshedAt is still the listed one
    // afterwards, the view belongs to that refresh. Otherwise the mismatch is reported as a
    // difference, which makes settlesToCold try again.
    const auto view = httpRequest(port, "GET", "/api/widgets/" + w.id + "/view");
    const auto now = httpRequest(port, "GET", "/api/widgets/" + w.id);
    if (view.status != 200 || now.status != 200 ||
        jsonAt(now.body, "/refreshedAt") != "\"" + w.refreshedAt + "\"") {
      found += w.id + ": refreshed meanwhile\n";
      continue;
    }
    const auto& coldView = cold(store, runs, w.refreshedAt,
                                {"view", w.kind, "--family", w.family, "--entry", "timeline"});
    if (coldView.exitStatus != 0 || jsonAt(coldView.out) != jsonAt(view.body)) {
      found += w.id + ": view " + view.body + "\n  cold " + coldView.out + "\n";
    }
  }
  return found;
}

}  // namespace

std::vector<PlacedWidget> placedWidgets(std::uint16_t port) {
  const HttpReply reply = httpRequest(port, "GET", "/api/widgets");
  if (reply.status != 200) throw std::runtime_error("GET /api/widgets: " + reply.body);
  simdjson::dom::parser parser;
  std::vector<PlacedWidget> placed;
  for (simdjson::dom::element w : parser.parse(reply.body)["widgets"].get_array()) {
    placed.push_back({text(w, "id"), text(w, "kind"), text(w, "family"), text(w, "refreshedAt"),
                      text(w, "reloadAt"), simdjson::minify(w["entry"]),
                      w["version"].get_uint64().value()});
  }
  return placed;
}

std::string differencesFromCold(const TempStore& store, std::uint16_t port,
                                const std::vector<PlacedWidget>& widgets, bool views) {
  // Starting with no kept runs means that a call made after the store changed does not compare
  // with old output.
  ColdRuns runs;
  return differences(store, port, widgets, views, runs);
}

// Differences found while the versions stand still do not end the wait: the comparison is repeated
// until it finds none or the patience runs out, and then the last differences are returned. The
// deadline is checked only between rounds, so a round of slow cold runs can go past it. The caller
// must leave the store alone during the call, or the kept runs no longer describe it.
std::string settlesToCold(const TempStore& store, std::uint16_t port, bool views,
                          std::chrono::seconds patience) {
  const auto deadline = Clock::now() + patience;
  ColdRuns runs;  // the store stands while the host settles
  std::vector<std::uint64_t> versions;
  auto stillSince = Clock::now();
  std::string found = "the versions never stood still";
  while (Clock::now() < deadline) {
    const auto widgets = placedWidgets(port);
    std::vector<std::uint64_t> now;
    // The versions are listed in placement order, so a widget added or removed also restarts the
    // one second of stillness.
    for (const auto& w : widgets) now.push_back(w.version);
    if (now != versions) {
      versions = std::move(now);
      stillSince = Clock::now();
    } else if (Clock::now() - stillSince >= 1s) {
      found = differences(store, port, widgets, views, runs);
      if (found.empty()) return found;
    }
    std::this_thread::sleep_for(100ms);
  }
  return found;
}

// Conversion stops at the first character that is no digit, so a line ending in ":8080/" gives
// 8080.
std::uint16_t servedPort(const std::string& line) {
  return static_cast<std::uint16_t>(std::stoi(line.substr(line.rfind(':') + 1)));
}

ServeRun::ServeRun(const TempStore& store, const std::vector<std::string>& serveArgs,
                   const std::vector<std::string>& environment,
                   const std::vector<std::string>& wrapper) {
  // Port 0 lets the system pick a free port, so the real one must be read from the first line.
  std::vector<std::string> command{"serve", "--port", "0"};
  command.insert(command.end(), serveArgs.begin(), serveArgs.end());
  auto args = hostArguments(store, kServeStart, command);
  if (wrapper.empty()) {
    process_.emplace(args, environment);
  } else {
    // The wrapper's first element becomes the program to run; its other elements come next, then
    // the host's path and the host's own arguments. A wrapper {"w", "--"} thus runs w with "--",
    // the host and its arguments.
    std::vector<std::string> wrapped(wrapper.begin() + 1, wrapper.end());
    wrapped.push_back(ORVANE_WIDGETS_BIN);
    wrapped.insert(wrapped.end(), args.begin(), args.end());
    process_.emplace(wrapped, environment, wrapper.front());
  }
  const auto line = process_->firstLine();
  if (!line) throw std::runtime_error("serve did not start: " + process_->errors());
  port_ = servedPort(*line);
  const auto page = httpRequest(port_, "GET", "/");
  const std::string mark = "name=\"orvane-token\" content=\"";
  const auto at = page.body.find(mark);
  if (at == std::string::npos) throw std::runtime_error("no token in the page");
  // The token runs from the end of the mark to the next quote, so its length is that quote's
  // position less the token's start.
  token_ =
      page.body.substr(at + mark.size(), page.body.find('"', at + mark.size()) - at - mark.size());
}

}  // namespace orvane::testing
