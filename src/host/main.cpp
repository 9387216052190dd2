#include <iostream>

#include "host/catalogues.hpp"
#include "host/cli.hpp"

int main(int argc, char** argv) {
  std::ios::sync_with_stdio(false);
  // Set by the build for each program: its locale folder relative to its own folder.
  orvane::host::useInstalledTranslations(ORVANE_LOCALE_FROM_PROGRAM);
  return orvane::host::runHost(argc, argv, std::cout, std::cerr);
}
