#include "desktop/gtk_desk.hpp"

#include <gdk/gdk.h>
#include <gtk-layer-shell.h>
#include <gtk/gtk.h>
#ifdef GDK_WINDOWING_X11
#include <gdk/gdkx.h>
#endif

#include <algorithm>
#include <cmath>
#include <iostream>
#include <map>
#include <set>

#include "desktop/accessible_name.hpp"
#include "desktop/desk_geometry.hpp"
#include "desktop/frame_stamps.hpp"
#include "desktop/pointer_gesture.hpp"
#include "desktop/widget_image.hpp"
#include "host/host_text.hpp"
#include "live/notice.hpp"
#include "render/widget_geometry.hpp"

namespace orvane::desktop {
namespace {

constexpr const char* kNamespace = "orvane-widgets";

struct Output {
  GdkMonitor* monitor = nullptr;
  std::string name;
  GdkRectangle workArea{};
};

Extent familyExtent(catalogue::WidgetFamily family) {
  const render::Size size = render::widgetGeometry(family).size;
  return {static_cast<int>(std::lround(size.width)), static_cast<int>(std::lround(size.height))};
}

// The outputs in the display's order, named by their plug names (the connector, as the
// compositor's xdg-output or the X server's RandR tells it), else by model.
std::vector<Output> currentOutputs(const std::set<GdkMonitor*>& off) {
  std::vector<Output> outputs;
  GdkDisplay* display = gdk_display_get_default();
  GdkScreen* screen = gdk_display_get_default_screen(display);
  const int count = gdk_display_get_n_monitors(display);
  for (int i = 0; i < count; ++i) {
    Output o;
    o.monitor = gdk_display_get_monitor(display, i);
    if (off.contains(o.monitor)) continue;
    G_GNUC_BEGIN_IGNORE_DEPRECATIONS
    gchar* plug = gdk_screen_get_monitor_plug_name(screen, i);
    G_GNUC_END_IGNORE_DEPRECATIONS
    if (plug) {
      o.name = plug;
      g_free(plug);
    } else if (const char* model = gdk_monitor_get_model(o.monitor)) {
      o.name = model;
    }
    gdk_monitor_get_workarea(o.monitor, &o.workArea);
    outputs.push_back(std::move(o));
  }
  return outputs;
}

}  // namespace

struct Surface {
  GtkDesk::State* desk = nullptr;
  std::string id;
  GtkWidget* window = nullptr;
  std::shared_ptr<const live::WidgetState> state;
  render::SurfacePtr image;
  std::uint64_t imageVersion = 0;
  int imageScale = 0;
  bool shapedForVersion = false;
  bool shown = false;             // has shown a version
  GdkMonitor* monitor = nullptr;  // the output it stands on now
  bool closed = false;            // the compositor closed its surface: made again
  Spot at;                        // where it stands now, on its output
  PointerGesture gesture;
  Spot dragFrom;                                // where it stood when the press began
  PointerPoint pressLocal;                      // the press, in points within the surface
  std::optional<std::uint64_t> paintedVersion;  // drawn in this frame, not yet stamped
};

struct GtkDesk::State {
  DeskActions actions;
  bool layerShell = false;
  bool x11 = false;
  DeskSnapshot snapshot;
  std::vector<Output> outputs;
  // Monitors whose compositor closed our surfaces on them while they stay listed: left out
  // until they change or the outputs do.
  std::set<GdkMonitor*> off;
  std::map<std::string, std::unique_ptr<Surface>> surfaces;
  render::Typesetter typesetter;
  bool announcedShown = false;
  guint rebuildSource = 0;
  gulong addedHandler = 0, removedHandler = 0;
  std::unique_ptr<FrameStamps> stamps = FrameStamps::fromEnvironment();

