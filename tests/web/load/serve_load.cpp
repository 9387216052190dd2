// The live host under load: `serve` on a store that a writer rewrites many times a second (every
// record file replaced by a rename or written in place, the preferences suite too, each generation
// stamped into what it writes), with clients holding `/events` open and clients asking for
// `/api/widgets` and the pictures in a loop. It holds when every request is answered 200, every
// stream's versions of each placement only grow and end where `/api/widgets` ends once the writer
// has stopped and the host has settled, every entry holds whole records of the generations
// written, the final entries are those a cold `timeline` gives, the peak resident memory after the
// warm-up grows by no more than the limit, the descriptors go back to where they were once the
// clients leave, and the program ends cleanly on SIGTERM with no sanitizer report.
//
//     serve-load --program build/release/src/host/orvane-widgets --seconds 60
//
// Prints its figures on standard output; exit status 0 when it held, 1 when not, 2 on a usage
// mistake.
#include <signal.h>

#include <CLI/CLI.hpp>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <iostream>
#include <thread>

#include "concurrency/generation_store.hpp"
#include "http_client.hpp"
#include "live_server.hpp"
#include "load/load_clients.hpp"
#include "load/process_figures.hpp"
#include "serve_process.hpp"
#include "serve_run.hpp"
#include "serve_store.hpp"
#include "support/run_host.hpp"
#include "support/temp_store.hpp"

namespace orvane::testing::load {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

struct Options {
  fs::path program = ORVANE_WIDGETS_BIN;
  double seconds = 60;
  int streams = 100;
  int pollers = 100;
  int writesPerSecond = 20;
  double memoryGrowthMiB = 8;  // below 0: measured, not held to a limit
  double settleSeconds = 30;
  bool progress = false;
};

// The environment `serve` gets beyond the minimal one: the sanitizers' settings, when given.
std::vector<std::string> passedEnvironment() {
  std::vector<std::string> environment;
  for (const char* name : {"ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS", "TSAN_OPTIONS"}) {
    if (const char* value = std::getenv(name))
      environment.push_back(std::string(name) + "=" + value);
  }
  return environment;
}

Versions versionsOf(const std::vector<PlacedWidget>& placed) {
  Versions versions;
  for (const PlacedWidget& p : placed) versions[p.id] = p.version;
  return versions;
}

// Runs the loop until `done` holds or `limit` passes; whether it holds.
template <class Done>
bool runUntil(asio::io_context& io, Done done, Clock::duration limit) {
  const auto deadline = Clock::now() + limit;
  while (!done()) {
    if (Clock::now() >= deadline) return false;
    io.run_for(20ms);
  }
  return true;
}

double mib(std::uint64_t kib) {
  return static_cast<double>(kib) / 1024;
}

int run(const Options& o) {
  Findings findings;
  TempStore store("group.load.orvane");
  store.makeContainer();
  const fs::path suite =
      store.container() / "Library" / "Preferences" / (store.group().id + ".plist");
  GenerationStore generations(store.container(), suite);
  const int lastGeneration = static_cast<int>(o.seconds * o.writesPerSecond) + 2;
  generations.prepare(lastGeneration);
  generations.write(1);

  const fs::path layout = store.root() / "config" / "layout.json";
  ServeProcess serve(
      hostArguments(store, kServeStart, {"serve", "--port", "0", "--layout", layout.string()}),
      passedEnvironment(), o.program);
  const auto line = serve.firstLine();
  if (!line) {
    std::cerr << "serve-load: the host did not start: " << serve.errors() << '\n';
    return 1;
  }
  const auto port = servedPort(*line);
  std::this_thread::sleep_for(1s);
  const std::size_t descriptorsBefore = openDescriptors(serve.pid());

  asio::io_context io;
  std::vector<std::shared_ptr<StreamReader>> streams;
  for (int i = 0; i < o.streams; ++i) {
    streams.push_back(std::make_shared<StreamReader>(io, port, findings));
    streams.back()->start();
  }
  runUntil(
      io,
      [&] {
        return std::ranges::all_of(streams,
                                   [](const auto& s) { return s->connected() || s->closed(); });
      },
      60s);
  std::vector<std::shared_ptr<Poller>> pollers;
  for (int i = 0; i < o.pollers; ++i) {
    pollers.push_back(std::make_shared<Poller>(io, port, findings, static_cast<std::size_t>(i)));
    pollers.back()->start();
  }

  // The writer, on a thread of its own, a generation every tick until the time is up.
  const auto began = Clock::now();
  const auto span =
      std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(o.seconds));
  std::atomic<int> written{1};
  std::atomic<bool> writing{true};
  std::thread writer([&] {
    const auto tick = std::chrono::microseconds(1000000 / o.writesPerSecond);
    for (int gen = 2; gen <= lastGeneration && Clock::now() < began + span; ++gen) {
      generations.write(gen);
      written = gen;
      std::this_thread::sleep_until(began + tick * (gen - 1));
    }
    writing = false;
  });

