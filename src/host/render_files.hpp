#pragma once
// Writing what the drawing commands make: whole files, and the folders they go in.
#include <filesystem>
#include <stdexcept>
#include <string_view>

namespace orvane::host {

// A file that could not be written; its message names the file and the reason.
class OutputError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Replaces the file's contents with `bytes`.
void writeOutputFile(const std::filesystem::path& path, std::string_view bytes);
// Makes the folder (and its parents) unless it exists.
void makeOutputFolder(const std::filesystem::path& folder);

}  // namespace orvane::host
