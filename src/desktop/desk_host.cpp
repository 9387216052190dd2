#include "desktop/desk_host.hpp"

#include <glib-unix.h>
#include <gtk/gtk.h>
#ifdef GDK_WINDOWING_X11
#include <X11/Xlib.h>
#include <gdk/gdkx.h>
#endif

#include <unistd.h>

#include <atomic>
#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/steady_timer.hpp>
#include <csignal>
#include <cstdlib>
#include <mutex>
#include <thread>

#include "desktop/gtk_desk.hpp"
#include "host/host_text.hpp"
#include "live/layout_file.hpp"
#include "live/live_host.hpp"
#include "live/notice.hpp"
#include "live/opener.hpp"
#include "web/serve.hpp"
#include "web/serve_setup.hpp"
#include "web/server.hpp"

namespace orvane::desktop {
namespace {

using web::kExitUsage;
using web::kStopGrace;
using web::kWorkersWait;

#ifdef GDK_WINDOWING_X11
// The line said when the X server goes away, in the person's language: made before the handler
// is set, so the handler only writes it.
std::string gDisplayLostLine;

// The X server went away: one line, and the program ends at once (the layout file is only ever
// replaced whole, so nothing is half written).
int displayLost(Display*) {
  [[maybe_unused]] const auto written =
      ::write(STDERR_FILENO, gDisplayLostLine.data(), gDisplayLostLine.size());
  std::_Exit(1);
}
#endif

// Snapshots from the loop to the toolkit's thread; a newer one replaces one not yet shown.
struct Handoff {
  std::mutex mutex;
  std::optional<DeskSnapshot> next;
  bool scheduled = false;
  GtkDesk* desk = nullptr;