  // The peak memory once the warm-up (the first minute, or the first sixth of a shorter run but
  // at least 3 s of it) is over, and at the end.
  const auto warmUp =
      std::min<Clock::duration>({60s, std::max<Clock::duration>(span / 6, 3s), span / 2});
  std::optional<std::uint64_t> peakAfterWarmUp;
  auto progressAt = began + 5s;
  runUntil(
      io,
      [&] {
        if (!peakAfterWarmUp && Clock::now() >= began + warmUp) {
          peakAfterWarmUp = statusKiB(serve.pid(), "VmHWM");
        }
        if (o.progress && Clock::now() >= progressAt) {
          progressAt += 5s;
          std::cerr << "serve-load: " << std::chrono::duration<double>(Clock::now() - began).count()
                    << " s, generation " << written << ", resident "
                    << mib(statusKiB(serve.pid(), "VmRSS").value_or(0)) << " MiB, "
                    << findings.requests << " answered\n";
        }
        return !writing;
      },
      span + 600s);
  writer.join();
  const double wroteFor = std::chrono::duration<double>(Clock::now() - began).count();
  const auto peakAtEnd = statusKiB(serve.pid(), "VmHWM");

  for (const auto& p : pollers) p->stop();
  if (!runUntil(
          io,
          [&] { return std::ranges::all_of(pollers, [](const auto& p) { return p->closed(); }); },
          60s)) {
    findings.problem("pollers still waiting", "60 s after the writer stopped");
  }

