/*
 * Writes a whole output file or makes its folder, and reports failure as an OutputError that
 * carries the path and the system's reason.
 */
#include "host/render_files.hpp"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <system_error>

#include "host/host_text.hpp"

namespace orvane::host {

void writeOutputFile(const std::filesystem::path& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (out) out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // Buffered bytes may reach the disk only at the close, so the state is tested after it;
  // otherwise a full disk could pass unnoticed.
  if (out) out.close();
  if (!out) {
    // TRANSLATORS: the file, then the system's reason.
    throw OutputError(tr("cannot write %@: %@", {path.string(), std::strerror(errno)}));
  }
}

void makeOutputFolder(const std::filesystem::path& folder) {
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  if (ec || !std::filesystem::is_directory(folder)) {
    // TRANSLATORS: the folder, then the system's reason.
    throw OutputError(tr("cannot make the folder %@: %@",
                         {folder.string(), ec ? ec.message() : tr("it is not a folder")}));
  }
}

}  // namespace orvane::host
