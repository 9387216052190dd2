#include "live/png_folder.hpp"

#include <unistd.h>

#include <string>
#include <system_error>

#include "live/file_replace.hpp"

namespace orvane::live {
namespace {

namespace fs = std::filesystem;

fs::path pictureOf(const fs::path& folder, std::string_view id) {
  return folder / (std::string(id) + ".png");
}

}  // namespace

void writePngFile(const fs::path& folder, std::string_view id, std::string_view png) {
  const fs::path file = pictureOf(folder, id);
  std::error_code ec;
  fs::create_directories(folder, ec);
  try {
    if (ec) throw std::runtime_error(ec.message());
    // Pictures for the desktop's tools to read; nothing is lost when one is cut by a crash.
    replaceFile(file, png, Replacement{false, 0644});
  } catch (const std::runtime_error& e) {
    throw std::runtime_error("cannot write " + file.string() + ": " + e.what());
  }
}

void removePngFile(const fs::path& folder, std::string_view id) {
  ::unlink(pictureOf(folder, id).c_str());
}

}  // namespace orvane::live
