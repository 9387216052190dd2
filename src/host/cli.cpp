/*
 * Turns a command line into one run of the widget host and an exit status. runHost declares the
 * options, bound to a few local structs, and lets CLI11 fill them; when parsing fails,
 * usageMessage words the mistake, rereading the words itself if no command was recognised. A
 * parsed command first has its arguments checked, is then handed to a companion program if this
 * one lacks the desktop host or the drawing it needs, and otherwise runs here. That order matters:
 * mistakes are told before another program starts, and the code after the hand-over counts on the
 * drawing commands being linked in.
 */
#include "host/cli.hpp"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <csignal>

#include "host/check_output.hpp"
#include "host/desktop_command.hpp"
#include "host/drawing.hpp"
#include "host/entry_json.hpp"
#include "host/help_formatter.hpp"
#include "host/host_text.hpp"
#include "host/render_options.hpp"
#include "host/request.hpp"
#include "host/serve_options.hpp"
#include "host/store_check.hpp"
#include "host/store_location.hpp"
#include "host/view_json.hpp"

namespace orvane::host {
namespace {

// One set of values for the program and its commands: a global option writes the same field on
// either side of the command. CLI11 writes a field only when its option is given, so the defaults
// here hold otherwise, and a `--store` before the command is not undone by a command that omits
// it.
struct Options {
  StoreOptions store;
  std::optional<std::string> now;
  bool verbose = false;
  std::string kind;
  // Stays empty when `--family` is not given, and is handed on like that to requireFamily.
  std::optional<std::string> family;
  bool preview = false;
  // Commands that have no entry option keep this default, so the later test for "placeholder"
  // cannot match for them.
  std::string entry = "snapshot";
  bool json = false;
};

constexpr const char* kProgram = "orvane-widgets";

// The names must agree with those runHost gives to addCommand: topLevelMistake judges words by
// this list, and a command left out of it would be told as unknown.
constexpr std::string_view kCommands[] = {"list",  "placeholder", "snapshot", "timeline",
                                          "view",  "render",      "tap",      "gallery",
                                          "serve", "desktop",     "check"};
// The global options that take a value.
constexpr std::string_view kValuedGlobals[] = {"--app-group", "--store", "--standard-defaults",
                                               "--now"};

// Commas between the names and the translated " or " before the last, so the list ends "serve,
// desktop or check".
std::string commandList() {
  std::string out;
  for (std::size_t i = 0; i < std::size(kCommands); ++i) {
    out += i == 0 ? "" : i + 1 == std::size(kCommands) ? tr(" or ") : ", ";
    out += kCommands[i];
  }
  return out;
}

bool isCommand(std::string_view word) {
  return std::find(std::begin(kCommands), std::end(kCommands), word) != std::end(kCommands);
}
bool isValuedGlobal(std::string_view word) {
  return std::find(std::begin(kValuedGlobals), std::end(kValuedGlobals), word) !=
         std::end(kValuedGlobals);
}

// The global options, on the program and on every command, so that they may stand on either
// side of the command and every command's help lists them.
void addGlobalOptions(CLI::App& command, Options& o) {
  command
      .add_option("--app-group", o.store.appGroup,
                  tr("App-group identifier (else $ORVANE_APP_GROUP_ID, else group.app.orvane)"))
      ->type_name("ID")
      ->group(tr("Global options (before or after the command)"));
  command
      .add_option("--store", o.store.storeRoot,
                  tr("Folder that holds the group containers (else $ORVANE_STORE, else "
                     "$XDG_DATA_HOME/orvane/group-containers)"))
      ->type_name("DIR")
      ->group(tr("Global options (before or after the command)"));
  command
      .add_option("--standard-defaults", o.store.standardDefaults,
                  tr("Standard preferences file, read when the group has no container (else "
                     "$ORVANE_STANDARD_DEFAULTS, else "
                     "$XDG_CONFIG_HOME/orvane-widgets/standard.plist)"))
      ->type_name("FILE")
      ->group(tr("Global options (before or after the command)"));
  command.add_option("--now", o.now, tr("Fix the clock for the whole run (RFC 3339)"))
      ->type_name("TIME")
      ->group(tr("Global options (before or after the command)"));
  command
      .add_flag("--verbose", o.verbose,
                tr("Tell on standard error where the store is and every file or value that is "
                   "skipped, and why"))
      ->group(tr("Global options (before or after the command)"));
}

// Takes the description untranslated and translates it here. The program owns the returned
// command; the caller keeps the pointer to add the command's own options and to ask later whether
// it was the one parsed.
CLI::App* addCommand(CLI::App& app, Options& o, const char* name, const char* description) {
  CLI::App* command = app.add_subcommand(name, tr(description));
  // A command's help flag is made before it takes the program's option defaults.
  command->get_help_ptr()->group(tr("Options"));
  addGlobalOptions(*command, o);
  return command;
}

// Commands that need one definite size (view, render, tap) pass true, and CLI11 then refuses a
// line without `--family`.
void addWidgetArguments(CLI::App& command, Options& o, bool familyRequired) {
  command.add_option("KIND", o.kind, tr("Widget kind, as `list` shows it"))->required();
  auto* family =
      command.add_option("--family", o.family,
                         familyRequired ? tr("systemSmall, systemMedium or systemLarge")
                                        : tr("systemSmall, systemMedium or systemLarge (default: "
                                             "the widget's first)"));
  family->type_name("F");
  if (familyRequired) family->required();
}

// What went wrong before any command was recognised, told from the words themselves.
std::string topLevelMistake(int argc, const char* const* argv) {
  const std::string help = tr(" (see %@ --help)", {kProgram});
  for (int i = 1; i < argc; ++i) {
    const std::string_view word = argv[i];
    // The value is stepped over together with its option, so it is not judged as a command: in
    // `--store list timeline`, `list` is the folder and `timeline` the command.
    if (isValuedGlobal(word)) {
      if (i + 1 == argc) return tr("%@ needs a value", {std::string(word)}) + help;
      const std::string_view value = argv[++i];
      const bool nothingAfter = i + 1 == argc;
      // Told only when the swallowed name was the last word. `--now timeline` gets this message,
      // while `--now timeline clock` goes on to report `clock` as an unknown command.
      if (nothingAfter && isCommand(value)) {
        // TRANSLATORS: the option, the word it took, and the option again.
        return tr("%@ took '%@' as its value, so no command is left; give %@ its value before "
                  "the command",
                  {std::string(word), std::string(value), std::string(word)}) +
               help;
      }
      continue;
    }
    if (word == "--verbose") continue;
    if (word.starts_with("-")) return tr("unknown option '%@'", {std::string(word)}) + help;
    if (!isCommand(word)) {
      // TRANSLATORS: the word given, then the list of the commands.
      return tr("unknown command '%@'; expected %@", {std::string(word), commandList()}) + help;
    }
    // A known command was reached, so the mistake is not one this function can tell; the empty
    // string sends usageMessage back to CLI11's error.
    return {};
  }
  // Reached when there are no words at all, or only global options with their values, as in
  // `orvane-widgets --verbose`.
  return tr("a command is required: %@", {commandList()}) + help;
}

// CLI11's own words for the mistakes people make most, in the person's language; the rarer ones
// as CLI11 says them. A value a check refused is told by the check itself, already translated.
std::string parseErrorText(const CLI::ParseError& e) {
  // Each case checks the wording as well as the exception's type, so a text of another shape falls
  // through unchanged instead of being cut in the wrong place.
  const std::string what = e.what();
  if (dynamic_cast<const CLI::RequiredError*>(&e)) {
    // "KIND is required" loses these 12 characters and leaves "KIND" for the translated sentence.
    constexpr std::string_view kTail = " is required";
    if (what.ends_with(kTail)) {
      // TRANSLATORS: an option or an argument, such as --output or KIND.
      return tr("%@ is required", {what.substr(0, what.size() - kTail.size())});
    }
  }
  if (dynamic_cast<const CLI::ArgumentMismatch*>(&e)) {
    // The option's name is what stands before the first colon; the rest of CLI11's sentence is
    // dropped.
    const auto colon = what.find(": ");
    if (colon != std::string::npos && what.ends_with(" missing")) {
      return tr("%@ needs a value", {what.substr(0, colon)});
    }
  }
  if (dynamic_cast<const CLI::ConversionError*>(&e)) {
    constexpr std::string_view kHead = "Could not convert: ";
    // From "Could not convert: --x = big", the 19 characters of the head are skipped: the name is
    // the 3 characters up to " = " and the value starts 3 past it, giving "--x" and "big".
    const auto equals = what.find(" = ");
    if (what.starts_with(kHead) && equals != std::string::npos) {
      // TRANSLATORS: the value given, then the option.
      return tr("'%@' is not a value %@ takes",
                {what.substr(equals + 3), what.substr(kHead.size(), equals - kHead.size())});
    }
  }
  return what;
}

// One line for a mistake in the words: what was wrong, and where to read more.
std::string usageMessage(const CLI::App& app, const CLI::ParseError& e, int argc,
                         const char* const* argv) {
  // Without arguments, get_subcommands() gives the commands met while parsing, not those declared,
  // so an empty list means that no command was recognised.
  const auto commands = app.get_subcommands();
  if (commands.empty()) {
    std::string mistake = topLevelMistake(argc, argv);
    if (!mistake.empty()) return mistake;
    return parseErrorText(e) + tr(" (see %@ --help)", {kProgram});
  }
  const CLI::App& command = *commands.front();
  if (dynamic_cast<const CLI::ExtrasError*>(&e)) {
    // Words left over after the command, or before it (then the program's own help is meant).
    const bool beforeCommand = command.remaining().empty();
    // remaining() covers only the words left at its own level, so those before the command are
    // found on the program and those after it on the command.
    const std::vector<std::string> words = beforeCommand ? app.remaining() : command.remaining();
    std::string listed;
    for (const std::string& word : words) listed += (listed.empty() ? "'" : ", '") + word + "'";
    // The first leftover word chooses the wording for the whole list: `--foo bar` is told as
    // unknown option '--foo', 'bar'.
    const bool option = !words.empty() && words.front().starts_with("-");
    const std::string see =
        beforeCommand ? std::string(kProgram) : std::string(kProgram) + " " + command.get_name();
    return (beforeCommand ? std::string() : command.get_name() + ": ") +
           (option ? tr("unknown option %@", {listed}) : tr("unexpected argument %@", {listed})) +
           tr(" (see %@ --help)", {see});
  }
  return command.get_name() + ": " + parseErrorText(e) +
         tr(" (see %@ --help)", {std::string(kProgram) + " " + command.get_name()});
}

// Called inside runHost's try block, so a UsageError thrown on the way becomes a one-line message.
// Without `--now` the system clock stays in place.
catalogue::HostEnvironment environmentFor(const Options& o) {
  catalogue::HostEnvironment env{resolveAppGroup(o.store), catalogue::Clock::system()};
  if (o.now) env.clock = catalogue::Clock::fixed(requireTime(*o.now));
  return env;
}

}  // namespace

// Returns 0 for success, help and version, 1 when `check` finds the report not valid, and
// kExitUsage for a mistake in the words; commands handed on or drawn give the status of what ran
// them.
int runHost(int argc, const char* const* argv, std::ostream& out, std::ostream& err) {
  CLI::App app{
      tr("orvane-widgets: the command-line widget host of the Orvane widget extension.\n"
         "Builds the six widgets, asks their providers for entries and their views for\n"
         "view trees, and prints them as JSON; draws them; checks the store.")};
  app.name(kProgram);
  // The help's layout and own words, set before the commands are added so that every command
  // takes them.
  const auto formatter = std::make_shared<HelpFormatter>();
  app.formatter(formatter);
  formatter->label("Usage", tr("Usage"));
  formatter->label("OPTIONS", tr("OPTIONS"));
  formatter->label("SUBCOMMAND", tr("SUBCOMMAND"));
  formatter->label("REQUIRED", tr("REQUIRED"));
  formatter->label("Positionals", tr("Positionals"));
  app.option_defaults()->group(tr("Options"));
  // A command copies its parent's group and help flag when it is created, so these calls have to
  // come before the first addCommand.
  app.group(tr("Subcommands"));
  app.set_help_flag("-h,--help", tr("Print this help message and exit"));
  app.set_version_flag("--version", std::string(kProgram) + " " + ORVANE_VERSION,
                       tr("Display program version information and exit"));
  // After a successful parse there is exactly one command, which is what lets the code below take
  // front() without a test.
  app.require_subcommand(1, 1);
  Options o;
  addGlobalOptions(app, o);

  auto* list = addCommand(app, o, "list", "Print the bundle: the six widget definitions");
  auto* placeholder = addCommand(app, o, "placeholder", "Print a widget's placeholder entry");
  addWidgetArguments(*placeholder, o, false);
  auto* snapshot = addCommand(app, o, "snapshot", "Print a widget's snapshot entry");
  addWidgetArguments(*snapshot, o, false);
  snapshot->add_flag("--preview", o.preview, tr("Ask as the widget gallery's preview does"));
  auto* timeline = addCommand(app, o, "timeline", "Print a widget's timeline and reload policy");
  addWidgetArguments(*timeline, o, false);
  auto* view = addCommand(app, o, "view", "Print the view tree of a widget's entry in a family");
  addWidgetArguments(*view, o, true);
  addEntryOption(*view, o.entry);
  // Shared by render, tap and gallery; since one command runs at a time, their options cannot mix.
  RenderOptions drawing;
  auto* render = addCommand(app, o, "render", "Draw a widget's view to a PNG, SVG or PDF file");
  addWidgetArguments(*render, o, true);
  addEntryOption(*render, o.entry);
  addRenderOptions(*render, drawing);
  auto* tap = addCommand(app, o, "tap", "Print the URL that a tap at a point of a widget opens");
  addWidgetArguments(*tap, o, true);
  addEntryOption(*tap, o.entry);
  addTapOptions(*tap, drawing);
  auto* gallery =
      addCommand(app, o, "gallery",
                 "Draw every widget in every family into a folder, with a page to browse them");
  addEntryOption(*gallery, o.entry);
  addGalleryOptions(*gallery, drawing);
  ServeOptions serving;
  auto* serve =
      addCommand(app, o, "serve",
                 "Keep the placed widgets current on a local web page, until SIGINT or SIGTERM");
  addServeOptions(*serve, serving);
  ServeOptions desk;
  auto* desktop = addCommand(app, o, "desktop",
                             "Put the placed widgets on the desktop, each below the windows, and "
                             "serve their page as serve does, until SIGINT or SIGTERM");
  addServeOptions(*desktop, desk);
  auto* check = addCommand(app, o, "check",
                           "Tell where the store is and, for every file and value the widgets "
                           "read, whether it is used or skipped and why; exit 1 when anything "
                           "is skipped or there is no container");
  check->add_flag("--json", o.json, tr("Print the report as one JSON document"));

  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp&) {
    // Help and version requests derive from ParseError, so their handlers must stand before the
    // general one, which would tell them as mistakes. Help asked after a command is that command's
    // own.
    const auto commands = app.get_subcommands();
    out << (commands.empty() ? app.help() : commands.front()->help(kProgram));
    return 0;
  } catch (const CLI::CallForVersion& e) {
    out << e.what() << '\n';
    return 0;
  } catch (const CLI::ParseError& e) {
    err << kProgram << ": " << usageMessage(app, e, argc, argv) << '\n';
    return kExitUsage;
  }
  // Taken outside the try block because the handler at the end names the command in its message.
  const CLI::App& command = *app.get_subcommands().front();