  explicit State(DeskActions a) : actions(std::move(a)) {
    GdkDisplay* display = gdk_display_get_default();
#ifdef GDK_WINDOWING_X11
    x11 = GDK_IS_X11_DISPLAY(display);
#endif
    layerShell = !x11 && gtk_layer_is_supported();
    if (!x11 && !layerShell) {
      live::notice(
          host::tr("this compositor offers no layer surfaces (wlr-layer-shell): the widgets are "
                   "ordinary windows, placed where the compositor puts them"));
    }
    outputs = currentOutputs(off);
    watchOutputs();
    addedHandler = g_signal_connect(display, "monitor-added",
                                    G_CALLBACK(+[](GdkDisplay*, GdkMonitor*, gpointer self) {
                                      static_cast<State*>(self)->outputsChanged(nullptr);
                                    }),
                                    this);
    removedHandler = g_signal_connect(display, "monitor-removed",
                                      G_CALLBACK(+[](GdkDisplay*, GdkMonitor* gone, gpointer self) {
                                        static_cast<State*>(self)->outputsChanged(gone);
                                      }),
                                      this);
  }

  ~State() {
    GdkDisplay* display = gdk_display_get_default();
    g_signal_handler_disconnect(display, addedHandler);
    g_signal_handler_disconnect(display, removedHandler);
    if (rebuildSource) g_source_remove(rebuildSource);
    clear();
  }

  // An output whose size or scale changes (a new mode, `output ... scale 2`) has every widget
  // placed afresh on it.
  void watchOutputs() {
    for (const Output& o : outputs) {
      if (g_object_get_data(G_OBJECT(o.monitor), kNamespace)) continue;
      g_object_set_data(G_OBJECT(o.monitor), kNamespace, this);
      for (const char* property : {"notify::workarea", "notify::geometry"}) {
        g_signal_connect(
            o.monitor, property, G_CALLBACK(+[](GdkMonitor* m, GParamSpec*, gpointer) {
              if (auto* self = static_cast<State*>(g_object_get_data(G_OBJECT(m), kNamespace)))
                self->resized(m);
            }),
            nullptr);
      }
    }
  }

  // The surfaces stay; they move where the new sizes put them. A monitor left out because our
  // surfaces on it were closed counts again once it changes (it was turned on again).
  void resized(GdkMonitor* monitor) {
    if (off.erase(monitor)) {
      outputsChanged(nullptr);
      return;
    }
    outputs = currentOutputs(off);
    apply();
  }

  // The output a surface stands on, while it is listed.
  const Output* outputOf(const Surface& surface) const {
    for (const Output& o : outputs)
      if (o.monitor == surface.monitor) return &o;
    return nullptr;
  }

  void clear() {
    for (const Output& o : outputs) g_object_set_data(G_OBJECT(o.monitor), kNamespace, nullptr);
    for (auto& [id, surface] : surfaces) destroyWindow(*surface);
    surfaces.clear();
  }

  // A monitor that goes takes the surfaces on it first (the layer shell keeps no reference to
  // it); then, and when one comes, every surface is placed afresh a moment later, once the
  // monitor has its name. Surfaces whose output stays keep their windows; closed ones are made
  // again.
  void outputsChanged(GdkMonitor* gone) {
    if (gone) {
      off.erase(gone);
      for (auto& [id, surface] : surfaces) {
        if (surface->monitor == gone) {
          destroyWindow(*surface);
          surface->monitor = nullptr;
        }
      }
      outputs.erase(std::remove_if(outputs.begin(), outputs.end(),
                                   [&](const Output& o) { return o.monitor == gone; }),
                    outputs.end());
    }
    if (rebuildSource) g_source_remove(rebuildSource);
    rebuildSource = g_timeout_add(
        200,
        +[](gpointer self) -> gboolean {
          auto* s = static_cast<State*>(self);
          s->rebuildSource = 0;
          s->outputs = currentOutputs(s->off);
          s->watchOutputs();
          for (auto& [id, surface] : s->surfaces)
            if (surface->closed) s->destroyWindow(*surface);
          s->apply();
          return G_SOURCE_REMOVE;
        },
        this);
  }

