#pragma once
// `orvane-widgets ... serve` run as its own process, as a person or a script runs it: the test
// reads its standard output as it comes, signals it, and waits for its end. Every wait is
// bounded, so a program that hangs fails the test instead of stopping it.
#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace orvane::testing {

// Where the program's standard error goes: a file the test reads (errors()), or a pipe whose
// reader has gone before the program starts, so that every write to it fails.
enum class StandardError { file, closedPipe };

class ServeProcess {
 public:
  // Runs the built orvane-widgets (or `program`) with `args`, in a minimal environment (HOME in
  // a temporary folder) with `environment` added.
  explicit ServeProcess(const std::vector<std::string>& args,
                        const std::vector<std::string>& environment = {},
                        const std::filesystem::path& program = ORVANE_WIDGETS_BIN,
                        StandardError errors = StandardError::file);
  ~ServeProcess();
  ServeProcess(const ServeProcess&) = delete;
  ServeProcess& operator=(const ServeProcess&) = delete;

  // The first line on standard output, without its newline; none when the program ends first
  // or nothing comes within `wait`.
  std::optional<std::string> firstLine(std::chrono::milliseconds wait = std::chrono::seconds(120));
  // Sends `signal` (none: sends nothing) and waits for the end: the exit status, 128 + the
  // signal that ended it, or none when it has not ended within `wait` (it is then killed).
  std::optional<int> end(std::optional<int> signal,
                         std::chrono::milliseconds wait = std::chrono::seconds(30));
  // What it wrote after the first line (read to the end once it has ended), and on standard error.
  std::string laterOutput();
  std::string errors() const;
  const std::filesystem::path& home() const { return home_; }
  pid_t pid() const { return pid_; }

 private:
  pid_t pid_ = -1;
  int out_ = -1;
  std::string read_;
  std::filesystem::path folder_, home_;
  bool ended_ = false;
};

}  // namespace orvane::testing
