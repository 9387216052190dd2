#pragma once
// The gallery: every widget of the bundle in every family it supports, drawn from the store.
#include <filesystem>

#include "catalogue/host_environment.hpp"
#include "host/request.hpp"

namespace orvane::host {

// Writes <Kind>-<family>.png for each and index.html into `folder` (made when missing). Throws
// OutputError when a file cannot be written.
void writeGallery(EntryKind kind, const catalogue::HostEnvironment& env,
                  const std::filesystem::path& folder, double scale);

}  // namespace orvane::host