  void destroyWindow(Surface& surface) {
    if (!surface.window) return;
    GtkWidget* window = std::exchange(surface.window, nullptr);
    gtk_widget_destroy(window);
    surface.image.reset();
    surface.imageVersion = 0;
    surface.shapedForVersion = false;
    surface.closed = false;
    surface.gesture = {};  // a press on the gone window is never released
  }

  const live::Placement* placementOf(const std::string& id) const {
    for (const auto& p : snapshot.layout.widgets)
      if (p.id() == id) return &p;
    return nullptr;
  }

  void show(DeskSnapshot next) {
    snapshot = std::move(next);
    apply();
  }

  // Surfaces made and removed for the layout, each placed, each showing its state.
  void apply() {
    std::map<std::string, std::shared_ptr<const live::WidgetState>> states;
    for (const auto& s : snapshot.widgets) states[s->id] = s;
    for (auto it = surfaces.begin(); it != surfaces.end();) {
      if (placementOf(it->first) && states.contains(it->first)) {
        ++it;
      } else {
        destroyWindow(*it->second);
        it = surfaces.erase(it);
      }
    }
    std::vector<PlacedItem> items;
    std::vector<const live::Placement*> placed;
    for (const auto& p : snapshot.layout.widgets) {
      if (!states.contains(p.id())) continue;
      PlacedItem item{familyExtent(p.family), {}, p.output};
      if (p.x && p.y) item.position = Spot{*p.x, *p.y};
      items.push_back(std::move(item));
      placed.push_back(&p);
    }
    std::vector<OutputArea> areas;
    for (const Output& o : outputs)
      areas.push_back({o.name, {o.workArea.width, o.workArea.height}});
    const std::vector<Standing> standings = arrange(items, areas);
    for (std::size_t i = 0; i < placed.size(); ++i) {
      const std::string id = placed[i]->id();
      auto& slot = surfaces[id];
      if (!slot) {
        slot = std::make_unique<Surface>();
        slot->desk = this;
        slot->id = id;
      }
      Surface& surface = *slot;
      surface.state = states[id];
      if (standings.empty()) continue;           // no output: nothing may be mapped
      if (surface.gesture.dragging()) continue;  // the person holds it
      GdkMonitor* monitor = outputs[standings[i].output].monitor;
      // A layer surface stays on the output it was made for: on another one, it is made again.
      if (layerShell && surface.window && surface.monitor != monitor) destroyWindow(surface);
      surface.monitor = monitor;
      surface.at = standings[i].at;
      if (!surface.window) {
        makeWindow(surface);
      } else {
        placeWindow(surface);
        refresh(surface);
      }
    }
    maybeShown();
  }

  void maybeShown() {
    if (announcedShown) return;
    for (const auto& p : snapshot.layout.widgets) {
      const auto found = surfaces.find(p.id());
      if (found == surfaces.end() || (!found->second->shown && !outputs.empty())) return;
    }
    announcedShown = true;
    if (actions.shown) actions.shown();
  }

  void placeWindow(Surface& surface) {
    const Output* output = outputOf(surface);
    if (!output) return;
    GtkWindow* window = GTK_WINDOW(surface.window);
    if (layerShell) {
      gtk_layer_set_margin(window, GTK_LAYER_SHELL_EDGE_LEFT, surface.at.x);
      gtk_layer_set_margin(window, GTK_LAYER_SHELL_EDGE_TOP, surface.at.y);
    } else {
      gtk_window_move(window, output->workArea.x + surface.at.x, output->workArea.y + surface.at.y);
    }
  }

  // A new version: its picture drawn in place, its accessible name told.
  void refresh(Surface& surface) {
    if (!surface.window || !surface.state) return;
    if (surface.imageVersion != surface.state->version) {
      gtk_widget_queue_draw(surface.window);
      AtkObject* accessible = gtk_widget_get_accessible(surface.window);
      if (accessible) {
        atk_object_set_name(
            accessible, accessibleName(surface.state->placement.kind,
                                       surface.state->placement.family, surface.state->tree.get())
                            .c_str());
      }
    }
  }

