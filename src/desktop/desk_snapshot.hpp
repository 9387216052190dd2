#pragma once
// What the surfaces show, handed from the live host's loop to the toolkit's thread whole: the
// layout in force and the placements' published states (immutable, shared).
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "live/layout.hpp"
#include "live/live_host.hpp"

namespace orvane::desktop {

struct DeskSnapshot {
  live::Layout layout;
  std::vector<std::shared_ptr<const live::WidgetState>> widgets;  // those that have one
};

// What a person does to the surfaces, asked of the live host. Called on the toolkit's thread.
struct DeskActions {
  std::function<void(const std::string& id, double x, double y)> tap;
  // Saves a placement's new position (points on the named output's work area).
  std::function<void(const std::string& id, int x, int y, std::optional<std::string> output)> moved;
  std::function<void(const std::string& id)> remove;
  std::function<void()> openGallery;
  std::function<void()> quit;
  // Every placement's surface shows its first version (called once).
  std::function<void()> shown;
};

}  // namespace orvane::desktop
