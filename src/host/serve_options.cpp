/*
 * Declares the live host's options, binding each to a field of ServeOptions so that one not given
 * keeps that field's default. Only the clock rate has a check attached here.
 */
#include "host/serve_options.hpp"

#include "host/host_text.hpp"
#include "live/live_clock.hpp"

namespace orvane::host {

void addServeOptions(CLI::App& serve, ServeOptions& options) {
  // The field is a 16-bit unsigned integer, so the limit of 65535 comes from the conversion and
  // needs no separate check.
  serve
      .add_option("--port", options.port,
                  tr("TCP port on 127.0.0.1 (default: 7391; 0 lets the system choose)"))
      ->type_name("N");
  // The field stays empty when the option is absent; the path in the help is only text, and
  // nothing here expands it.
  serve
      .add_option("--layout", options.layout,
                  tr("The placements file (default: "
                     "${XDG_CONFIG_HOME:-$HOME/.config}/orvane-widgets/layout.json)"))
      ->type_name("FILE");
  serve
      .add_option("--open-with", options.openWith,
                  tr("The program that opens the links of taps, run as PROGRAM URL "
                     "(default: xdg-open)"))
      ->type_name("PROGRAM");
  serve
      .add_option("--png-dir", options.pngDir,
                  tr("Also keep DIR/ID.png (2 pixels per point) current for every placed "
                     "widget"))
      ->type_name("DIR");
  serve
      .add_option("--clock-rate", options.clockRate,
                  tr("With --now: the clock starts there and runs R times real speed, R being "
                     "a number above 0 and at most 100000 (default: 1)"))
      // The range is said in the sentence above: the check itself adds nothing to the help.
      ->check(CLI::Validator(
          [](std::string& text) -> std::string {
            double rate = 0;
            // Text that is not a number and a number outside the range get the same message. The
            // range test itself belongs to LiveClock, so its limits must agree with the wording
            // here and in the help.
            if (!CLI::detail::lexical_cast(text, rate) || !live::LiveClock::validRate(rate)) {
              return tr("the clock rate must be a number above 0 and at most 100000");
            }
            return {};
          },
          ""))
      ->type_name("R");
}

}  // namespace orvane::host
