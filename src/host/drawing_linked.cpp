// The host with drawing linked in (`orvane-widgets-draw`, and the tests).
#include "host/drawing.hpp"

namespace orvane::host {

const DrawingCommands* linkedDrawing() {
  static constexpr DrawingCommands kCommands{&runRender, &runTap, &runGallery, &requireTapPoint};
  return &kCommands;
}

}  // namespace orvane::host
