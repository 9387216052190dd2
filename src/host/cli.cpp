#include "host/cli.hpp"

#include <CLI/CLI.hpp>

#include "host/drawing.hpp"
#include "host/entry_json.hpp"
#include "host/render_options.hpp"
#include "host/request.hpp"
#include "host/serve_options.hpp"
#include "host/store_location.hpp"
#include "host/view_json.hpp"

namespace orvane::host {
namespace {

struct Options {
  StoreOptions store;
  std::optional<std::string> now;
  std::string kind;
  std::optional<std::string> family;
  bool preview = false;
  std::string entry = "snapshot";
};

catalogue::HostEnvironment environmentFor(const Options& o) {
  catalogue::HostEnvironment env{resolveAppGroup(o.store), catalogue::Clock::system()};
  if (o.now) env.clock = catalogue::Clock::fixed(requireTime(*o.now));
  return env;
}

void addWidgetArguments(CLI::App& command, Options& o, bool familyRequired) {
  command.add_option("KIND", o.kind, "Widget kind, as `list` shows it")->required();
  auto* family =
      command.add_option("--family", o.family,
                         "systemSmall, systemMedium or systemLarge (default: the widget's first)");
  if (familyRequired) family->required();
}

constexpr const char* kCommands =
    "list, placeholder, snapshot, timeline, view, render, tap, gallery or serve";

// The first word after the global options, when it is not a command, is named in the message.
std::optional<std::string> unknownCommand(int argc, const char* const* argv) {
  static const std::string_view kValued[] = {"--app-group", "--store", "--standard-defaults",
                                             "--now"};
  static const std::string_view kKnown[] = {"list",   "placeholder", "snapshot", "timeline", "view",
                                            "render", "tap",         "gallery",  "serve"};
  for (int i = 1; i < argc; ++i) {
    const std::string_view word = argv[i];
    if (word.starts_with("-")) {
      for (auto v : kValued) {
        if (word == v) ++i;
      }
      continue;
    }
    for (auto k : kKnown) {
      if (word == k) return std::nullopt;
    }
    return std::string(word);
  }
  return std::nullopt;
}

}  // namespace

int runHost(int argc, const char* const* argv, std::ostream& out, std::ostream& err) {
  CLI::App app{
      "orvane-widgets: the command-line widget host of the Orvane widget extension.\n"
      "Builds the six widgets, asks their providers for entries and their views for\n"
      "view trees, and prints them as JSON."};
  app.name("orvane-widgets");
  app.set_version_flag("--version", std::string("orvane-widgets ") + ORVANE_VERSION);
  app.require_subcommand(1, 1);
  Options o;
  app.add_option("--app-group", o.store.appGroup,
                 "App-group identifier (else $ORVANE_APP_GROUP_ID, else group.app.orvane)");
  app.add_option("--store", o.store.storeRoot,
                 "Folder that holds the group containers (else $ORVANE_STORE, else "
                 "$XDG_DATA_HOME/orvane/group-containers)");
  app.add_option("--standard-defaults", o.store.standardDefaults,
                 "Standard preferences file, read when the group has no container (else "
                 "$ORVANE_STANDARD_DEFAULTS, else $XDG_CONFIG_HOME/orvane-widgets/standard.plist)");
  app.add_option("--now", o.now, "Fix the clock for the whole run (RFC 3339)");

  auto* list = app.add_subcommand("list", "Print the bundle: the six widget definitions");
  auto* placeholder = app.add_subcommand("placeholder", "Print a widget's placeholder entry");
  addWidgetArguments(*placeholder, o, false);
  auto* snapshot = app.add_subcommand("snapshot", "Print a widget's snapshot entry");
  addWidgetArguments(*snapshot, o, false);
  snapshot->add_flag("--preview", o.preview, "Ask as the widget gallery's preview does");
  auto* timeline = app.add_subcommand("timeline", "Print a widget's timeline and reload policy");
  addWidgetArguments(*timeline, o, false);
  auto* view = app.add_subcommand("view", "Print the view tree of a widget's entry in a family");
  addWidgetArguments(*view, o, true);
  view->add_option("--entry", o.entry, "Which entry to show (default: snapshot)")
      ->check(CLI::IsMember({"placeholder", "snapshot", "timeline"}));
  RenderOptions drawing;
  auto* render = app.add_subcommand("render", "Draw a widget's view to a PNG, SVG or PDF file");
  addWidgetArguments(*render, o, true);
  addEntryOption(*render, o.entry);
  addRenderOptions(*render, drawing);
  auto* tap = app.add_subcommand("tap", "Print the URL that a tap at a point of a widget opens");
  addWidgetArguments(*tap, o, true);
  addEntryOption(*tap, o.entry);
  addTapOptions(*tap, drawing);
  auto* gallery = app.add_subcommand(
      "gallery", "Draw every widget in every family into a folder, with a page to browse them");
  addEntryOption(*gallery, o.entry);
  addGalleryOptions(*gallery, drawing);
  ServeOptions serving;
  auto* serve = app.add_subcommand(
      "serve", "Keep the placed widgets current on a local web page, until SIGINT or SIGTERM");
  addServeOptions(*serve, serving);

  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp&) {
    out << (app.get_subcommands().empty() ? app.help() : app.get_subcommands().front()->help());
    return 0;
  } catch (const CLI::CallForVersion& e) {
    out << e.what() << '\n';
    return 0;
  } catch (const CLI::ParseError& e) {
    if (auto word = unknownCommand(argc, argv)) {
      err << "orvane-widgets: unknown command '" << *word << "'; expected " << kCommands << "\n";
    } else if (app.get_subcommands().empty()) {
      err << "orvane-widgets: a command is required: " << kCommands << " (see --help)\n";
    } else {
      err << "orvane-widgets: " << e.what() << " (see orvane-widgets --help)\n";
    }
    return kExitUsage;
  }