  // Settled: the versions have not moved for two seconds and every stream has reached them.
  std::vector<PlacedWidget> placed = placedWidgets(port);
  auto stableSince = Clock::now();
  const auto caughtUp = [&] {
    return std::ranges::all_of(streams,
                               [&](const auto& s) { return s->versions() == versionsOf(placed); });
  };
  const bool settled = runUntil(
      io,
      [&] {
        io.run_for(200ms);
        auto now = placedWidgets(port);
        if (versionsOf(now) != versionsOf(placed)) stableSince = Clock::now();
        placed = std::move(now);
        return Clock::now() - stableSince >= 2s && caughtUp();
      },
      std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(o.settleSeconds)));
  if (!settled) {
    std::size_t behind = 0;
    for (const auto& s : streams) behind += s->versions() == versionsOf(placed) ? 0 : 1;
    findings.problem("not settled", std::to_string(behind) + " of " +
                                        std::to_string(streams.size()) +
                                        " streams do not end at the versions of /api/widgets");
  }
  // The final entries: whole records of the last generation, as the cold command gives them.
  if (const std::string wrong = differencesFromCold(store, port, placed); !wrong.empty()) {
    findings.problem("final entries not the cold ones", wrong);
  }

  for (const auto& s : streams) s->close();
  runUntil(
      io, [&] { return std::ranges::all_of(streams, [](const auto& s) { return s->closed(); }); },
      10s);
  std::size_t descriptorsAfter = openDescriptors(serve.pid());
  for (const auto deadline = Clock::now() + 10s;
       descriptorsAfter > descriptorsBefore && Clock::now() < deadline;) {
    std::this_thread::sleep_for(100ms);
    descriptorsAfter = openDescriptors(serve.pid());
  }
  if (descriptorsAfter > descriptorsBefore) {
    findings.problem("descriptors left open", std::to_string(descriptorsAfter) + " against " +
                                                  std::to_string(descriptorsBefore) + " before");
  }

  const auto status = serve.end(SIGTERM, 20s);
  if (status != 0) {
    findings.problem("no clean end",
                     status ? "status " + std::to_string(*status) : "still running");
  }
  const std::string errors = serve.errors();
  for (const char* report :
       {"ThreadSanitizer", "AddressSanitizer", "LeakSanitizer", "runtime error:"}) {
    if (errors.find(report) != std::string::npos) findings.problem("sanitizer report", report);
  }

  const double growth = peakAfterWarmUp && peakAtEnd ? mib(*peakAtEnd) - mib(*peakAfterWarmUp)
                                                     : std::numeric_limits<double>::quiet_NaN();
  if (o.memoryGrowthMiB >= 0 && !(growth <= o.memoryGrowthMiB)) {
    findings.problem("memory grew", std::to_string(growth) + " MiB after the warm-up");
  }

  std::cout << "serve-load: " << o.program.string() << "\n"
            << "  clients: " << o.streams << " event streams, " << o.pollers << " pollers\n"
            << "  writer: " << written << " generations in " << wroteFor << " s ("
            << (written - 1) / wroteFor << " a second)\n"
            << "  answered: " << findings.requests << " requests (" << findings.pictures
            << " pictures), " << static_cast<double>(findings.requests) / wroteFor << " a second\n"
            << "  entries checked: " << findings.entriesChecked
            << ", widget events read: " << findings.events << "\n"
            << "  peak memory: " << (peakAfterWarmUp ? mib(*peakAfterWarmUp) : 0)
            << " MiB after the warm-up, " << (peakAtEnd ? mib(*peakAtEnd) : 0)
            << " MiB at the end (growth " << growth << " MiB)\n"
            << "  descriptors: " << descriptorsBefore << " before the clients, " << descriptorsAfter
            << " after they left\n";
  if (findings.clean()) {
    std::cout << "  held: no problem\n";
    return 0;
  }
  std::cout << "  problems:\n";
  for (const auto& [kind, count] : findings.problemCounts) {
    std::cout << "    " << kind << ": " << count << "\n";
  }
  for (const auto& problem : findings.problems) std::cout << "    - " << problem << "\n";
  if (!errors.empty()) std::cout << "  the host said:\n" << errors.substr(0, 20000) << "\n";
  return 1;
}

}  // namespace
}  // namespace orvane::testing::load

int main(int argc, char** argv) {
  orvane::testing::load::Options o;
  CLI::App app{"The live host under load and a writer that keeps rewriting its store."};
  app.option_defaults()->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
  app.add_option("--program", o.program, "the program whose serve is loaded")
      ->check(CLI::ExistingFile);
  app.add_option("--seconds", o.seconds, "how long the writer writes and the clients ask")
      ->check(CLI::Range(1.0, 86400.0));
  app.add_option("--streams", o.streams, "clients holding /events open")->check(CLI::Range(0, 400));
  app.add_option("--pollers", o.pollers, "clients asking in a loop")->check(CLI::Range(1, 400));
  app.add_option("--writes-per-second", o.writesPerSecond, "generations written a second")
      ->check(CLI::Range(1, 1000));
  app.add_option("--memory-growth-mib", o.memoryGrowthMiB,
                 "how far the peak memory may grow after the warm-up (below 0: not held)");
  app.add_option("--settle-seconds", o.settleSeconds, "how long the host may take to settle")
      ->check(CLI::Range(1.0, 3600.0));
  app.add_flag("--progress", o.progress, "say on standard error every 5 s how far it is");
  CLI11_PARSE(app, argc, argv);
  try {
    return orvane::testing::load::run(o);
  } catch (const std::exception& e) {
    std::cerr << "serve-load: " << e.what() << '\n';
    return 1;
  }
}
