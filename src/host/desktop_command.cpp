/*
 * Keeps the desktop host's entry point, null until provided, for runHost to fetch.
 */
#include "host/desktop_command.hpp"

namespace orvane::host {
namespace {
DesktopCommand provided = nullptr;
}  // namespace

void provideDesktopCommand(DesktopCommand command) {
  provided = command;
}

DesktopCommand desktopCommand() {
  return provided;
}

}  // namespace orvane::host
