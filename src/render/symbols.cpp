/*
 * Answers how a symbol name is drawn, from two separate sources: a constant table searched by
 * halving, which gives a glyph's code point, and a direct comparison, which gives an outline. The
 * search is only right while the table is in order, so a check run at compile time guards that
 * order and stops the build when it is broken. No name is in both sources, so a caller may ask
 * them in either order and gets at most one answer. An unknown name gets none from both, which is
 * how isDrawnSymbol tells that a symbol takes no room. Nothing here changes at run time.
 */
#include "render/symbols.hpp"

#include <algorithm>
#include <array>
#include <utility>

namespace orvane::render {
namespace {

// System symbol name -> code point of the Material Icons glyph that stands in for it (the
// icon's own name beside it). Sorted by symbol name for the lookup.
constexpr std::pair<std::string_view, char32_t> kSymbols[] = {
    {"antenna.radiowaves.left.and.right", 0xF048},        // podcasts
    {"arrow.clockwise", 0xE5D5},                          // refresh
    {"arrow.right", 0xE5C8},                              // arrow_forward
    {"atom", 0xEA4B},                                     // science
    {"bell", 0xE7F5},                                     // notifications_none
    {"bell.fill", 0xE7F4},                                // notifications
    {"bolt", 0xEA0B},                                     // bolt
    {"bolt.fill", 0xEA0B},                                // bolt
    {"bolt.slash", 0xE3E6},                               // flash_off
    {"bolt.slash.fill", 0xE3E6},                          // flash_off
    {"book", 0xEA19},                                     // menu_book
    {"book.fill", 0xEA19},                                // menu_book
    {"bookmark", 0xE867},                                 // bookmark_border
    {"bookmark.fill", 0xE866},                            // bookmark
    {"brain", 0xEA4A},                                    // psychology
    {"brain.head.profile", 0xEA4A},                       // psychology
    {"briefcase.fill", 0xE8F9},                           // work
    {"bubble.left.and.bubble.right.fill", 0xE0BF},        // forum
    {"bubble.left.fill", 0xE0B7},                         // chat
    {"calendar", 0xE935},                                 // calendar_today
    {"camera.fill", 0xE412},                              // photo_camera
    {"cart.fill", 0xE8CC},                                // shopping_cart
    {"chart.bar", 0xE26B},                                // bar_chart
    {"chart.bar.doc.horizontal", 0xF071},                 // summarize
    {"chart.bar.fill", 0xE26B},                           // bar_chart
    {"chart.line.uptrend.xyaxis", 0xE8E5},                // trending_up
    {"chart.pie.fill", 0xE6C4},                           // pie_chart
    {"chart.xyaxis.line", 0xF092},                        // insights
    {"checkmark", 0xE5CA},                                // check
    {"checkmark.circle", 0xE92D},                         // check_circle_outline
    {"checkmark.circle.fill", 0xE86C},                    // check_circle
    {"checkmark.seal.fill", 0xEF76},                      // verified
    {"chevron.left", 0xE5CB},                             // chevron_left
    {"chevron.left.forwardslash.chevron.right", 0xE86F},  // code
    {"chevron.right", 0xE5CC},                            // chevron_right
    {"circle.fill", 0xEF4A},                              // circle
    {"clock", 0xE8B5},                                    // schedule
    {"clock.fill", 0xE8B5},                               // schedule
    {"cloud.fill", 0xE2BD},                               // cloud
    {"cpu", 0xE322},                                      // memory
    {"cpu.fill", 0xE322},                                 // memory
    {"cube.fill", 0xE9FE},                                // view_in_ar
    {"doc.fill", 0xE873},                                 // description
    {"doc.on.doc", 0xE14D},                               // content_copy
    {"doc.plaintext", 0xEF42},                            // article
    {"doc.richtext", 0xEF42},                             // article
    {"doc.text", 0xE873},                                 // description
    {"doc.text.fill", 0xE873},                            // description
    {"dot.radiowaves.left.and.right", 0xF048},            // podcasts
    {"ellipsis", 0xE5D3},                                 // more_horiz
    {"envelope", 0xE0E1},                                 // mail_outline
    {"envelope.fill", 0xE158},                            // mail
    {"exclamationmark.triangle.fill", 0xE002},            // warning
    {"eye.fill", 0xE8F4},                                 // visibility
    {"film", 0xE02C},                                     // movie
    {"flag.fill", 0xE153},                                // flag
    {"flame.fill", 0xEF55},                               // local_fire_department
    {"folder", 0xE2C8},                                   // folder_open
    {"folder.fill", 0xE2C7},                              // folder
    {"gear", 0xE8B8},                                     // settings
    {"gearshape", 0xE8B8},                                // settings
    {"gearshape.2.fill", 0xE8B8},                         // settings
    {"gearshape.fill", 0xE8B8},                           // settings
    {"globe", 0xE80B},                                    // public
    {"graduationcap.fill", 0xE80C},                       // school
    {"hammer.fill", 0xE869},                              // build
    {"hand.thumbsup.fill", 0xE8DC},                       // thumb_up
    {"headphones", 0xF01F},                               // headphones
    {"heart", 0xE87E},                                    // favorite_border
    {"heart.fill", 0xE87D},                               // favorite
    {"hourglass", 0xE88B},                                // hourglass_empty
    {"house.fill", 0xE88A},                               // home
    {"info.circle", 0xE88E},                              // info
    {"lightbulb", 0xE0F0},                                // lightbulb
    {"lightbulb.fill", 0xE0F0},                           // lightbulb
    {"link", 0xE157},                                     // link
    {"list.bullet", 0xE241},                              // format_list_bulleted
    {"lock.fill", 0xE897},                                // lock
    {"magnifyingglass", 0xE8B6},                          // search
    {"map", 0xE55B},                                      // map
    {"mic", 0xE029},                                      // mic
    {"mic.fill", 0xE029},                                 // mic
    {"minus", 0xE15B},                                    // remove
    {"moon.fill", 0xE51C},                                // dark_mode
    {"music.note", 0xE405},                               // music_note
    {"network", 0xE9F4},                                  // hub
    {"newspaper", 0xEB81},                                // newspaper
    {"newspaper.fill", 0xEB81},                           // newspaper
    {"paperplane.fill", 0xE163},                          // send
    {"pencil", 0xE3C9},                                   // edit
    {"person.2.fill", 0xE7EF},                            // group
    {"person.fill", 0xE7FD},                              // person
    {"photo", 0xE3F4},                                    // image
    {"photo.fill", 0xE3F4},                               // image
    {"photo.on.rectangle", 0xE3B6},                       // collections
    {"play.circle", 0xE039},                              // play_circle_outline
    {"play.circle.fill", 0xE038},                         // play_circle_filled
    {"play.fill", 0xE037},                                // play_arrow
    {"plus", 0xE145},                                     // add
    {"quote.bubble", 0xE244},                             // format_quote
    {"rectangle.3.group.fill", 0xE871},                   // dashboard
    {"rectangle.grid.2x2", 0xE9B0},                       // grid_view
    {"rectangle.stack.fill", 0xE53B},                     // layers
    {"server.rack", 0xE875},                              // dns
    {"shield.fill", 0xE9E0},                              // shield
    {"sparkles", 0xE65F},                                 // auto_awesome
    {"square.and.pencil", 0xE745},                        // edit_note
    {"square.grid.2x2", 0xE9B0},                          // grid_view
    {"square.grid.2x2.fill", 0xE9B0},                     // grid_view
    {"star", 0xE83A},                                     // star_border
    {"star.fill", 0xE838},                                // star
    {"sun.max.fill", 0xE518},                             // light_mode
    {"tag.fill", 0xE54E},                                 // local_offer
    {"target", 0xE8E1},                                   // track_changes
    {"terminal", 0xEB8E},                                 // terminal
    {"text.bubble", 0xE0CB},                              // chat_bubble_outline
    {"text.quote", 0xE244},                               // format_quote
    {"timer", 0xE425},                                    // timer
    {"tray", 0xE156},                                     // inbox
    {"tray.fill", 0xE156},                                // inbox
    {"video.fill", 0xE04B},                               // videocam
    {"wand.and.stars", 0xE663},                           // auto_fix_high
    {"waveform", 0xE1B8},                                 // graphic_eq
    {"wrench.and.screwdriver.fill", 0xE869},              // build
    {"xmark", 0xE5CD},                                    // close
    {"xmark.circle.fill", 0xE5C9},                        // cancel
};

// The order is that of string_view's own comparison, character by character, with a name before
// any longer name that begins with it. So "bell" comes before "bell.fill", and "gearshape.2.fill"
// before "gearshape.fill", because the digit 2 sorts below the letter f. A dot sorts below digits
// and letters alike, which keeps the variants of a name right behind it.
constexpr bool sortedByName() {
  // Comparing each row with the one before it is enough, since the order is transitive. Starting
  // at 1 gives the first comparison a row to look back at.
  for (std::size_t i = 1; i < std::size(kSymbols); ++i) {
    // The comparison is strict, so a repeated name fails as well as a misplaced one; with two
    // equal rows the search would only ever reach the first. Code points are not compared and may
    // repeat, as "bolt" and "bolt.fill" both map to 0xEA0B.
    if (!(kSymbols[i - 1].first < kSymbols[i].first)) return false;
  }
  return true;
}
// A new row must go in its sorted place, not at the end. "bell.slash", for example, belongs
// between "bell.fill" and "bolt"; put after "bolt", it stops the build here, where otherwise the
// search could miss rows that are present. The check costs nothing at run time.
static_assert(sortedByName(), "the symbol table must stay sorted by name");

}  // namespace

// The match is exact and case-sensitive. "sparkle" has an outline, while "sparkles", one letter
// longer, is a row of the glyph table and gets nothing here.
std::optional<SymbolOutline> symbolOutline(std::string_view systemName) {
  // A further outline needs a value in SymbolOutline, a comparison here, and a case in
  // appendSymbolOutline, whose switch has no default and would add no path for a value it does not
  // list. Its name should stay out of the glyph table, or both lookups would answer for it.
  if (systemName == "sparkle") return SymbolOutline::fourPointStar;
  return std::nullopt;
}

// Finds the first row whose name is not less than the one asked for, then checks that it is the
// same name. With the hundred-odd rows here that takes about seven string comparisons. The name is
// only read during the call, so the caller's text need not outlive it, and the result is a plain
// value that refers to nothing.
std::optional<char32_t> symbolGlyph(std::string_view systemName) {
  // One past the last row: both the upper bound of the search and the value that it returns when
  // every name in the table sorts before the one asked for.
  const auto* end = std::end(kSymbols);
  // lower_bound passes the row first and the sought name second, which lets the two differ in
  // type, so no pair has to be built for the search. The comparison must remain the same one that
  // sortedByName uses; searching by another order, such as one that ignores case, would make the
  // compile-time check meaningless.
  const auto* it =
      std::lower_bound(std::begin(kSymbols), end, systemName,
                       [](const auto& entry, std::string_view name) { return entry.first < name; });
  // The search gives a position even for a missing name, so equality has to be tested.
  // "bolt.circle" lands on "bolt.fill", the next name in order, and is turned down here; "zzz"
  // lands on the end. The end test must come first, because there is no row there to read. An
  // empty name lands on the first row and is turned down too.
  if (it == end || it->first != systemName) return std::nullopt;
  // This is a code point, not encoded text: "bell" gives the number 0xE7F5.
  return it->second;
}

}  // namespace orvane::render
