/*
 * Writes output files whole and creates folders, reporting a failed stream or folder creation as
 * an OutputError.
 */
#include "host/render_files.hpp"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <system_error>

namespace orvane::host {

void writeOutputFile(const std::filesystem::path& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (out) out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // Closing flushes the buffered bytes, so an error such as a full disk may show only here; left
  // to the destructor, it would go unnoticed.
  if (out) out.close();
  if (!out) {
    throw OutputError("cannot write " + path.string() + ": " + std::strerror(errno));
  }
}

void makeOutputFolder(const std::filesystem::path& folder) {
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  if (ec || !std::filesystem::is_directory(folder)) {
    throw OutputError("cannot make the folder " + folder.string() + ": " +
                      (ec ? ec.message() : std::string("it is not a folder")));
  }
}

}  // namespace orvane::host
