// The host without drawing (`orvane-widgets`): its drawing commands run in the companion program.
#include "host/drawing.hpp"

namespace orvane::host {

const DrawingCommands* linkedDrawing() {
  return nullptr;
}

}  // namespace orvane::host
