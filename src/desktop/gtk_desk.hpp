#pragma once
// The surfaces on the person's desktop, in GTK: one window per placement, a layer surface on
// layer `bottom` where the compositor offers wlr-layer-shell, else an undecorated window kept
// below the others (X11) or an ordinary one (other Wayland compositors). Everything here runs
// on the toolkit's thread; the live host is reached only through DeskActions.
#include <memory>

#include "desktop/desk_snapshot.hpp"

namespace orvane::desktop {

class GtkDesk {
 public:
  // After gtk_init. Says on standard error, once, when the compositor offers no layer surfaces.
  explicit GtkDesk(DeskActions actions);
  ~GtkDesk();
  GtkDesk(const GtkDesk&) = delete;
  GtkDesk& operator=(const GtkDesk&) = delete;

  // Brings the surfaces in line with the snapshot: made, removed, moved, redrawn in place.
  void show(DeskSnapshot snapshot);
  // Every surface gone.
  void clear();

  struct State;  // the toolkit's side, in gtk_desk.cpp

 private:
  std::unique_ptr<State> state_;
};

}  // namespace orvane::desktop
