#pragma once
// Another user of the machine, for the tests of what the host does in folders every user may
// write: a fresh sticky world-writable folder (as /tmp is), and commands run as `nobody`. Only
// root can act as another user; the tests that need one skip elsewhere.
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace orvane::live::fixtures {

inline constexpr const char* kNeedsRoot = "acting as another user (setpriv to nobody) needs root";

inline bool canActAsAnotherUser() {
  return ::geteuid() == 0;
}

// Runs `command` as nobody:nogroup with no other groups; whether it exited with status 0.
inline bool asAnotherUser(const std::vector<std::string>& command) {
  std::vector<std::string> args{"/usr/bin/setpriv", "--reuid=nobody", "--regid=nogroup",
                                "--clear-groups", "--"};
  args.insert(args.end(), command.begin(), command.end());
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  char* envp[] = {const_cast<char*>("PATH=/usr/bin:/bin"), nullptr};
  pid_t pid = 0;
  if (::posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), envp) != 0) return false;
  int status = 0;
  ::waitpid(pid, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// `link` made as another user, pointing at `target`.
inline void plantLink(const std::filesystem::path& target, const std::filesystem::path& link) {
  if (!asAnotherUser({"/bin/ln", "-s", target.string(), link.string()})) {
    throw std::runtime_error("cannot plant " + link.string() + " as nobody");
  }
}

// A fresh folder in the system's temporary folder that every user may write, sticky as /tmp is.
class SharedFolder {
 public:
  SharedFolder() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "orvane-shared-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
    ::chmod(path_.c_str(), 01777);
  }
  ~SharedFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  SharedFolder(const SharedFolder&) = delete;
  SharedFolder& operator=(const SharedFolder&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

}  // namespace orvane::live::fixtures