  void makeWindow(Surface& surface) {
    const Extent size = familyExtent(surface.state->placement.family);
    GtkWidget* widget = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    GtkWindow* window = GTK_WINDOW(widget);
    surface.window = widget;
    gtk_window_set_title(window, surface.id.c_str());
    GdkScreen* screen = gtk_widget_get_screen(widget);
    if (GdkVisual* visual = gdk_screen_get_rgba_visual(screen);
        visual && (!x11 || gdk_screen_is_composited(screen))) {
      gtk_widget_set_visual(widget, visual);
    }
    gtk_widget_set_app_paintable(widget, TRUE);
    gtk_window_set_decorated(window, FALSE);
    gtk_window_set_resizable(window, FALSE);
    gtk_widget_set_size_request(widget, size.width, size.height);
    gtk_window_set_default_size(window, size.width, size.height);
    gtk_widget_add_events(
        widget, GDK_BUTTON_PRESS_MASK | GDK_BUTTON_RELEASE_MASK | GDK_POINTER_MOTION_MASK);
    if (layerShell) {
      gtk_layer_init_for_window(window);
      gtk_layer_set_layer(window, GTK_LAYER_SHELL_LAYER_BOTTOM);
      gtk_layer_set_namespace(window, kNamespace);
      gtk_layer_set_keyboard_mode(window, GTK_LAYER_SHELL_KEYBOARD_MODE_NONE);
      gtk_layer_set_exclusive_zone(window, 0);
      gtk_layer_set_anchor(window, GTK_LAYER_SHELL_EDGE_TOP, TRUE);
      gtk_layer_set_anchor(window, GTK_LAYER_SHELL_EDGE_LEFT, TRUE);
      gtk_layer_set_monitor(window, surface.monitor);
    } else {
      gtk_window_set_type_hint(window, GDK_WINDOW_TYPE_HINT_NORMAL);
      gtk_window_set_keep_below(window, TRUE);
      gtk_window_stick(window);
      gtk_window_set_skip_taskbar_hint(window, TRUE);
      gtk_window_set_skip_pager_hint(window, TRUE);
      gtk_window_set_accept_focus(window, FALSE);
      gtk_window_set_focus_on_map(window, FALSE);
    }
    placeWindow(surface);
    g_signal_connect(widget, "draw", G_CALLBACK(onDraw), &surface);
    g_signal_connect(widget, "button-press-event", G_CALLBACK(onPress), &surface);
    g_signal_connect(widget, "button-release-event", G_CALLBACK(onRelease), &surface);
    g_signal_connect(widget, "motion-notify-event", G_CALLBACK(onMotion), &surface);
    g_signal_connect(widget, "delete-event", G_CALLBACK(onDelete), &surface);
    g_signal_connect(widget, "notify::scale-factor", G_CALLBACK(onScale), &surface);
    watchFrames(surface);
    refresh(surface);
    gtk_widget_show(widget);
  }

  // The picture of the surface's version at its scale, drawn when either changed.
  void ensureImage(Surface& surface, int scale) {
    if (!surface.state || !surface.state->tree) return;
    if (surface.image && surface.imageVersion == surface.state->version &&
        surface.imageScale == scale) {
      return;
    }
    try {
      surface.image =
          widgetImage(*surface.state->tree, surface.state->placement.family, scale, typesetter);
      surface.imageVersion = surface.state->version;
      surface.imageScale = scale;
    } catch (const std::exception& e) {
      live::notice(host::tr("cannot draw %@: %@", {surface.id, e.what()}));
      return;
    }
    // Without a compositing manager, what lies outside the rounded tile is cut away.
    if (x11 && !gdk_screen_is_composited(gtk_widget_get_screen(surface.window))) {
      cairo_region_t* region = gdk_cairo_region_create_from_surface(surface.image.get());
      gtk_widget_shape_combine_region(surface.window, region);
      cairo_region_destroy(region);
    }
  }