  try {
    // The live host lives long and says things on standard error as it goes: a reader of it
    // (or of the serving line) that has gone must not end it. A write there then fails, and
    // nothing else changes. Kept across the start of the drawing program.
    if (serve->parsed() || desktop->parsed()) std::signal(SIGPIPE, SIG_IGN);
    // Everything asked is checked before anything is read or handed on.
    const auto env = environmentFor(o);
    // Written as a list of the commands without a KIND: a new one of that sort must be added here,
    // or requireWidget is asked for an empty kind.
    const bool widgetCommand = !list->parsed() && !gallery->parsed() && !serve->parsed() &&
                               !desktop->parsed() && !check->parsed();
    const catalogue::OrvaneWidgetDefinition* widget =
        widgetCommand ? &requireWidget(o.kind) : nullptr;
    // With no widget, systemSmall only fills the field; the commands concerned do not use this
    // context.
    const catalogue::TimelineContext context{
        widget ? requireFamily(*widget, o.family) : catalogue::WidgetFamily::systemSmall,
        o.preview};
    // The results of these two calls are dropped; they are made early so that a refusal comes
    // before any hand-over.
    if (render->parsed()) outputFormat(drawing);
    if (tap->parsed()) tapPoint(drawing);

    if (desktop->parsed() && !desktopCommand()) {
      // The companion takes the place of this process, so text still held in the stream buffers
      // would be lost without the flushes.
      out.flush();
      err.flush();
      return runInCompanion(kDesktopProgram, argc, argv, err);
    }
    const DrawingCommands* const draw = linkedDrawing();
    // Past this block `draw` is not null for these four commands, and the calls through it below
    // rely on that. `desktop` is absent because it goes through desktopCommand() and can run with
    // `draw` null.
    if (!draw && (render->parsed() || tap->parsed() || gallery->parsed() || serve->parsed())) {
      out.flush();
      err.flush();
      return runInDrawingProgram(argc, argv, err);
    }

    // Needs the linked drawing code, so it can only come after the hand-over; the companion
    // program, running the same words, gets here.
    if (tap->parsed()) draw->checkTapPoint(context.family, drawing);

    // Printed as it is written: a timeline of a hundred thousand pipelines is never held whole.
    records::JsonWriter w([&out](std::string_view text) { out.write(text.data(), text.size()); });
    if (check->parsed()) {
      // The store is read once, for the notes and the report alike.
      const StoreReport report = checkStore(env.appGroup);
      if (o.verbose) writeVerboseNotes(err, report);
      if (o.json) {
        writeCheckJSON(w, report);
        // Flushed before the newline, so that nothing held in the writer lands after it.
        w.flush();
        out << '\n';
      } else {
        writeCheckText(out, report);
      }
      return report.valid() ? 0 : 1;
    }

    // What the command reads of the store, for the notes on standard error.
    const bool placeholderOnly = placeholder->parsed() || o.entry == "placeholder";
    // The placeholder test comes first, so `gallery --entry placeholder` gives 0 although gallery
    // otherwise counts as reading every part.
    const std::uint8_t parts = list->parsed() || placeholderOnly ? 0
                               : gallery->parsed() || serve->parsed() || desktop->parsed()
                                   ? std::uint8_t{kEveryPart}
                                   : partsReadBy(o.kind);
    if (o.verbose) {
      writeVerboseNotes(err, checkStore(env.appGroup, parts));
    } else if (parts != 0) {
      // No parts are asked for, since this note is only about the container; a command that reads
      // nothing of the store does not get it.
      writeMissingContainerNote(err, checkStore(env.appGroup, 0));
    }

    if (list->parsed()) {
      writeBundle(w, catalogue::OrvaneWidgets());
    } else if (serve->parsed()) {
      // The live hosts take the optional time itself, not the clock in `env`. The text was already
      // read once in environmentFor, so a bad time has been refused before this point.
      const auto now = o.now ? std::optional(requireTime(*o.now)) : std::nullopt;
      return draw->serve(env.appGroup, now, serving, out, err);
    } else if (desktop->parsed()) {
      const auto now = o.now ? std::optional(requireTime(*o.now)) : std::nullopt;
      return desktopCommand()(env.appGroup, now, desk, out, err);
    } else if (gallery->parsed()) {
      return draw->gallery(entryKindNamed(o.entry), env, drawing, err);
    } else if (placeholder->parsed()) {
      writeEntry(w, widget->placeholder(context, env));
    } else if (snapshot->parsed()) {
      writeEntry(w, widget->snapshot(context, env));
    } else if (timeline->parsed()) {
      writeTimeline(w, widget->timeline(context, env));
    } else {
      // Left for view, render and tap, which start from the same entry. Render and tap return
      // their own status and leave the JSON writer unused; view goes on to the shared flush and
      // newline.
      const auto entry = entryFor(*widget, entryKindNamed(o.entry), context, env);
      if (render->parsed())
        return draw->render(*widget, entry, context.family, env, drawing, out, err);
      if (tap->parsed()) return draw->tap(*widget, entry, context.family, env, drawing, out);
      writeViewTree(w, widget->content(entry, context.family, env));
    }
    w.flush();
    out << '\n';
    return 0;
  } catch (const UsageError& e) {
    err << kProgram << ": " << e.what()
        << tr(" (see %@ --help)", {std::string(kProgram) + " " + command.get_name()}) << '\n';
    return kExitUsage;
  }
}

}  // namespace orvane::host
