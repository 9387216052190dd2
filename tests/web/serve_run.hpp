#pragma once
// `serve` run as a process on a store of the test's, as the reliability tests and the load run
// drive it: started on a port the system chooses, its token read from its page, and its
// placements read from `/api/widgets` and held to what the cold commands give for the same store
// at each placement's `refreshedAt`.
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "serve_process.hpp"
#include "support/temp_store.hpp"

namespace orvane::testing {

struct PlacedWidget {
  std::string id, kind, family, refreshedAt, reloadAt;
  std::string entry;  // compact JSON
  std::uint64_t version = 0;
};

// What `GET /api/widgets` says, in layout order. Throws when it does not answer 200.
std::vector<PlacedWidget> placedWidgets(std::uint16_t port);

// Where the placements differ from `timeline KIND --family F` on the store with `--now` at each
// one's refreshedAt (the entry and the reload date), and with `views` also where a placement's
// `/api/widgets/ID/view` differs from `view --entry timeline`; empty when nowhere.
std::string differencesFromCold(const TempStore& store, std::uint16_t port,
                                const std::vector<PlacedWidget>& widgets, bool views = false);

// Waits until the placements' versions have stood still for a second and the placements are what
// the cold commands give (differencesFromCold); what still differs when `patience` has passed,
// or empty.
std::string settlesToCold(const TempStore& store, std::uint16_t port, bool views = false,
                          std::chrono::seconds patience = std::chrono::seconds(60));

// The port in the line `serving http://127.0.0.1:PORT/`.
std::uint16_t servedPort(const std::string& line);

class ServeRun {
 public:
  // `serve --port 0 ARGS` on the store with the clock started at kServeStart; `wrapper` is a
  // program and its arguments that run the host program (e.g. with fewer privileges). Throws
  // when it does not start serving.
  ServeRun(const TempStore& store, const std::vector<std::string>& serveArgs = {},
           const std::vector<std::string>& environment = {},
           const std::vector<std::string>& wrapper = {});

  ServeProcess& process() { return *process_; }
  std::uint16_t port() const { return port_; }
  // The run's token, from its page.
  const std::string& token() const { return token_; }

 private:
  std::optional<ServeProcess> process_;
  std::uint16_t port_ = 0;
  std::string token_;
};

}  // namespace orvane::testing