  const DrawingCommands* const draw = linkedDrawing();
  if (!draw && (render->parsed() || tap->parsed() || gallery->parsed() || serve->parsed())) {
    out.flush();
    err.flush();
    return runInDrawingProgram(argc, argv, err);
  }

  try {
    // Printed as it is written: a timeline of a hundred thousand pipelines is never held whole.
    records::JsonWriter w([&out](std::string_view text) { out.write(text.data(), text.size()); });
    if (list->parsed()) {
      writeBundle(w, catalogue::OrvaneWidgets());
    } else if (serve->parsed()) {
      const auto now = o.now ? std::optional(requireTime(*o.now)) : std::nullopt;
      return draw->serve(resolveAppGroup(o.store), now, serving, out, err);
    } else if (gallery->parsed()) {
      return draw->gallery(entryKindNamed(o.entry), environmentFor(o), drawing, err);
    } else {
      const auto& widget = requireWidget(o.kind);
      const catalogue::TimelineContext context{requireFamily(widget, o.family), o.preview};
      const auto env = environmentFor(o);
      if (placeholder->parsed()) {
        writeEntry(w, widget.placeholder(context, env));
      } else if (snapshot->parsed()) {
        writeEntry(w, widget.snapshot(context, env));
      } else if (timeline->parsed()) {
        writeTimeline(w, widget.timeline(context, env));
      } else if (render->parsed() || tap->parsed()) {
        const auto entry = entryFor(widget, entryKindNamed(o.entry), context, env);
        return render->parsed() ? draw->render(widget, entry, context.family, env, drawing, err)
                                : draw->tap(widget, entry, context.family, env, drawing, out);
      } else {
        const EntryKind kind = o.entry == "placeholder" ? EntryKind::placeholder
                               : o.entry == "timeline"  ? EntryKind::timeline
                                                        : EntryKind::snapshot;
        const auto entry = entryFor(widget, kind, context, env);
        writeViewTree(w, widget.content(entry, context.family, env));
      }
    }
    w.flush();
    out << '\n';
    return 0;
  } catch (const UsageError& e) {
    err << "orvane-widgets: " << e.what() << '\n';
    return kExitUsage;
  }
}

}  // namespace orvane::host
