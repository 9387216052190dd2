// orvane-bench-pairs: times two or more commands as whole processes, one run of each per round,
// the order turning from round to round so that all see the same machine state; reports the
// median wall time of each, the ratio of the first to each other (the median of the rounds'
// ratios: the runs of one round follow one another, so a load that drifts over the rounds cancels
// out), and each one's peak resident memory (the children's getrusage).
//
//   orvane-bench-pairs [--pairs N] [--warmup K] -- COMMAND_A... -- COMMAND_B... [-- COMMAND_C...]
//
// Prints one line: the medians in ms (a b ...), the ratios (a/b ...), the peaks in KiB (a b ...);
// for two commands: median_a_ms median_b_ms a_over_b peak_a_kib peak_b_kib. Standard output of
// the commands goes to /dev/null; a command that does not exit with status 0 is an error.
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

extern char** environ;

namespace {

struct Sample {
  double milliseconds = 0;
  long peakKiB = 0;
};

double monotonicMilliseconds() {
  timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

bool runOnce(std::vector<char*>& argv, Sample& sample) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  const double start = monotonicMilliseconds();
  const int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) {
    std::fprintf(stderr, "orvane-bench-pairs: cannot start %s\n", argv[0]);
    return false;
  }
  int status = 0;
  rusage usage{};
  if (wait4(pid, &status, 0, &usage) != pid) return false;
  sample.milliseconds = monotonicMilliseconds() - start;
  sample.peakKiB = usage.ru_maxrss;
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    std::fprintf(stderr, "orvane-bench-pairs: %s failed (status %d)\n", argv[0], status);
    return false;
  }
  return true;
}

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const std::size_t n = values.size();
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

double medianTime(const std::vector<Sample>& samples) {
  std::vector<double> times;
  for (const Sample& s : samples) times.push_back(s.milliseconds);
  return median(std::move(times));
}

// The median over the rounds of a's time over b's.
double medianRatio(const std::vector<Sample>& a, const std::vector<Sample>& b) {
  std::vector<double> ratios;
  for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) {
    if (b[i].milliseconds > 0) ratios.push_back(a[i].milliseconds / b[i].milliseconds);
  }
  return ratios.empty() ? 0.0 : median(std::move(ratios));
}

long peak(const std::vector<Sample>& samples) {
  long most = 0;
  for (const Sample& s : samples) most = std::max(most, s.peakKiB);
  return most;
}

}  // namespace

int main(int argc, char** argv) {
  int pairs = 15, warmup = 1;
  std::vector<std::vector<char*>> commands;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--") {
      commands.emplace_back();
    } else if (!commands.empty()) {
      commands.back().push_back(argv[i]);
    } else if (arg == "--pairs" && i + 1 < argc) {
      pairs = std::atoi(argv[++i]);
    } else if (arg == "--warmup" && i + 1 < argc) {
      warmup = std::atoi(argv[++i]);
    } else {
      std::fputs(
          "usage: orvane-bench-pairs [--pairs N] [--warmup K] -- COMMAND_A... -- COMMAND_B... "
          "[-- COMMAND_C...]\n",
          stderr);
      return 2;
    }
  }
  const auto empty = [](const std::vector<char*>& c) { return c.empty(); };
  if (commands.size() < 2 || std::any_of(commands.begin(), commands.end(), empty) || pairs < 1) {
    std::fputs("orvane-bench-pairs: two or more commands and at least one pair are needed\n",
               stderr);
    return 2;
  }
  for (auto& c : commands) c.push_back(nullptr);
  const std::size_t n = commands.size();
  std::vector<std::vector<Sample>> samples(n);
  for (int round = -warmup; round < pairs; ++round) {
    // Each round starts one command later, and every other round goes backwards, so that no
    // command always follows the same one. With two commands: A B, B A, A B, ...
    const std::size_t start = static_cast<std::size_t>(round + warmup) % n;
    const bool backwards = (round + warmup) % 2 == 1;
    for (std::size_t step = 0; step < n; ++step) {
      const std::size_t k = backwards ? (start + n - step) % n : (start + step) % n;
      Sample s;
      if (!runOnce(commands[k], s)) return 1;
      if (round >= 0) samples[k].push_back(s);
    }
  }
  std::vector<double> medians;
  for (const auto& s : samples) medians.push_back(medianTime(s));
  std::string line;
  char field[32];
  const auto add = [&](const char* format, auto value) {
    std::snprintf(field, sizeof field, format, value);
    if (!line.empty()) line.push_back(' ');
    line += field;
  };
  for (double m : medians) add("%.3f", m);
  for (std::size_t k = 1; k < n; ++k) add("%.3f", medianRatio(samples[0], samples[k]));
  for (const auto& s : samples) add("%ld", peak(s));
  std::puts(line.c_str());
  return 0;
}
