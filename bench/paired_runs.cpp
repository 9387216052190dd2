// orvane-bench-pairs: times two commands as whole processes, alternating them, so both see the
// same machine state; reports the median wall time of each, their ratio and each one's peak
// resident memory (the children's getrusage).
//
//   orvane-bench-pairs [--pairs N] [--warmup K] -- COMMAND_A... -- COMMAND_B...
//
// Prints one line: median_a_ms median_b_ms a_over_b peak_a_kib peak_b_kib. Standard output of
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
#include <string_view>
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

double median(std::vector<Sample> samples) {
  std::sort(samples.begin(), samples.end(),
            [](const Sample& a, const Sample& b) { return a.milliseconds < b.milliseconds; });
  const std::size_t n = samples.size();
  return n % 2 ? samples[n / 2].milliseconds
               : (samples[n / 2 - 1].milliseconds + samples[n / 2].milliseconds) / 2;
}

long peak(const std::vector<Sample>& samples) {
  long most = 0;
  for (const Sample& s : samples) most = std::max(most, s.peakKiB);
  return most;
}

}  // namespace

int main(int argc, char** argv) {
  int pairs = 15, warmup = 1;
  std::vector<char*> commands[2];
  int which = -1;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (which < 1 && arg == "--") {
      ++which;
    } else if (which >= 0) {
      commands[which].push_back(argv[i]);
    } else if (arg == "--pairs" && i + 1 < argc) {
      pairs = std::atoi(argv[++i]);
    } else if (arg == "--warmup" && i + 1 < argc) {
      warmup = std::atoi(argv[++i]);
    } else {
      std::fputs(
          "usage: orvane-bench-pairs [--pairs N] [--warmup K] -- COMMAND_A... -- COMMAND_B...\n",
          stderr);
      return 2;
    }
  }
  if (commands[0].empty() || commands[1].empty() || pairs < 1) {
    std::fputs("orvane-bench-pairs: two commands and at least one pair are needed\n", stderr);
    return 2;
  }
  for (auto& c : commands) c.push_back(nullptr);
  std::vector<Sample> samples[2];
  for (int round = -warmup; round < pairs; ++round) {
    for (int c = 0; c < 2; ++c) {
      // Alternate which command goes first, so neither always follows the other.
      const int k = (round & 1) ? 1 - c : c;
      Sample s;
      if (!runOnce(commands[k], s)) return 1;
      if (round >= 0) samples[k].push_back(s);
    }
  }
  const double a = median(samples[0]), b = median(samples[1]);
  std::printf("%.3f %.3f %.3f %ld %ld\n", a, b, b > 0 ? a / b : 0.0, peak(samples[0]),
              peak(samples[1]));
  return 0;
}
