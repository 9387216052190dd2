#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "host/drawing.hpp"

namespace orvane::host {

int runInDrawingProgram(int argc, const char* const* argv, std::ostream& err) {
  // The companion is looked for beside this program's own file, never on the search path.
  std::error_code ec;
  const auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
  const std::string program =
      ((ec ? std::filesystem::path() : self.parent_path()) / kDrawingProgram).string();
  if (!ec) {
    std::vector<std::string> words{program};
    for (int i = 1; i < argc; ++i) words.emplace_back(argv[i]);
    std::vector<char*> arguments;
    for (auto& word : words) arguments.push_back(word.data());
    arguments.push_back(nullptr);
    ::execv(program.c_str(), arguments.data());
    ec.assign(errno, std::generic_category());
  }
  err << "orvane-widgets: cannot start the drawing program " << program << ": " << ec.message()
      << '\n';
  return 1;
}

}  // namespace orvane::host
