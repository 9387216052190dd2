#include <unistd.h>

#include <cerrno>
#include <string>
#include <system_error>
#include <vector>

#include "host/drawing.hpp"
#include "host/host_text.hpp"
#include "host/program_folder.hpp"

namespace orvane::host {
namespace {
// Set by the build from the install layout.
constexpr const char* kDrawingProgramFolder = ORVANE_DRAWING_FROM_PROGRAM;
}  // namespace

int runInDrawingProgram(int argc, const char* const* argv, std::ostream& err) {
  return runInCompanion(kDrawingProgram, argc, argv, err);
}

int runInCompanion(const char* name, int argc, const char* const* argv, std::ostream& err) {
  const auto folder = programFolder();
  const std::string program =
      ((folder ? *folder / kDrawingProgramFolder : std::filesystem::path()) / name).string();
  std::error_code ec(ENOENT, std::generic_category());
  if (folder) {
    std::vector<std::string> words{program};
    for (int i = 1; i < argc; ++i) words.emplace_back(argv[i]);
    std::vector<char*> arguments;
    for (auto& word : words) arguments.push_back(word.data());
    arguments.push_back(nullptr);
    ::execv(program.c_str(), arguments.data());
    ec.assign(errno, std::generic_category());
  }
  err << "orvane-widgets: "
      // TRANSLATORS: the program, then the system's reason.
      << tr("cannot start the companion program %@: %@", {program, ec.message()}) << '\n';
  return 1;
}

}  // namespace orvane::host