  void give(DeskSnapshot snapshot) {
    std::lock_guard lock(mutex);
    next = std::move(snapshot);
    if (scheduled) return;
    scheduled = true;
    g_idle_add_full(
        G_PRIORITY_DEFAULT,
        +[](gpointer self) -> gboolean {
          auto* h = static_cast<Handoff*>(self);
          std::optional<DeskSnapshot> taken;
          {
            std::lock_guard inner(h->mutex);
            taken = std::move(h->next);
            h->next.reset();
            h->scheduled = false;
          }
          if (taken && h->desk) h->desk->show(std::move(*taken));
          return G_SOURCE_REMOVE;
        },
        this, nullptr);
  }
};

// The toolkit started without OpenGL: the surfaces are drawn by cairo into images, and on X11
// GDK would otherwise load the GL driver to choose its visuals (on Xvfb, Mesa's software driver
// and LLVM, about 55 MiB of the process). GDK reads GDK_GL only while starting; a value the
// person set is theirs, and programs started later (the opener) do not inherit ours.
bool startToolkit() {
  const bool ours = !g_getenv("GDK_GL");
  if (ours) g_setenv("GDK_GL", "disable", TRUE);
  const bool started = gtk_init_check(nullptr, nullptr);
  if (ours) g_unsetenv("GDK_GL");
  return started;
}

}  // namespace

int runDesktop(const store::AppGroup& appGroup, const std::optional<records::Date>& now,
               const host::ServeOptions& options, std::ostream& out, std::ostream& err) {
  boost::asio::io_context loop;
  std::optional<live::LiveHost> live;
  if (const auto failed = web::startLiveHost(loop, live, appGroup, now, options, "desktop", err)) {
    return *failed;
  }

  // The windows are the program's own: on X11 their class, on Wayland their application id.
  g_set_prgname("orvane-widgets");
  if (!startToolkit()) {
    err << "orvane-widgets: "
        << host::tr(
               "no display to put the widgets on: neither WAYLAND_DISPLAY nor DISPLAY names "
               "one that answers (orvane-widgets serve shows them in a browser instead)")
        << '\n';
    return 1;
  }
  gdk_set_program_class("orvane-widgets");  // after gtk_init, which sets its own
#ifdef GDK_WINDOWING_X11
  if (GDK_IS_X11_DISPLAY(gdk_display_get_default())) {
    gDisplayLostLine =
        "orvane-widgets: " + host::tr("the connection to the X display was lost") + "\n";
    XSetIOErrorHandler(displayLost);
  }
#endif

  std::optional<web::Server> server;
  if (const auto failed = web::startServer(loop, *live, server, options, err)) return *failed;
  const std::string address = "http://127.0.0.1:" + std::to_string(server->port()) + "/";
  live::Opener gallery(loop, options.openWith);

  Handoff handoff;
  bool ready = false;  // on the loop
  const auto handOver = [&] {
    if (ready) handoff.give({live->layout(), live->widgets()});
  };

  bool stopping = false;  // on the toolkit's thread
  std::atomic<bool> workersEnded = true;
  boost::asio::steady_timer grace(loop);
  const auto stop = [&] {
    if (stopping) return;
    stopping = true;
    boost::asio::post(loop, [&] {
      server->stop();
      gallery.stop();
      workersEnded = live->stop(kWorkersWait);
      grace.expires_after(kStopGrace);
      grace.async_wait([&](const boost::system::error_code&) { loop.stop(); });
    });
    gtk_main_quit();
  };

  DeskActions actions;
  actions.tap = [&](const std::string& id, double x, double y) {
    boost::asio::post(loop, [&, id, x, y] {
      try {
        live->tap(id, x, y, [id](const live::TapResult& result) {
          if (result.url && !result.opened) {
            live::notice(
                // TRANSLATORS: the link, the placed widget, then the reason.
                host::tr("cannot open %@ for %@: %@",
                         {*result.url, id, result.reason.value_or(host::tr("the opener failed"))}));
          }
        });
      } catch (const live::OutsideTile&) {
        // A point of the surface beyond the tile's edge: nothing to open.
      } catch (const live::TooManyTaps&) {
        live::notice(host::tr("too many taps at once: %@ was not opened", {id}));
      }
    });
  };
  const auto change = [&](std::function<void(live::Layout&)> edit) {
    boost::asio::post(loop, [&, edit = std::move(edit)] {
      live::Layout layout = live->layout();
      edit(layout);
      try {
        live->changeLayout(std::move(layout), [](const std::optional<std::string>& error) {
          if (error) live::notice(host::tr("cannot save the layout: %@", {*error}));
        });
      } catch (const live::LayoutError& e) {
        live::notice(host::tr("cannot change the layout: %@", {e.what()}));
      }
    });
  };
  actions.moved = [&](const std::string& id, int x, int y, std::optional<std::string> output) {
    change([id, x, y, output](live::Layout& layout) {
      for (live::Placement& p : layout.widgets) {
        if (p.id() != id) continue;
        p.x = x;
        p.y = y;
        p.output = output;
      }
    });
  };
  actions.remove = [&](const std::string& id) {
    change([id](live::Layout& layout) {
      std::erase_if(layout.widgets, [&](const live::Placement& p) { return p.id() == id; });
    });
  };
  actions.openGallery = [&] {
    boost::asio::post(loop, [&] {
      gallery.open(address, [&](const live::OpenOutcome& outcome) {
        if (!outcome.opened) {
          live::notice(
              // TRANSLATORS: the program, then the reason.
              host::tr("cannot open the widget gallery with %@: %@",
                       {options.openWith, outcome.reason.value_or(host::tr("it failed"))}));
        }
      });
    });
  };
  actions.quit = stop;
  actions.shown = [&] { out << "serving " << address << std::endl; };

  GtkDesk desk(std::move(actions));
  handoff.desk = &desk;

  live->subscribe([&](const live::Event&) { handOver(); });
  boost::asio::post(loop, [&] {
    live->start([&] {
      server->start();
      ready = true;
      handOver();
    });
  });

  const auto onSignal = +[](gpointer stopper) -> gboolean {
    (*static_cast<decltype(stop)*>(stopper))();
    return G_SOURCE_CONTINUE;
  };
  g_unix_signal_add(SIGINT, onSignal, const_cast<void*>(static_cast<const void*>(&stop)));
  g_unix_signal_add(SIGTERM, onSignal, const_cast<void*>(static_cast<const void*>(&stop)));

  std::atomic<bool> failed = false;
  std::thread loopThread([&] {
    try {
      loop.run();
    } catch (const std::exception& e) {
      live::notice(host::tr("the live host stopped: %@", {e.what()}));
      failed = true;
      g_idle_add(
          +[](gpointer) -> gboolean {
            gtk_main_quit();
            return G_SOURCE_REMOVE;
          },
          nullptr);
    }
  });
  gtk_main();
  desk.clear();
  handoff.desk = nullptr;
  if (failed) {
    loopThread.join();
    out.flush();
    std::_Exit(1);
  }
  loopThread.join();
  out.flush();
  err.flush();
  // A drawing may take long and cannot be cut short: the program ends without waiting for it.
  if (!workersEnded) std::_Exit(0);
  return 0;
}

}  // namespace orvane::desktop