  static gboolean onDraw(GtkWidget* widget, cairo_t* cr, Surface* surface) {
    State& s = *surface->desk;
    s.ensureImage(*surface, gtk_widget_get_scale_factor(widget));
    cairo_save(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    if (surface->image) {
      cairo_set_source_surface(cr, surface->image.get(), 0, 0);
    } else {
      cairo_set_source_rgba(cr, 0, 0, 0, 0);
    }
    cairo_paint(cr);
    cairo_restore(cr);
    if (s.stamps && surface->image) surface->paintedVersion = surface->imageVersion;
    if (surface->image && !surface->shown) {
      surface->shown = true;
      s.maybeShown();
    }
    return TRUE;
  }

  // With frame stamps asked for, each frame a surface painted is stamped after the frame clock's
  // paint phase, once GDK has handed the frame to the display (its own after-paint handler, which
  // commits the Wayland surface, was connected first, when the window was realized).
  void watchFrames(Surface& surface) {
    if (!stamps) return;
    g_object_set_data(G_OBJECT(surface.window), "orvane-desk", this);
    g_signal_connect(surface.window, "realize", G_CALLBACK(+[](GtkWidget* widget, gpointer) {
                       if (GdkFrameClock* clock = gtk_widget_get_frame_clock(widget)) {
                         g_signal_connect_object(clock, "after-paint", G_CALLBACK(onAfterPaint),
                                                 widget, G_CONNECT_SWAPPED);
                       }
                     }),
                     nullptr);
  }

  static void onAfterPaint(GtkWidget* widget, GdkFrameClock*) {
    auto* s = static_cast<State*>(g_object_get_data(G_OBJECT(widget), "orvane-desk"));
    if (!s) return;
    for (auto& [id, surface] : s->surfaces) {
      if (surface->window != widget || !surface->paintedVersion) continue;
      s->stamps->stamp(id, *std::exchange(surface->paintedVersion, std::nullopt));
    }
  }

  static void onScale(GtkWidget* widget, GParamSpec*, Surface*) {
    gtk_widget_queue_draw(widget);
  }

  // The compositor closed the surface (its output went off, the session switched): the window
  // stays, and its surface is made again once the outputs settle.
  static gboolean onDelete(GtkWidget*, GdkEvent*, Surface* surface) {
    State& s = *surface->desk;
    if (s.layerShell) {
      surface->closed = true;
      if (s.outputOf(*surface)) s.off.insert(surface->monitor);
    }
    s.outputsChanged(nullptr);
    return TRUE;
  }

  // The pointer in desk points, from the top-left corner of the surface's output's work area.
  // X11 tells where the pointer is on the screen; a Wayland surface knows only the point within
  // itself, which counts from where it stands.
  PointerPoint deskPoint(const Surface& surface, double x, double y, double xRoot,
                         double yRoot) const {
    if (const Output* output = outputOf(surface); x11 && output) {
      return {xRoot - output->workArea.x, yRoot - output->workArea.y};
    }
    return {surface.at.x + x, surface.at.y + y};
  }

  static gboolean onPress(GtkWidget*, GdkEventButton* event, Surface* surface) {
    if (event->type != GDK_BUTTON_PRESS) return TRUE;
    State& s = *surface->desk;
    if (event->button == GDK_BUTTON_SECONDARY) {
      s.openMenu(*surface, reinterpret_cast<GdkEvent*>(event));
      return TRUE;
    }
    if (event->button != GDK_BUTTON_PRIMARY) return TRUE;
    surface->gesture.press(s.deskPoint(*surface, event->x, event->y, event->x_root, event->y_root));
    surface->pressLocal = {event->x, event->y};
    surface->dragFrom = surface->at;
    return TRUE;
  }

  // Where a drag by `offset` puts the surface, kept on its output.
  Spot dragged(const Surface& surface, PointerPoint offset) const {
    const Spot wanted{surface.dragFrom.x + static_cast<int>(std::lround(offset.x)),
                      surface.dragFrom.y + static_cast<int>(std::lround(offset.y))};
    const Output* output = outputOf(surface);
    if (!output) return wanted;
    const GdkRectangle& area = output->workArea;
    return clampOnto(wanted, familyExtent(surface.state->placement.family),
                     {area.width, area.height});
  }

  static gboolean onMotion(GtkWidget*, GdkEventMotion* event, Surface* surface) {
    State& s = *surface->desk;
    if (!surface->gesture.pressed()) return TRUE;
    const auto offset = surface->gesture.move(
        s.deskPoint(*surface, event->x, event->y, event->x_root, event->y_root));
    // On Wayland the pointer is told only within the surface, and while a button is held
    // compositors count it from where the surface stood at the press (sway) or from where it
    // stands once a move is committed, which comes frames later: moving it under the pointer
    // would feed that lag back and run away. It stays until the release, whose point counts from
    // the same place as the press's.
    if (offset && s.x11) {
      surface->at = s.dragged(*surface, *offset);
      s.placeWindow(*surface);
    }
    return TRUE;
  }

  static gboolean onRelease(GtkWidget*, GdkEventButton* event, Surface* surface) {
    State& s = *surface->desk;
    if (event->button != GDK_BUTTON_PRIMARY) return TRUE;
    const auto r = surface->gesture.release(
        s.deskPoint(*surface, event->x, event->y, event->x_root, event->y_root));
    if (!r) return TRUE;
    if (r->tap) {
      if (s.actions.tap) s.actions.tap(surface->id, surface->pressLocal.x, surface->pressLocal.y);
      return TRUE;
    }
    surface->at = s.dragged(*surface, r->offset);
    s.placeWindow(*surface);
    std::optional<std::string> output;
    if (const Output* on = s.outputOf(*surface)) output = on->name;
    if (s.actions.moved) s.actions.moved(surface->id, surface->at.x, surface->at.y, output);
    return TRUE;
  }

  void openMenu(Surface& surface, GdkEvent* trigger) {
    GtkWidget* menu = gtk_menu_new();
    const auto item = [&](const char* label, void (*chosen)(GtkMenuItem*, Surface*)) {
      GtkWidget* entry = gtk_menu_item_new_with_label(label);
      g_signal_connect(entry, "activate", G_CALLBACK(chosen), &surface);
      gtk_menu_shell_append(GTK_MENU_SHELL(menu), entry);
    };
    item(
        host::tr("Remove widget").c_str(), +[](GtkMenuItem*, Surface* s) {
          if (s->desk->actions.remove) s->desk->actions.remove(s->id);
        });
    item(
        host::tr("Widget gallery").c_str(), +[](GtkMenuItem*, Surface* s) {
          if (s->desk->actions.openGallery) s->desk->actions.openGallery();
        });
    item(
        host::tr("Quit").c_str(), +[](GtkMenuItem*, Surface* s) {
          if (s->desk->actions.quit) s->desk->actions.quit();
        });
    gtk_widget_show_all(menu);
    gtk_menu_attach_to_widget(GTK_MENU(menu), surface.window, nullptr);
    // The menu goes when it closes; it is destroyed after its item has been activated.
    g_signal_connect(menu, "deactivate", G_CALLBACK(+[](GtkMenuShell* shell, gpointer) {
                       g_idle_add(
                           +[](gpointer m) -> gboolean {
                             gtk_widget_destroy(GTK_WIDGET(m));
                             return G_SOURCE_REMOVE;
                           },
                           shell);
                     }),
                     nullptr);
    gtk_menu_popup_at_pointer(GTK_MENU(menu), trigger);
  }
};

}  // namespace orvane::desktop

namespace orvane::desktop {

GtkDesk::GtkDesk(DeskActions actions) : state_(std::make_unique<State>(std::move(actions))) {}
GtkDesk::~GtkDesk() = default;

void GtkDesk::show(DeskSnapshot snapshot) {
  state_->show(std::move(snapshot));
}

void GtkDesk::clear() {
  state_->clear();
}

}  // namespace orvane::desktop
