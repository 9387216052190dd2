#pragma once
// The catalogues the build compiled from po/, in the build tree's locale folder (where the
// programs find them), and the languages they are for.
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace orvane::testing {

inline const std::filesystem::path kBuildLocaleFolder = ORVANE_BUILD_LOCALE_DIR;

// The languages of po/LINGUAS.
inline std::vector<std::string> shippedLanguages() {
  std::ifstream in(std::filesystem::path(ORVANE_SOURCE_DIR) / "po" / "LINGUAS");
  std::vector<std::string> out;
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line[0] != '#') out.push_back(line);
  }
  return out;
}

// The compiled catalogue's bytes; empty when it is missing.
inline std::string shippedCatalogue(const std::string& language) {
  std::ifstream in(kBuildLocaleFolder / language / "LC_MESSAGES" / "orvane-widgets.mo",
                   std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

}  // namespace orvane::testing
