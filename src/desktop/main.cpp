// `orvane-widgets-desktop`: the host with drawing and the desktop surfaces linked in, to which
// `orvane-widgets desktop` hands its command line.
#include <iostream>

#include "desktop/desk_host.hpp"
#include "host/catalogues.hpp"
#include "host/cli.hpp"
#include "host/desktop_command.hpp"

int main(int argc, char** argv) {
  std::ios::sync_with_stdio(false);
  orvane::host::useInstalledTranslations(ORVANE_LOCALE_FROM_PROGRAM);
  orvane::host::provideDesktopCommand(&orvane::desktop::runDesktop);
  return orvane::host::runHost(argc, argv, std::cout, std::cerr);
}
