// The host with drawing linked in (`orvane-widgets-draw`, and the tests).
#include "host/drawing.hpp"
#include "web/serve.hpp"

namespace orvane::host {

const DrawingCommands* linkedDrawing() {
  static constexpr DrawingCommands kCommands{&runRender, &runTap, &runGallery, &web::runServe,
                                             &requireTapPoint};
  return &kCommands;
}

}  // namespace orvane::host
